/*
 * Answers questions about the node tree for code that plays or photographs the game. Searches
 * start at the running scene unless a root is given, and the button test combines such a search
 * with the node's state and its position in world space. Nothing here changes the tree, and the
 * pointers returned are plain ones that own nothing.
 */
#include "SceneLookup.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneController.h"
#include "engine/ui/Button.h"
#include "play/MainGameScene.h"

#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace SceneLookup {

namespace {

engine::Node* findIn(engine::Node* node, std::string_view name) {
    // A hidden node hides its whole subtree, so the search does not descend into it.
    if (!node->isVisible()) {
        return nullptr;
    }
    if (node->getName() == name) {
        return node;
    }
    for (const engine::Ref<engine::Node>& child : node->getChildren()) {
        if (engine::Node* found = findIn(child.get(), name)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

engine::Node* findShown(std::string_view name, engine::Node* root) {
    if (!root) {
        root = engine::SceneController::shared().getRunningScene();
    }
    return root ? findIn(root, name) : nullptr;
}

bool isPressable(const engine::Button* button) {
    // Opacity must reach at least half: a button still fading in at 127 is refused, at 128 it
    // passes. The displayed value is tested, not the button's own setting.
    if (!button || !button->isVisibleInTree() || !button->isTouchEnabled() || !button->isEnabled() ||
        button->getDisplayedOpacity() < 128) {
        return false;
    }
    const engine::Vec2 at = worldCentre(button);
    const engine::Size visible = engine::SceneController::shared().getVisibleSize();
    // The centre must lie strictly inside; a button half off the edge, centred at x = 0, does not
    // count.
    return at.x > 0 && at.x < visible.width && at.y > 0 && at.y < visible.height;
}

engine::Button* pressable(std::string_view name, engine::Node* root) {
    // Only the first shown node of that name is tried. If it is no button the cast gives null,
    // which isPressable turns down.
    auto* button = dynamic_cast<engine::Button*>(findShown(name, root));
    return isPressable(button) ? button : nullptr;
}

engine::Vec2 worldCentre(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace({size.width / 2, size.height / 2});
}

float worldScale(const engine::Node* node) {
    const engine::Vec2 a = node->convertToWorldSpace({0, 0});
    const engine::Vec2 b = node->convertToWorldSpace({1, 0});
    // Measuring the length of a transformed unit step keeps the answer right for turned nodes:
    // (10, 10) to (10, 12) is a scale of 2.
    return std::hypot(b.x - a.x, b.y - a.y);
}

std::string className(const engine::Node* node) {
    const char* mangled = typeid(*node).name();
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                 std::free);
    std::string name = status == 0 && plain ? plain.get() : mangled;
    const std::string maker = "createInitialized<";
    if (const auto at = name.find(maker); at != std::string::npos) {
        const auto begin = at + maker.size();
        // Cuts out the first template argument: in "createInitialized<SplashScene, int>" begin is
        // 18 and end 29, which leaves "SplashScene".
        const auto end = name.find_first_of(",>", begin);
        name = name.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    }
    return name;
}

engine::Node* screenHolding(engine::Node* node, std::string_view name) {
    // The node itself is tried first, and a match on its own name counts. A hidden ancestor finds
    // nothing, so the climb goes on past it.
    for (engine::Node* n = node; n; n = n->getParent()) {
        if (findShown(name, n)) {
            return n;
        }
    }
    return nullptr;
}

MainGameScene* mainGameScene() {
    engine::Scene* scene = engine::SceneController::shared().getRunningScene();
    if (!scene) {
        return nullptr;
    }
    // Only direct children are checked, not deeper levels.
    for (const engine::Ref<engine::Node>& child : scene->getChildren()) {
        if (auto* main = dynamic_cast<MainGameScene*>(child.get())) {
            return main;
        }
    }
    return nullptr;
}

} // namespace SceneLookup
