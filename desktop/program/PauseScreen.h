#pragma once

#include "engine/scene/Layer.h"

#include <functional>

namespace hanatama {

/// The pause screen over the running scene: a dimmed field with a title and how to go on. It claims
/// every touch, so nothing under it is played while game time stands still; a click resumes.
class PauseScreen : public engine::Layer {
public:
    static constexpr const char* kName = "hanatama.PauseScreen";

    static engine::Ref<PauseScreen> create(std::function<void()> onResume) {
        return engine::createInitialized<PauseScreen>(std::move(onResume));
    }

protected:
    PauseScreen() = default;
    using engine::Layer::init; // the plain init stays reachable beside this one
    bool init(std::function<void()> onResume);

private:
    std::function<void()> onResume_;
};

} // namespace hanatama
