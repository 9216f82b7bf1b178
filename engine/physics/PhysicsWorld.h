#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/SceneWorld.h"

#include <cstddef>
#include <memory>
#include <unordered_set>
#include <vector>

class b2Body;
class b2Contact;
class b2Fixture;
class b2World;

namespace engine {

class EventListener;
class PhysicsBody;
class Scene;

/// The rigid-body simulation of one scene, in the scene's world (screen) coordinates, on Box2D.
/// Each step: node changes are pushed into the bodies, the simulation advances, contact listeners
/// hear the contacts that began, and dynamic bodies are pulled back into their nodes.
///
/// Box2D forbids changing the world inside its call-backs, so whatever a listener does to bodies
/// (disable, remove a node, add one) is queued and applied right after the step; a body removed or
/// disabled during a step reports nothing more and gets no collision response from then on.
class PhysicsWorld final : public SceneWorld {
public:
    /// Box2D is tuned for objects of 0.1 to 10 m. At 32 points a metre the game's radii, about 10 to
    /// 300 points on screen, are 0.3 to 9.4 m.
    static constexpr float kPointsPerMetre = 32;
    /// A long frame is split so that no single simulation step is longer than this.
    static constexpr float kMaxStepSeconds = 1.0f / 60.0f;
    static constexpr int kMaxSubsteps = 8;

    /// The scene owns the world and outlives it.
    explicit PhysicsWorld(Scene* scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Points per second squared; Earth's 9.8 m/s² downwards until set.
    Vec2 getGravity() const;
    void setGravity(Vec2 pointsPerSecondSquared);

    void step(float dtSeconds) override;
    /// True during a step, contact call-backs included.
    bool isLocked() const { return stepping_; }
    /// Bodies taking part in the simulation now.
    std::size_t getBodyCount() const { return bodies_.size(); }

private:
    friend class PhysicsBody;
    class Callbacks;

    b2World& box2d() { return *world_; }
    // From PhysicsBody; queued while locked.
    void add(PhysicsBody* body);
    void remove(PhysicsBody* body);
    void changed(PhysicsBody* body);

    void applyQueued();
    // From Box2D's call-backs.
    bool shouldCollide(b2Fixture* a, b2Fixture* b) const;
    void beginContact(b2Contact* contact);
    void endContact(b2Contact* contact);
    void preSolve(b2Contact* contact);

    Scene* scene_;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<Callbacks> callbacks_;
    bool stepping_ = false;

    /// Non-owning; a body leaves this list before it is destroyed.
    std::vector<PhysicsBody*> bodies_;
    std::vector<Ref<PhysicsBody>> queuedAdds_;
    std::vector<Ref<PhysicsBody>> queuedChanges_;
    /// Box2D bodies whose PhysicsBody left during a step; destroyed right after it.
    std::vector<b2Body*> queuedDestroys_;
    /// Touching contacts a listener rejected; forgotten when they stop touching.
    std::unordered_set<b2Contact*> rejected_;
    /// The contact listeners in dispatch order, taken once per step at the first contact.
    std::vector<Ref<EventListener>> listeners_;
    bool listenersTaken_ = false;
};

/// The physics world of a scene, or null when it has none.
PhysicsWorld* getPhysicsWorld(const Scene* scene);
/// A new scene that owns a physics world.
Ref<Scene> createSceneWithPhysics();

} // namespace engine
