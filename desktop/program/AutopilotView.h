#pragma once

#include "engine/base/Geometry.h"

#include <vector>

namespace engine {
class Node;
}

namespace hanatama {

/// The play field as the screen shows it at one moment: the ball and the creatures inside the field,
/// in design points, with the radii they are drawn at.
struct AutopilotView {
    static constexpr float kFieldWidth = 640;
    static constexpr float kFieldHeight = 900;

    struct Creature {
        /// Non-owning; valid until the next frame runs.
        engine::Node* node;
        engine::Vec2 at;
        float radius;
    };

    bool hasPlayer = false;
    engine::Vec2 playerAt;
    float playerRadius = 0;
    std::vector<Creature> creatures;

    /// What the running scene shows now.
    static AutopilotView look();
};

} // namespace hanatama
