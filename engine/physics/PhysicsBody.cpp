#include "engine/physics/PhysicsBody.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <box2d/box2d.h>
#include <cassert>
#include <cmath>

namespace engine {

namespace {

constexpr float kPointsPerMetre = PhysicsWorld::kPointsPerMetre;
constexpr float kDegreesPerRadian = 180.0f / static_cast<float>(M_PI);
// A node scaled to nothing still gets a (tiny) shape: Box2D needs non-degenerate geometry.
constexpr float kSmallestScale = 1e-3f;

b2Vec2 toMetres(Vec2 p) {
    return {p.x / kPointsPerMetre, p.y / kPointsPerMetre};
}

Vec2 toPoints(b2Vec2 m) {
    return {m.x * kPointsPerMetre, m.y * kPointsPerMetre};
}

bool sameTransform(const AffineTransform& p, const AffineTransform& q) {
    return p.a == q.a && p.b == q.b && p.c == q.c && p.d == q.d && p.tx == q.tx && p.ty == q.ty;
}

AffineTransform parentToWorld(const Node& node) {
    const Node* parent = node.getParent();
    if (!parent) {
        return AffineTransform::identity();
    }
    // Most bodies hang straight under the scene or a layer of it.
    return parent->getParent() ? parent->getNodeToWorldTransform() : parent->getNodeToParentTransform();
}

// k for a linear part k x R (a rotation), else 0.
float similarityScale(const AffineTransform& t) {
    return t.a == t.d && t.b == -t.c ? std::sqrt(t.a * t.a + t.b * t.b) : 0;
}

float worldAngle(const AffineTransform& t) {
    // Most nodes are upright: no atan2 for them.
    return t.b == 0 && t.a > 0 ? 0 : std::atan2(t.b, t.a);
}

bool sameLinearPart(const AffineTransform& p, const AffineTransform& q) {
    return p.a == q.a && p.b == q.b && p.c == q.c && p.d == q.d;
}

bool isIdentity(const AffineTransform& t) {
    return t.a == 1 && t.b == 0 && t.c == 0 && t.d == 1 && t.tx == 0 && t.ty == 0;
}

// Differences left by rounding when a pulled node's transform is rebuilt are not moves.
bool nearlySame(float p, float q) {
    return std::fabs(p - q) <= 1e-6f * (1 + std::fabs(p) + std::fabs(q));
}

} // namespace

Ref<PhysicsBody> PhysicsBody::createCircle(float radiusPoints, PhysicsMaterial material, Vec2 offset) {
    assert(radiusPoints > 0);
    Ref<PhysicsBody> body = createInitialized<PhysicsBody>(Kind::Circle, material);
    body->radius_ = std::max(radiusPoints, 0.0f);
    body->offset_ = offset;
    return body;
}

Ref<PhysicsBody> PhysicsBody::createEdgeChain(std::vector<Vec2> points, PhysicsMaterial material,
                                              float thicknessPoints) {
    Ref<PhysicsBody> body = createInitialized<PhysicsBody>(Kind::EdgeChain, material);
    // Repeated points would make zero-length edges.
    points.erase(std::unique(points.begin(), points.end()), points.end());
    assert(points.size() >= 2);
    body->points_ = std::move(points);
    body->thickness_ = std::max(thicknessPoints, 0.0f);
    body->dynamic_ = false;
    return body;
}

bool PhysicsBody::init(Kind kind, PhysicsMaterial material) {
    kind_ = kind;
    material_ = material;
    return true;
}

PhysicsBody::~PhysicsBody() {
    leaveWorld();
}

PhysicsBody* getPhysicsBody(const Node* node) {
    return node ? dynamic_cast<PhysicsBody*>(node->getPhysicsBody()) : nullptr;
}

// --- settings ---------------------------------------------------------------------------------------

void PhysicsBody::setDynamic(bool dynamic) {
    assert(kind_ == Kind::Circle || !dynamic);
    if (kind_ == Kind::EdgeChain || dynamic_ == dynamic) {
        return;
    }
    dynamic_ = dynamic;
    changed();
}

void PhysicsBody::setRotationEnable(bool enabled) {
    if (rotationEnabled_ != enabled) {
        rotationEnabled_ = enabled;
        if (!enabled) {
            setAngularVelocity(0);
        }
        changed();
    }
}

void PhysicsBody::setEnabled(bool enabled) {
    if (enabled_ != enabled) {
        enabled_ = enabled;
        changed();
    }
}

void PhysicsBody::setCategoryBitmask(std::uint32_t bits) {
    category_ = bits;
    changed();
}

void PhysicsBody::setCollisionBitmask(std::uint32_t bits) {
    collision_ = bits;
    changed();
}

void PhysicsBody::setContactTestBitmask(std::uint32_t bits) {
    contactTest_ = bits;
    changed();
}

bool PhysicsBody::collidesWith(const PhysicsBody& other) const {
    return (category_ & other.collision_) != 0 && (other.category_ & collision_) != 0;
}

bool PhysicsBody::reportsContactWith(const PhysicsBody& other) const {
    return (category_ & other.contactTest_) != 0 && (other.category_ & contactTest_) != 0;
}

void PhysicsBody::changed() {
    if (world_) {
        world_->changed(this);
    }
}

// --- motion -----------------------------------------------------------------------------------------

Vec2 PhysicsBody::getPosition() const {
    if (body_) {
        return toPoints(body_->GetPosition());
    }
    return node_ ? node_->getNodeToWorldTransform().apply(nodeCentre()) : Vec2{};
}

float PhysicsBody::getRotation() const {
    if (body_) {
        return -body_->GetAngle() * kDegreesPerRadian;
    }
    return node_ ? -worldAngle(node_->getNodeToWorldTransform()) * kDegreesPerRadian : 0;
}

Vec2 PhysicsBody::getVelocity() const {
    return body_ ? toPoints(body_->GetLinearVelocity()) : velocity_;
}

void PhysicsBody::setVelocity(Vec2 pointsPerSecond) {
    velocity_ = pointsPerSecond;
    if (body_) {
        body_->SetLinearVelocity(toMetres(pointsPerSecond));
        body_->SetAwake(true);
    }
}

float PhysicsBody::getAngularVelocity() const {
    return body_ ? -body_->GetAngularVelocity() * kDegreesPerRadian : angularVelocity_;
}

void PhysicsBody::setAngularVelocity(float degreesPerSecond) {
    // Box2D would still turn a body without rotation if given a spin; its node would not follow.
    angularVelocity_ = rotationEnabled_ ? degreesPerSecond : 0;
    degreesPerSecond = angularVelocity_;
    if (body_) {
        body_->SetAngularVelocity(-degreesPerSecond / kDegreesPerRadian);
        body_->SetAwake(true);
    }
}

namespace {

float validDamping(float perSecond) {
    return std::isfinite(perSecond) && perSecond > 0 ? perSecond : 0;
}

} // namespace

void PhysicsBody::setLinearDamping(float perSecond) {
    linearDamping_ = validDamping(perSecond);
    if (body_) {
        body_->SetLinearDamping(linearDamping_);
    }
}

void PhysicsBody::setAngularDamping(float perSecond) {
    angularDamping_ = validDamping(perSecond);
    if (body_) {
        body_->SetAngularDamping(angularDamping_);
    }
}

// --- life with the node -----------------------------------------------------------------------------

void PhysicsBody::onEnter(Node* node) {
    node_ = node;
    if (!world_) {
        if (PhysicsWorld* world = getPhysicsWorld(node->getScene())) {
            world->add(this);
        }
    }
}

void PhysicsBody::onExit(Node*) {
    leaveWorld();
}

void PhysicsBody::onCleanup(Node*) {
    leaveWorld();
    node_ = nullptr;
}

void PhysicsBody::leaveWorld() {
    if (world_) {
        world_->remove(this);
    }
}

// --- the Box2D side (called by the world, never during a step) ---------------------------------------

Vec2 PhysicsBody::nodeCentre() const {
    Size size = node_->getContentSize();
    return {size.width / 2, size.height / 2};
}

PhysicsBody::BodyScale PhysicsBody::scaleOf(const AffineTransform& t) {
    // t's linear part is R(angle) * S with S upper triangular: S is what the shapes carry, the angle
    // goes to the body. (No hypot: a scale small enough to underflow is clamped anyway.)
    float x = std::sqrt(t.a * t.a + t.b * t.b);
    if (x < kSmallestScale) {
        return clamped({x, 0, 0});
    }
    float cs = t.a / x, sn = t.b / x;
    return clamped({x, cs * t.c + sn * t.d, -sn * t.c + cs * t.d});
}

PhysicsBody::BodyScale PhysicsBody::clamped(BodyScale scale) {
    if (scale.x < kSmallestScale) {
        return {kSmallestScale, 0, kSmallestScale};
    }
    if (std::fabs(scale.y) < kSmallestScale) {
        scale.y = std::copysign(kSmallestScale, scale.y);
    }
    return scale;
}

void PhysicsBody::createIn(b2World& world) {
    AffineTransform parent = parentToWorld(*node_);
    AffineTransform transform = parent.after(node_->getNodeToParentTransform());
    b2BodyDef def;
    def.type = dynamic_ ? b2_dynamicBody : b2_staticBody;
    def.fixedRotation = !rotationEnabled_;
    def.enabled = enabled_;
    def.position = toMetres(transform.apply(nodeCentre()));
    def.angle = worldAngle(transform);
    def.linearVelocity = toMetres(velocity_);
    def.angularVelocity = -angularVelocity_ / kDegreesPerRadian;
    def.linearDamping = linearDamping_;
    def.angularDamping = angularDamping_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = world.CreateBody(&def);

    // The shapes are made in their final size and place, so the broad phase takes them in once.
    const BodyScale scale = scaleOf(transform);
    const Vec2 centre = nodeCentre();
    b2FixtureDef fixture;
    fixture.density = material_.density;
    fixture.friction = material_.friction;
    fixture.restitution = material_.restitution;
    if (kind_ == Kind::Circle) {
        b2CircleShape circle;
        shapeCircle(circle, scale);
        fixture.shape = &circle;
        body_->CreateFixture(&fixture);
    } else {
        b2EdgeShape edge;
        edge.m_radius = std::max(thickness_ / 2 / kPointsPerMetre, b2_polygonRadius);
        fixture.shape = &edge;
        for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
            shapeEdge(edge, i, scale, centre);
            // Which edge of the chain this fixture is, so its vertices can be moved in place later.
            fixture.userData.pointer = i;
            body_->CreateFixture(&fixture);
        }
    }
    builtScale_ = scale;
    syncedCentre_ = centre;
    noteSynced(parent);
}

void PhysicsBody::noteSynced(const AffineTransform& parent) {
    if (!sameLinearPart(parent, syncedParent_)) {
        parentSimilarity_ = similarityScale(parent);
    }
    syncedParent_ = parent;
    syncedVersion_ = node_->getTransformVersion();
    syncedNodePosition_ = node_->getPosition();
    syncedNodeRotation_ = node_->getRotation();
    syncedNodeScaleX_ = node_->getScaleX();
    syncedNodeScaleY_ = node_->getScaleY();
    syncedBodyPosition_ = body_->GetPosition();
    syncedBodyAngle_ = body_->GetAngle();
}

namespace {

b2Vec2 scaled(float x, float shear, float y, Vec2 v) {
    return toMetres({x * v.x + shear * v.y, y * v.y});
}

} // namespace

void PhysicsBody::shapeCircle(b2CircleShape& circle, const BodyScale& scale) const {
    // An even scale (the common case) needs no square root; the result is the same.
    const float factor = scale.x == scale.y ? std::fabs(scale.x) : std::sqrt(std::fabs(scale.x * scale.y));
    circle.m_radius = radius_ * factor / kPointsPerMetre;
    circle.m_p = scaled(scale.x, scale.shear, scale.y, offset_);
}

void PhysicsBody::shapeEdge(b2EdgeShape& edge, std::size_t i, const BodyScale& scale, Vec2 centre) const {
    edge.SetTwoSided(scaled(scale.x, scale.shear, scale.y, points_[i] - centre),
                     scaled(scale.x, scale.shear, scale.y, points_[i + 1] - centre));
}

void PhysicsBody::shapeFixtures(const BodyScale& scale) {
    // The shapes are changed in place rather than made again, so touching contacts (and a listener's
    // rejection of them) survive a node that breathes or a layer that zooms.
    Vec2 centre = nodeCentre();
    for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
        if (kind_ == Kind::Circle) {
            shapeCircle(*static_cast<b2CircleShape*>(f->GetShape()), scale);
        } else {
            shapeEdge(*static_cast<b2EdgeShape*>(f->GetShape()), f->GetUserData().pointer, scale, centre);
        }
    }
    if (dynamic_) {
        body_->ResetMassData();
    }
    builtScale_ = scale;
}

void PhysicsBody::applySettings() {
    body_->SetType(dynamic_ ? b2_dynamicBody : b2_staticBody);
    body_->SetFixedRotation(!rotationEnabled_);
    if (body_->IsEnabled() != enabled_) {
        if (enabled_) {
            // A body comes back where its node is now, not where it was disabled.
            pushFromNode();
        }
        body_->SetEnabled(enabled_);
        if (enabled_ && dynamic_) {
            body_->SetAwake(true);
        } else if (enabled_) {
            wakeBodiesUnder();
        }
    }
    for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
        f->Refilter();
    }
}

void PhysicsBody::pushFromNode() {
    AffineTransform parent = parentToWorld(*node_);
    // Untouched since the last push or pull, in a parent that stayed: nothing to build or compare.
    if (node_->getTransformVersion() == syncedVersion_ && sameTransform(parent, syncedParent_)) {
        return;
    }
    const Vec2 centre = nodeCentre();
    const bool sameCentre = centre == syncedCentre_;
    const float scaleX = node_->getScaleX();
    const float scaleY = node_->getScaleY();
    // The world angle is that of the node's x axis: it stays while the parent's linear part, the node's
    // rotation and the sign of its x scale stay. The shapes' scale stays while the scale does too.
    const bool sameTurn = node_->getRotation() == syncedNodeRotation_ && scaleX * syncedNodeScaleX_ > 0 &&
                          sameLinearPart(parent, syncedParent_);
    const bool sameLinear = sameTurn && scaleX == syncedNodeScaleX_ && scaleY == syncedNodeScaleY_;
    b2Vec2 position;
    float angle = syncedBodyAngle_;
    BodyScale scale = builtScale_;
    if (sameTurn && parentSimilarity_ > 0 && centre == node_->getAnchorPointInPoints()) {
        // The body sits on the anchor in a parent that only turns and scales evenly (the common case): its
        // place is the parent's image of the node's origin and its scale is the node's, so the node's own
        // transform (with its cosine and sine) is not needed.
        Vec2 origin = node_->getPosition();
        if (node_->isIgnoreAnchorPointForPosition()) {
            origin = origin + centre;
        }
        position = toMetres(parent.apply(origin));
        if (!sameLinear) {
            float k = parentSimilarity_;
            scale = clamped({k * std::fabs(scaleX), 0, k * (scaleX > 0 ? scaleY : -scaleY)});
        }
    } else {
        AffineTransform transform = parent.after(node_->getNodeToParentTransform());
        position = toMetres(transform.apply(centre));
        if (!sameTurn) {
            angle = worldAngle(transform);
        }
        if (!sameLinear) {
            scale = scaleOf(transform);
        }
    }
    const bool reshaped = !(scale == builtScale_) || !sameCentre;
    if (reshaped) {
        syncedCentre_ = centre;
        shapeFixtures(scale);
    }
    b2Vec2 now = body_->GetPosition();
    bool moved = !nearlySame(position.x, now.x) || !nearlySame(position.y, now.y) ||
                 !nearlySame(angle, body_->GetAngle());
    // SetTransform moves every fixture in the broad phase and makes the next step search for new
    // contacts: only for a real move. A reshaped dynamic body gets its bounds after the step, as a
    // moving one does; a static one is never updated by the step.
    if (moved || (reshaped && !dynamic_)) {
        body_->SetTransform(position, angle);
    }
    // Box2D skips contacts in which no body is awake: a dynamic body moved by its node wakes, and a
    // static one wakes whatever it lands on (a nose put over a resting enemy must still meet it).
    if (moved || reshaped) {
        if (dynamic_) {
            body_->SetAwake(true);
        } else if (body_->IsEnabled()) {
            wakeBodiesUnder();
        }
    }
    noteSynced(parent);
}

void PhysicsBody::wakeBodiesUnder() {
    struct Waker final : b2QueryCallback {
        bool ReportFixture(b2Fixture* fixture) override {
            fixture->GetBody()->SetAwake(true);
            return true;
        }
    } waker;
    for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
        for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
            body_->GetWorld()->QueryAABB(&waker, f->GetAABB(child));
        }
    }
}

void PhysicsBody::pullIntoNode() {
    if (!dynamic_ || !enabled_) {
        return;
    }
    // A node moved during the step (by a contact listener) keeps its own place; it is pushed next frame.
    if (node_->getPosition() != syncedNodePosition_ || node_->getRotation() != syncedNodeRotation_) {
        return;
    }
    b2Vec2 position = body_->GetPosition();
    float angle = body_->GetAngle();
    bool turned = rotationEnabled_ && angle != syncedBodyAngle_;
    if (position == syncedBodyPosition_ && !turned) {
        return;
    }
    // Any other change made during the step (a new scale, say) is still to be pushed.
    const bool untouched = node_->getTransformVersion() == syncedVersion_;
    AffineTransform parentTransform = parentToWorld(*node_);
    if (turned) {
        node_->setRotation((worldAngle(parentTransform) - angle) * kDegreesPerRadian);
    }
    // Bodies straight under the scene need no inverse.
    Vec2 target = isIdentity(parentTransform) ? toPoints(position)
                                              : parentTransform.inverted().apply(toPoints(position));
    Vec2 centre = nodeCentre();
    if (centre == node_->getAnchorPointInPoints()) {
        // The body sits on the anchor (a node without a size, or anchored in its middle): the position
        // follows without the node's transform, which is built when it is next needed.
        node_->setPosition(node_->isIgnoreAnchorPointForPosition() ? target - centre : target);
    } else {
        Vec2 shift = target - node_->getNodeToParentTransform().apply(centre);
        node_->setPosition(node_->getPosition() + shift);
    }
    if (untouched) {
        syncedVersion_ = node_->getTransformVersion();
    }
    syncedNodePosition_ = node_->getPosition();
    syncedNodeRotation_ = node_->getRotation();
    syncedBodyPosition_ = position;
    syncedBodyAngle_ = angle;
}

} // namespace engine
