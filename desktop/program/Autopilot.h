#pragma once

#include "Steering.h"
#include "TouchInjector.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace hanatama {

/// Plays the game through the inputs a player has: the joystick (a finger on the field) and taps on
/// the buttons that are shown and take touches. It steers towards smaller creatures and away from
/// larger ones, uses each attack once it is unlocked, taps through dialogs, watches the banking,
/// accepts the video offer, buys the cheapest upgrade it can afford, opens the picture book and
/// retries. It reads the screen; it never calls the game.
class Autopilot {
public:
    Autopilot() : fingers_(200), steering_(fingers_) {}

    /// Before each frame.
    void beforeFrame();
    /// Called on the frame whose touches retry: the next game starts from here.
    void setRetryCallback(std::function<void()> callback) { onRetry_ = std::move(callback); }

private:
    void play();
    bool handleMenus();
    bool handleResult();
    bool handleShop(engine::Node* firstUpgrade);
    bool handlePictureBook(engine::Node* book);
    void tapNode(const engine::Node* node, int waitFrames);
    engine::Vec2 steeringDirection();

    TouchInjector fingers_;
    Steering steering_;
    std::function<void()> onRetry_;
    int waitFrames_ = 0;
    int retryReleaseIn_ = -1;
    std::uint64_t playFrames_ = 0;
    int idleFrames_ = 0;
    // Per result screen.
    bool shopVisited_ = false;
    bool bookVisited_ = false;
    int shopBuys_ = 0;
    int bookFrames_ = 0;
    int offerFrames_ = 0;
    // The chase.
    // Held, so that no new creature can take the address of one that is gone: the choices stay the
    // same from run to run.
    struct Ignored {
        engine::Ref<engine::Node> node;
        std::uint64_t until;
    };
    engine::Ref<engine::Node> target_;
    engine::Vec2 checkedAt_;
    std::vector<Ignored> ignored_;
};

} // namespace hanatama
