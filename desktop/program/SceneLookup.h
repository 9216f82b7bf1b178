#pragma once

#include "engine/base/Geometry.h"

#include <string>
#include <string_view>

class MainGameScene;

namespace engine {
class Button;
class Node;
} // namespace engine

/// What is on the screen, read from the running scene the way a player's eyes would: shown nodes by
/// name, where they are and whether a button takes a touch.
namespace SceneLookup {

/// The first node of that name that is shown, depth first; null when none.
engine::Node* findShown(std::string_view name, engine::Node* root = nullptr);
/// The button of that name when it takes a touch now and sits on the screen; null otherwise.
engine::Button* pressable(std::string_view name, engine::Node* root = nullptr);
bool isPressable(const engine::Button* button);
/// The centre of the node's content, in design points.
engine::Vec2 worldCentre(const engine::Node* node);
/// How many design points one unit of the node's own space covers.
float worldScale(const engine::Node* node);
/// The node's class as its source names it ("SplashScene", "engine::Sprite"), seen through the
/// engine's two-phase creation, which makes each object as a local class deriving from it.
std::string className(const engine::Node* node);
/// The nearest ancestor (or the node) holding a descendant of that name.
engine::Node* screenHolding(engine::Node* node, std::string_view name);
/// The main game scene among the running scene's children; null while another screen runs.
MainGameScene* mainGameScene();

} // namespace SceneLookup
