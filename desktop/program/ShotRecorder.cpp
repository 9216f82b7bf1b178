#include "ShotRecorder.h"

#include "SceneLookup.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneController.h"

#include <algorithm>
#include <cstdio>

namespace hanatama {

namespace {

// Screens fade in over 0.5 s; a little more shows them settled.
constexpr std::uint64_t kOpenedAfterFrames = 36;
constexpr std::uint64_t kDialogShownAfterFrames = 230;
// The stage zoom starts 0.2 s after the change and lasts 0.8 s.
constexpr std::uint64_t kZoomedAfterFrames = 66;

// The game's screens sit on the scene or one or two levels under it (a dialog over the result).
void collectScreens(const engine::Node* node, int depth, std::vector<const engine::Node*>& out) {
    for (const engine::Ref<engine::Node>& child : node->getChildren()) {
        if (!ShotRecorder::screenName(child.get()).empty() && child->isVisible()) {
            out.push_back(child.get());
        }
        if (depth < 3) {
            collectScreens(child.get(), depth + 1, out);
        }
    }
}

} // namespace

std::string ShotRecorder::screenName(const engine::Node* node) {
    const std::string name = SceneLookup::className(node);
    // Game screens are the game's own layers: not the engine's nodes, not this program's, not creatures.
    const bool engineNode = name.rfind("engine::", 0) == 0 || name.rfind("hanatama::", 0) == 0;
    const bool screen = name.find("Layer") != std::string::npos || name.find("Scene") != std::string::npos;
    // Parts of the play screen, not screens of their own.
    const bool part = name == "MainGameLayer" || name == "ObjectLayer" || name == "StatusLayer" ||
                      name == "TouchPanel" || name == "Deathblow";
    if (engineNode || !screen || part || name.find("::") != std::string::npos) {
        return {};
    }
    return name;
}

void ShotRecorder::schedule(std::uint64_t frame, const std::string& what) {
    pending_.push_back({frame, what});
}

void ShotRecorder::afterFrame(std::uint64_t frame, bool stageChanged, bool timeUp) {
    engine::Scene* scene = engine::SceneController::shared().getRunningScene();
    if (!scene) {
        return;
    }
    std::vector<const engine::Node*> screens;
    collectScreens(scene, 0, screens);
    if (scene != scene_) {
        scene_ = scene;
        known_.clear();
    }
    for (const engine::Node* screen : screens) {
        if (std::find(known_.begin(), known_.end(), screen) == known_.end()) {
            const std::string name = screenName(screen);
            // A dialog fades in, then its page text does.
            schedule(frame + (name == "DialogLayer" ? kDialogShownAfterFrames : kOpenedAfterFrames), name);
        }
    }
    known_ = std::move(screens);
    if (stageChanged) {
        schedule(frame + kZoomedAfterFrames, "stage-change");
    }
    if (timeUp) {
        schedule(frame + 1, "time-up");
    }
}

bool ShotRecorder::isShotDue(std::uint64_t nextFrame) const {
    return std::any_of(pending_.begin(), pending_.end(),
                       [&](const Pending& p) { return p.frame <= nextFrame; });
}

std::vector<std::string> ShotRecorder::takeDue(std::uint64_t frame) {
    std::vector<std::string> due;
    // Numbered as they are taken, so the files sort in the order of the pictures.
    for (const Pending& p : pending_) {
        if (p.frame <= frame) {
            char number[16];
            std::snprintf(number, sizeof number, "%03d-", ++count_);
            due.push_back(folder_ + "/" + number + p.what + ".png");
        }
    }
    std::erase_if(pending_, [&](const Pending& p) { return p.frame <= frame; });
    return due;
}

} // namespace hanatama
