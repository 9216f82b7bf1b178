#pragma once

#include "engine/base/Geometry.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/scene/NodeAttachment.h"

#include <box2d/b2_math.h>
#include <cstddef>
#include <cstdint>
#include <vector>

class b2Body;
class b2CircleShape;
class b2EdgeShape;
class b2World;

namespace engine {

class PhysicsWorld;

/// A rigid body hung on a node. It sits at the centre of the node's content box (a node without a
/// size: at its position), turns with the node and scales with the node's world scale, so a body
/// inside a layer scaled by 0.5 is half the size. It takes part in the physics world of the scene its
/// node runs in, from the node's entering until its exit or clean-up.
///
/// Node changes reach the body before each step; after it, a dynamic body's motion is written back
/// into its node (rotation only while rotation is enabled). Changes made during a step (from a contact
/// listener) are applied right after it.
class PhysicsBody : public NodeAttachment {
public:
    static constexpr std::uint32_t kAllBits = 0xFFFFFFFF;

    /// A dynamic circle, its centre offset from the body's position in node space.
    static Ref<PhysicsBody> createCircle(float radiusPoints, PhysicsMaterial material = {}, Vec2 offset = {});
    /// A static polyline through points in the node's space; repeat the first point last to close it.
    /// The edges collide on both sides and are thicknessPoints wide.
    static Ref<PhysicsBody> createEdgeChain(std::vector<Vec2> points, PhysicsMaterial material = {},
                                            float thicknessPoints = 1);

    /// Null until the body is set on a node.
    Node* getNode() const { return node_; }
    /// The world it is simulated in; null while its node is outside a scene with physics.
    PhysicsWorld* getWorld() const { return world_; }

    bool isDynamic() const { return dynamic_; }
    /// Edge chains stay static.
    void setDynamic(bool dynamic);
    bool isRotationEnabled() const { return rotationEnabled_; }
    void setRotationEnable(bool enabled);
    /// A disabled body neither collides nor reports contacts, and does not move its node.
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);

    std::uint32_t getCategoryBitmask() const { return category_; }
    void setCategoryBitmask(std::uint32_t bits);
    std::uint32_t getCollisionBitmask() const { return collision_; }
    void setCollisionBitmask(std::uint32_t bits);
    std::uint32_t getContactTestBitmask() const { return contactTest_; }
    void setContactTestBitmask(std::uint32_t bits);

    /// Each one's category is in the other's collision mask.
    bool collidesWith(const PhysicsBody& other) const;
    /// Each one's category is in the other's contact-test mask.
    bool reportsContactWith(const PhysicsBody& other) const;

    /// World position in points and rotation in degrees clockwise, as the simulation has them.
    Vec2 getPosition() const;
    float getRotation() const;
    /// Points per second in world space.
    Vec2 getVelocity() const;
    void setVelocity(Vec2 pointsPerSecond);
    /// Degrees per second, clockwise.
    float getAngularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);

    /// How fast the body's own motion dies away, per second (0, the default: never). Velocity shrinks
    /// by the factor 1 / (1 + damping x dt) each step, so 1 halves it in about a second. Negative or
    /// non-finite values count as 0.
    float getLinearDamping() const { return linearDamping_; }
    void setLinearDamping(float perSecond);
    /// The same for the spin.
    float getAngularDamping() const { return angularDamping_; }
    void setAngularDamping(float perSecond);

    void onEnter(Node* node) override;
    void onExit(Node* node) override;
    void onCleanup(Node* node) override;

protected:
    enum class Kind { Circle, EdgeChain };

    PhysicsBody() = default;
    bool init(Kind kind, PhysicsMaterial material);
    ~PhysicsBody() override;

private:
    friend class PhysicsWorld;

    /// The node's world transform without its rotation, as an upper triangular matrix.
    struct BodyScale {
        float x = 1, shear = 0, y = 1;
        bool operator==(const BodyScale&) const = default;
    };

    static BodyScale scaleOf(const AffineTransform& nodeToWorld);
    /// Never smaller than Box2D can take.
    static BodyScale clamped(BodyScale scale);
    void leaveWorld();
    void changed();

    // Called by the world, never during a step, while the body has a node.
    void createIn(b2World& world);
    void applySettings();
    void pushFromNode();
    void pullIntoNode();
    void noteSynced(const AffineTransform& parentToWorld);
    void wakeBodiesUnder();
    void shapeFixtures(const BodyScale& scale);
    void shapeCircle(b2CircleShape& circle, const BodyScale& scale) const;
    void shapeEdge(b2EdgeShape& edge, std::size_t index, const BodyScale& scale, Vec2 centre) const;
    Vec2 nodeCentre() const;

    // Read by every push and pull (and the contact filters), kept together so that they cost few
    // cache lines.
    Node* node_ = nullptr;
    b2Body* body_ = nullptr;
    // What the last push or pull left, to tell changes made by others from our own.
    AffineTransform syncedParent_;
    std::uint64_t syncedVersion_ = 0;
    Vec2 syncedCentre_;
    Vec2 syncedNodePosition_;
    b2Vec2 syncedBodyPosition_;
    float syncedNodeRotation_ = 0;
    float syncedNodeScaleX_ = 1;
    float syncedNodeScaleY_ = 1;
    float syncedBodyAngle_ = 0;
    float parentSimilarity_ = 1; // similarityScale of syncedParent_
    BodyScale builtScale_;
    float radius_ = 0;
    Vec2 offset_;
    Kind kind_;
    bool dynamic_ = true;
    bool rotationEnabled_ = true;
    bool enabled_ = true;
    std::uint32_t category_ = kAllBits;
    std::uint32_t collision_ = kAllBits;
    std::uint32_t contactTest_ = 0;

    PhysicsMaterial material_;
    std::vector<Vec2> points_;
    float thickness_ = 0;
    Vec2 velocity_;
    float angularVelocity_ = 0;
    float linearDamping_ = 0;
    float angularDamping_ = 0;
    PhysicsWorld* world_ = nullptr;
    std::size_t worldIndex_ = 0;
};

/// The physics body of a node, or null when it has none (or another kind of attachment).
PhysicsBody* getPhysicsBody(const Node* node);

} // namespace engine
