#pragma once

#include "AutopilotView.h"
#include "Steering.h"
#include "TouchInjector.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {
class Button;
}

namespace hanatama {

/// Plays the game as a decent player would, through the inputs a player has: one thumb on the
/// joystick (a finger on the field) and taps on the buttons that are shown and take touches.
///
/// What it sees: the screen only. On the field, the shown creatures inside the play field and the
/// ball, with their positions and sizes as drawn (AutopilotView), and whether each attack button takes
/// a touch; that the clock runs. In the menus, the shown buttons that take a touch, the dialog frame,
/// and in the shop the level text of each upgrade. It never calls the game.
///
/// How often it decides: on the field once every kDecisionFrames frames (0.1 s); in between it holds
/// the thumb where it last put it. In the menus it waits after each tap for the screen to answer.
///
/// What it does: it steers towards the smaller creature worth the most for the way, away from larger
/// ones near it and back from the walls; it lifts the thumb to tap an attack when the attack pays (the
/// nose with creatures within its reach, the small light with a larger creature inside the light, stop
/// time with many meals in sight), and late in the game when it was not used. It taps through dialogs,
/// accepts the video offer, keeps the four upgrades level (the lowest level it can afford first),
/// opens the picture book and retries.
class Autopilot {
public:
    static constexpr int kDecisionFrames = 6;

    Autopilot() : fingers_(200), steering_(fingers_) {}

    /// Before each frame.
    void beforeFrame();
    /// Called on the frame whose touches retry: the next game starts from here.
    void setRetryCallback(std::function<void()> callback) { onRetry_ = std::move(callback); }

private:
    void play();
    engine::Button* attackThatPays(const AutopilotView& view) const;
    engine::Vec2 heading(const AutopilotView& view);
    bool handleMenus();
    bool handleResult();
    bool handleShop(engine::Node* firstUpgrade);
    bool handlePictureBook(engine::Node* book);
    void tapNode(const engine::Node* node, int waitFrames);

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
    // The last decision, held until the next.
    engine::Vec2 heading_{1, 0};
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
