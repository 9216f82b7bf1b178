#pragma once

#include "engine/events/EventListener.h"
#include "engine/scene/Layer.h"

#include <functional>

namespace hanatama {

/// The pause screen over the running scene and the host's placeholders: a dimmed screen with a title,
/// how to go on and a button to the options. It claims every touch, so nothing under it is played
/// while game time stands still; a click on the button opens the options, any other click resumes.
/// With `offerDangerCue` (the first pause) a line under the button says the options can mark the
/// creatures that bite.
class PauseScreen : public engine::Layer {
public:
    static constexpr const char* kName = "hanatama.PauseScreen";
    /// Asked for touches before everything else, the desktop host's overlays included.
    static constexpr int kTouchPriority = -2000;

    static engine::Ref<PauseScreen> create(std::function<void()> onResume, std::function<void()> onOptions,
                                           bool offerDangerCue = false) {
        return engine::createInitialized<PauseScreen>(std::move(onResume), std::move(onOptions),
                                                      offerDangerCue);
    }

protected:
    PauseScreen() = default;
    using engine::Layer::init; // the plain init stays reachable beside this one
    bool init(std::function<void()> onResume, std::function<void()> onOptions, bool offerDangerCue);
    void onExit() override;

private:
    std::function<void()> onResume_;
    std::function<void()> onOptions_;
    engine::Ref<engine::Node> optionsButton_;
    engine::Ref<engine::EventListener> listener_;
};

} // namespace hanatama
