/*
 * Walks the running scene's node tree depth first and gathers the ball and the creatures in the
 * field into one AutopilotView; with no running scene the view stays empty and hasPlayer false.
 */
#include "AutopilotView.h"

#include "SceneLookup.h"
#include "core/Common.h"
#include "creatures/Player.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneController.h"

namespace hanatama {

namespace {

void collect(engine::Node* node, AutopilotView& view) {
    // Returning here skips the children too, so a creature under a hidden parent is left out.
    if (!node->isVisible()) {
        return;
    }
    const engine::Vec2 at = node->convertToWorldSpace(node->getAnchorPointInPoints());
    if (node->getName() == Common::EnemyName) {
        if (at.x >= 0 && at.x <= AutopilotView::kFieldWidth && at.y >= 0 &&
            at.y <= AutopilotView::kFieldHeight) {
            view.creatures.push_back(
                {node, at, Common::EnemyBaseRadius * 0.9f * SceneLookup::worldScale(node)});
        }
    } else if (!view.hasPlayer && dynamic_cast<const Player*>(node)) {
        // Once this is set, a later Player in the tree is ignored.
        view.hasPlayer = true;
        view.playerAt = at;
        view.playerRadius = Common::PlayerBaseRadius * SceneLookup::worldScale(node);
    }
    for (const engine::Ref<engine::Node>& child : node->getChildren()) {
        collect(child.get(), view);
    }
}

} // namespace

AutopilotView AutopilotView::look() {
    AutopilotView view;
    if (engine::Scene* scene = engine::SceneController::shared().getRunningScene()) {
        collect(scene, view);
    }
    return view;
}

} // namespace hanatama
