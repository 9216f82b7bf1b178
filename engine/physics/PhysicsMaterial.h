#pragma once

namespace engine {

/// How a body's shapes weigh and bounce. Density is per square metre of Box2D (see
/// PhysicsWorld::kPointsPerMetre); restitution 0 stops dead, 1 bounces back fully.
struct PhysicsMaterial {
    float density = 0.1f;
    float restitution = 0.5f;
    float friction = 0.5f;
};

} // namespace engine
