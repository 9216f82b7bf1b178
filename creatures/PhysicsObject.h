#pragma once

#include "core/Common.h"
#include "engine/base/Ref.h"

namespace engine {
class PhysicsBody;
}

/// Makes every physics body of the game, each with its contact category and masks. The caller
/// attaches the body to a node; the body then moves, turns and scales with that node.
class PhysicsObject {
public:
    PhysicsObject() = delete;

    /// Radius of an enemy's body at scale 1: Common::enemyRadius × 0.8 (72).
    static constexpr float enemyBodyRadius = static_cast<float>(double{Common::enemyRadius} * 0.8);
    /// A picture-book creature's body at scale 1: half of its 150 × 150 frame.
    static constexpr float libraryEnemyBodyRadius = 150 * 0.5f;
    static constexpr float libraryFrameWallThickness = 5;

    /// A field enemy: meets other enemies, walls and the noses.
    static engine::Ref<engine::PhysicsBody> createEnemyBody();
    /// A picture-book creature: meets other creatures and the walls, never a nose.
    static engine::Ref<engine::PhysicsBody> createLibraryEnemyBody();
    /// The picture book's outer frame: sides, top, a sloping floor and an arch, in the book's
    /// coordinates; attach it to an empty node at (0, 0).
    static engine::Ref<engine::PhysicsBody> createLibraryFrameWallBody();
    static engine::Ref<engine::PhysicsBody> createLibraryCircleWallBody(float radius);
    /// Static: it goes where its node goes and is never pushed.
    static engine::Ref<engine::PhysicsBody> createPlayerNoseBody(float radius);
};
