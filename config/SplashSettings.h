#pragma once

#include "engine/base/Ref.h"
#include "engine/io/Downloader.h"

#include <functional>
#include <string>

namespace engine {
class Scene;
}

/// Where the splash scene fetches the configuration and what it does when it is done.
struct SplashSettings {
    /// The configuration server: http, https or file, without a trailing slash; the files' paths follow.
    std::string serverUrl;
    engine::DownloadLimits limits;
    /// The scene entered once both files are parsed; the main game scene when unset.
    std::function<engine::Ref<engine::Scene>()> createMainScene;
    /// The player chose to quit at the failure alert; the main loop ends right after it.
    std::function<void()> onQuit;
};
