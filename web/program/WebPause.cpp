/*
 * Hands pause requests to the pause menu once a frame, and passes the menu's callbacks on to the
 * page's script and the browser's storage.
 */
#include "WebPause.h"

#include "engine/platform/web/BrowserStorage.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneController.h"

#include <emscripten/emscripten.h>

namespace hanatama {

namespace {

// clang-format off
EM_JS(void, tellPagePaused, (int paused), { if (Module['onPause']) Module['onPause'](!!paused); });
// clang-format on

} // namespace

WebPause::WebPause(std::string optionsPath)
    : menu_(std::move(optionsPath),
            {[]() -> engine::Node* { return engine::SceneController::shared().getRunningScene(); },
             [](bool paused) { tellPagePaused(paused ? 1 : 0); },
             // The browser keeps the folder only when told.
             [] { engine::BrowserStorage::noteFileWritten(); }}) {}

void WebPause::beforeFrame() {
    if (pauseRequested_) {
        // The flag holds no count, so several requests between two frames pause once.
        pauseRequested_ = false;
        menu_.setPaused(true);
    }
    // Comes after the request, so the menu handles a new pause in the same frame.
    menu_.beforeFrame();
}

} // namespace hanatama
