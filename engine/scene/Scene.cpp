#include "engine/scene/Scene.h"

#include "engine/scene/SceneController.h"

namespace engine {

Ref<Scene> Scene::create() {
    return createInitialized<Scene>();
}

bool Scene::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(SceneController::shared().getVisibleSize());
    return true;
}

Scene::~Scene() {
    // Bodies of the remaining nodes leave the world before it goes.
    removeAllChildren(true);
    world_.reset();
}

} // namespace engine
