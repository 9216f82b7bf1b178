#pragma once

#include "engine/scene/Node.h"
#include "engine/scene/SceneWorld.h"

#include <memory>

namespace engine {

/// The root of a tree the scene controller runs. It covers the visible screen and may own a world
/// (its physics) that the controller steps every frame.
class Scene : public Node {
public:
    static Ref<Scene> create();
    bool init() override;

    SceneWorld* getWorld() const { return world_.get(); }
    void setWorld(std::unique_ptr<SceneWorld> world) { world_ = std::move(world); }

protected:
    Scene() = default;
    ~Scene() override;

private:
    std::unique_ptr<SceneWorld> world_;
};

} // namespace engine
