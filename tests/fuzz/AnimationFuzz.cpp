// The animation reader, then every part of what it accepted sampled across and beyond its frames.
#include "FuzzScratch.h"
#include "engine/anim/AnimationReader.h"
#include "engine/anim/PartPose.h"

#include <cmath>

// Rejected input ends the run early with 0, because there are no parts to sample; accepted input
// has each part of each animation posed at eight times.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const engine::AnimationReadResult read = engine::readAnimations(fuzz::text(data, size), "fuzz.ssbp");
    // Exactly one of the two must hold: a result together with an error fails here, and so does
    // neither.
    fuzz::require(read.animations.has_value() != !read.error.empty(),
                  "an animation file is either read or rejected with a reason");
    if (!read.animations) {
        return 0;
    }
    for (const auto& [name, animation] : *read.animations) {
        fuzz::require(animation.fps > 0 && std::isfinite(animation.durationSeconds()),
                      "an accepted animation has a positive rate and a finite length");
        // Held as a double so that the divisions below give times between whole frames: 10 frames
        // give 3.33 for a third.
        const double frames = animation.frames;
        for (const engine::AnimationPart& part : animation.parts) {
            // The times cover one frame before the start, both ends, points between frames and 7
            // frames past the end.
            for (double at : {-1.0, 0.0, 0.5, frames / 3, frames / 2, frames - 0.25, frames, frames + 7}) {
                const engine::PartPose pose = engine::samplePart(part, at);
                fuzz::require(std::isfinite(pose.position.x) && std::isfinite(pose.position.y) &&
                                  std::isfinite(pose.scale.x) && std::isfinite(pose.scale.y) &&
                                  std::isfinite(pose.rotationDegrees),
                              "a sampled pose is finite");
                fuzz::require(pose.opacity >= 0 && pose.opacity <= 255, "a sampled opacity lies in 0..255");
            }
        }
    }
    return 0;
}
