/*
 * Turns a plain node into a screen-sized container by setting three node properties at init, with
 * no drawing of its own.
 */
#include "engine/scene/Layer.h"

#include "engine/scene/SceneController.h"

namespace engine {

Ref<Layer> Layer::create() {
    return createInitialized<Layer>();
}

bool Layer::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(SceneController::shared().getVisibleSize());
    return true;
}

} // namespace engine
