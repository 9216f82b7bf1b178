#pragma once

#include "engine/anim/AnimationData.h"

#include <string>

namespace engine {

/// Where a part stands at one moment of its animation.
struct PartPose {
    Vec2 position;
    Vec2 scale{1, 1};
    float rotationDegrees = 0;
    float opacity = 255; ///< 0..255
    std::string picture;
};

/// The pose of a part at a frame position (fractions between frames interpolate). Each key's missing
/// values carry over from the key before (the first key's from the defaults: origin, scale 1, no
/// rotation, opaque, the part's picture); before the first key the first key holds, after the last the
/// last. Between two keys values follow the later key's ease; the picture switches at a key's frame.
/// Of keys sharing a frame, the later one wins from that frame on.
PartPose samplePart(const AnimationPart& part, double framePosition);

/// The ease curve of a segment, u in [0, 1].
double easeSegment(KeyEase ease, double u);

} // namespace engine
