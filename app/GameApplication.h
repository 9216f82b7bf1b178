#pragma once

#include "app/GameSettings.h"
#include "engine/scene/Application.h"

/// The game's application object: the launch sequence, and what going to the background and coming
/// back do. One per process; the host calls it on the main thread.
class GameApplication : public engine::Application {
public:
    explicit GameApplication(GameSettings settings) : settings_(std::move(settings)) {}

    bool onLaunched() override;
    void onEnterBackground() override;
    void onEnterForeground() override;

    /// The configuration could not be loaded and the player chose to quit at the alert.
    bool quitAtConfigurationAlert() const { return quitAtAlert_; }

    /// The search paths under the asset root, in the order files are looked for.
    static const std::vector<std::string>& searchPaths();

private:
    GameSettings settings_;
    bool quitAtAlert_ = false;
};
