#include "creatures/PhysicsObject.h"

#include "core/Common.h"
#include "engine/physics/PhysicsBody.h"

#include <vector>

namespace {

constexpr engine::PhysicsMaterial kSolid{1.0f, 0.5f, 0.5f};

/// Per second, for speed and spin alike: creatures move by position, so a shove from a collision in the
/// weightless world would otherwise send them drifting and spinning for ever; 5 stops one in about a second.
constexpr float kCreatureDamping = 5;

// The Common bit constants are handled as int and converted here, in one place, to the unsigned
// type the setters are given. A new kind of body needs its bit added to the masks of the bodies it
// should meet, as well as masks of its own.
void setCategory(engine::PhysicsBody& body, int category, int collision, int contactTest) {
    body.setCategoryBitmask(static_cast<std::uint32_t>(category));
    body.setCollisionBitmask(static_cast<std::uint32_t>(collision));
    body.setContactTestBitmask(static_cast<std::uint32_t>(contactTest));
}

/// A circle that meets and reports only enemies and is never moved by them.
engine::Ref<engine::PhysicsBody> createFixedCircle(float radius, int category) {
    engine::Ref<engine::PhysicsBody> body = engine::PhysicsBody::createCircle(radius);
    setCategory(*body, category, Common::ENEMY_BITMASK, Common::ENEMY_BITMASK);
    body->setDynamic(false);
    body->setRotationEnable(false);
    return body;
}

/// A creature: solid, pushed and turned by what it meets, and reporting every contact it meets.
engine::Ref<engine::PhysicsBody> createCreatureCircle(float radius, int meets) {
    engine::Ref<engine::PhysicsBody> body = engine::PhysicsBody::createCircle(radius, kSolid);
    setCategory(*body, Common::ENEMY_BITMASK, meets, meets);
    body->setDynamic(true);
    body->setRotationEnable(true);
    body->setLinearDamping(kCreatureDamping);
    body->setAngularDamping(kCreatureDamping);
    return body;
}

} // namespace

engine::Ref<engine::PhysicsBody> PhysicsObject::createEnemyBody() {
    return createCreatureCircle(enemyBodyRadius,
                                Common::ENEMY_BITMASK | Common::WALL_BITMASK | Common::PLAYER_NOSE_BITMASK);
}

engine::Ref<engine::PhysicsBody> PhysicsObject::createLibraryEnemyBody() {
    return createCreatureCircle(libraryEnemyBodyRadius, Common::ENEMY_BITMASK | Common::WALL_BITMASK);
}

engine::Ref<engine::PhysicsBody> PhysicsObject::createLibraryFrameWallBody() {
    const float top = Common::gameScreenHeight;
    // The chain starts and ends at (320, 190), which closes the outline; without the repeated
    // point there would be a gap at the top of the arch. From there it runs down the arch's left
    // side, along the floor, around the left, top and right edges, and back up the arch.
    std::vector<engine::Vec2> points{{320, 190}, {290, 185}, {250, 160}, {235, 110}, {235, 70},
                                     {0, 125},   {0, top},   {640, top}, {640, 125}, {410, 70},
                                     {410, 110}, {390, 160}, {350, 185}, {320, 190}};
    engine::Ref<engine::PhysicsBody> body =
        engine::PhysicsBody::createEdgeChain(std::move(points), kSolid, libraryFrameWallThickness);
    setCategory(*body, Common::WALL_BITMASK, Common::ENEMY_BITMASK, Common::ENEMY_BITMASK);
    body->setRotationEnable(false);
    return body;
}

engine::Ref<engine::PhysicsBody> PhysicsObject::createLibraryCircleWallBody(float radius) {
    return createFixedCircle(radius, Common::WALL_BITMASK);
}

engine::Ref<engine::PhysicsBody> PhysicsObject::createPlayerNoseBody(float radius) {
    return createFixedCircle(radius, Common::PLAYER_NOSE_BITMASK);
}
