/*
 * Runs one scene's rigid-body simulation on a b2World and keeps it in line with the scene's nodes.
 * A frame goes through step(): node changes are pushed in, the world advances in substeps, then
 * motion is pulled back out. While stepping_ is set, add, remove and changed queue their Box2D
 * work, and applyQueued carries it out before the next substep. The call-backs find a PhysicsBody
 * through the Box2D user data pointer, which remove zeroes during a step, so null there means the
 * body has left.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneController.h"

#include <algorithm>
#include <box2d/box2d.h>
#include <cmath>

namespace engine {

namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr float kEarthGravity = 9.8f;

PhysicsBody* bodyOf(b2Fixture* fixture) {
    return reinterpret_cast<PhysicsBody*>(fixture->GetBody()->GetUserData().pointer);
}

} // namespace

/// Box2D's two call-back interfaces, handed on to the world.
class PhysicsWorld::Callbacks final : public b2ContactFilter, public b2ContactListener {
public:
    explicit Callbacks(PhysicsWorld& world) : world_(world) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override { return world_.shouldCollide(a, b); }
    void BeginContact(b2Contact* contact) override { world_.beginContact(contact); }
    void EndContact(b2Contact* contact) override { world_.endContact(contact); }
    void PreSolve(b2Contact* contact, const b2Manifold*) override { world_.preSolve(contact); }

private:
    PhysicsWorld& world_;
};

PhysicsWorld::PhysicsWorld(Scene* scene)
    : scene_(scene), world_(std::make_unique<b2World>(b2Vec2(0, -kEarthGravity))),
      callbacks_(std::make_unique<Callbacks>(*this)) {
    world_->SetContactFilter(callbacks_.get());
    world_->SetContactListener(callbacks_.get());
}

PhysicsWorld::~PhysicsWorld() {
    // Bodies still held elsewhere (by game code) forget this world; Box2D frees its side at once.
    for (PhysicsBody* body : bodies_) {
        body->body_ = nullptr;
        body->world_ = nullptr;
    }
    for (auto& body : queuedAdds_) {
        body->world_ = nullptr;
    }
    // Destroyed here because members go in reverse order of declaration: callbacks_ would
    // otherwise die before the b2World that points to it.
    world_.reset();
}

PhysicsWorld* getPhysicsWorld(const Scene* scene) {
    return scene ? dynamic_cast<PhysicsWorld*>(scene->getWorld()) : nullptr;
}

Ref<Scene> createSceneWithPhysics() {
    Ref<Scene> scene = Scene::create();
    if (scene) {
        scene->setWorld(std::make_unique<PhysicsWorld>(scene.get()));
    }
    return scene;
}

// The default comes out as -9.8 x 32 = -313.6 points per second squared in y.
Vec2 PhysicsWorld::getGravity() const {
    b2Vec2 g = world_->GetGravity();
    return {g.x * kPointsPerMetre, g.y * kPointsPerMetre};
}

void PhysicsWorld::setGravity(Vec2 pointsPerSecondSquared) {
    world_->SetGravity(
        {pointsPerSecondSquared.x / kPointsPerMetre, pointsPerSecondSquared.y / kPointsPerMetre});
}

// --- bodies -----------------------------------------------------------------------------------------

void PhysicsWorld::add(PhysicsBody* body) {
    // Set even for a queued add: applyQueued uses it to tell that the body still belongs here.
    body->world_ = this;
    if (stepping_) {
        queuedAdds_.emplace_back(body);
        return;
    }
    body->createIn(*world_);
    body->worldIndex_ = bodies_.size();
    bodies_.push_back(body);
}

void PhysicsWorld::remove(PhysicsBody* body) {
    std::erase_if(queuedAdds_, [&](const Ref<PhysicsBody>& queued) { return queued.get() == body; });
    body->world_ = nullptr;
    if (!body->body_) {
        return;
    }
    b2Body* simulated = std::exchange(body->body_, nullptr);
    // Kept for a return to the scene (a node removed without clean-up and added again).
    body->velocity_ = {simulated->GetLinearVelocity().x * kPointsPerMetre,
                       simulated->GetLinearVelocity().y * kPointsPerMetre};
    // Box2D turns anticlockwise in radians, bodies clockwise in degrees: pi/2 becomes -90.
    body->angularVelocity_ = -simulated->GetAngularVelocity() * 180.0f / static_cast<float>(M_PI);
    if (stepping_) {
        // Contacts of this Box2D body that come up later in the step find no body and are ignored.
        simulated->GetUserData().pointer = 0;
        queuedDestroys_.push_back(simulated);
    } else {
        world_->DestroyBody(simulated);
    }
    // Fills the gap with the last body, in constant time. Taking A out of [A, B, C] moves C to
    // slot 0, sets its worldIndex_ to 0 and leaves [C, B], so bodies_ has no stable order.
    std::size_t index = body->worldIndex_;
    bodies_[index] = bodies_.back();
    bodies_[index]->worldIndex_ = index;
    bodies_.pop_back();
}

void PhysicsWorld::changed(PhysicsBody* body) {
    if (!body->body_) {
        return; // a queued add reads its settings when it is made
    }
    if (stepping_) {
        queuedChanges_.emplace_back(body);
    } else {
        body->applySettings();
    }
}

void PhysicsWorld::applyQueued() {
    // Destroys come first, so a body removed and added again in one step loses its old Box2D body
    // before it gets a new one. Emptying each queue beforehand keeps later calls from altering the
    // vector being walked.
    for (b2Body* gone : std::exchange(queuedDestroys_, {})) {
        world_->DestroyBody(gone);
    }
    for (auto& body : std::exchange(queuedChanges_, {})) {
        if (body->world_ == this && body->body_) {
            body->applySettings();
        }
    }
    for (auto& body : std::exchange(queuedAdds_, {})) {
        // A body queued twice is created once: the second entry finds body_ already set.
        if (body->world_ == this && !body->body_ && body->node_) {
            body->world_ = nullptr;
            add(body.get());
        }
    }
}

// --- stepping ---------------------------------------------------------------------------------------

void PhysicsWorld::step(float dtSeconds) {
    // Written this way round so that NaN is turned away along with zero and negative times.
    if (!(dtSeconds > 0)) {
        return;
    }
    // The 1e-3 keeps rounding from adding a substep: a 1/30 s frame gives ceil(2 - 0.001) = 2,
    // even if the quotient lands just above 2. A 0.2 s frame asks for 12 and gets 8, of 0.025 s
    // each.
    int substeps =
        std::clamp(static_cast<int>(std::ceil(dtSeconds / kMaxStepSeconds - 1e-3f)), 1, kMaxSubsteps);
    float substep = dtSeconds / static_cast<float>(substeps);

    for (PhysicsBody* body : bodies_) {
        body->pushFromNode();
    }
    listenersTaken_ = false;
    for (int i = 0; i < substeps; ++i) {
        stepping_ = true;
        world_->Step(substep, kVelocityIterations, kPositionIterations);
        // Must be cleared before applyQueued, or its add() would queue the bodies again instead of
        // creating them.
        stepping_ = false;
        applyQueued();
    }
    listeners_.clear();
    // By index: a node's own setPosition may remove bodies (one may then wait a frame to be pulled).
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        bodies_[i]->pullIntoNode();
    }
}

bool PhysicsWorld::shouldCollide(b2Fixture* a, b2Fixture* b) const {
    PhysicsBody* bodyA = bodyOf(a);
    PhysicsBody* bodyB = bodyOf(b);
    // A pair that only reports still needs a Box2D contact, or beginContact would not hear of it;
    // preSolve then keeps it from pushing.
    return bodyA && bodyB && (bodyA->collidesWith(*bodyB) || bodyA->reportsContactWith(*bodyB));
}

void PhysicsWorld::beginContact(b2Contact* contact) {
    b2Fixture* fixtureA = contact->GetFixtureA();
    b2Fixture* fixtureB = contact->GetFixtureB();
    // Held for the dispatch: a listener may drop the last other reference.
    Ref<PhysicsBody> a(bodyOf(fixtureA));
    Ref<PhysicsBody> b(bodyOf(fixtureB));
    if (!a || !b || !a->isEnabled() || !b->isEnabled() || !a->reportsContactWith(*b)) {
        return;
    }
    // One snapshot serves all substeps of a step() call, so a listener added after it is taken
    // waits for the next call.
    if (!listenersTaken_) {
        listeners_ = SceneController::shared().getEventDispatcher().listenersInDispatchOrder(
            EventListenerPhysicsContact::kListenerKey, scene_);
        listenersTaken_ = true;
    }
    bool accepted = true;
    for (const Ref<EventListener>& listener : listeners_) {
        // A body removed or disabled by an earlier listener reports nothing more.
        if (bodyOf(fixtureA) != a.get() || bodyOf(fixtureB) != b.get() || !a->isEnabled() ||
            !b->isEnabled()) {
            break;
        }
        auto* contactListener = dynamic_cast<EventListenerPhysicsContact*>(listener.get());
        if (!contactListener || !contactListener->isRegistered() || !contactListener->isEnabled()) {
            continue;
        }
        // A copy: the handler may remove its own listener.
        if (auto handler = contactListener->onContactBegin) {
            PhysicsContact event(a.get(), b.get());
            // The handler stands first so that it runs even after an earlier one rejected; one
            // false is enough to reject the contact.
            accepted = handler(event) && accepted;
        }
    }
    if (!accepted) {
        rejected_.insert(contact);
    }
}

void PhysicsWorld::endContact(b2Contact* contact) {
    if (!rejected_.empty()) {
        // DestroyBody also ends touching contacts and so leads here. A later contact may get the
        // same address and would otherwise inherit the rejection.
        rejected_.erase(contact);
    }
}

void PhysicsWorld::preSolve(b2Contact* contact) {
    // Box2D enables every contact again before each step, so the decision is made each time.
    PhysicsBody* a = bodyOf(contact->GetFixtureA());
    PhysicsBody* b = bodyOf(contact->GetFixtureB());
    // Box2D reports the begin before the pre-solve, so a rejection holds from the first touch.
    bool respond = a && b && a->isEnabled() && b->isEnabled() && a->collidesWith(*b) &&
                   (rejected_.empty() || !rejected_.count(contact));
    if (!respond) {
        contact->SetEnabled(false);
    }
}

} // namespace engine
