#pragma once

#include "engine/anim/AnimationData.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct AnimationReadResult {
    std::optional<AnimationSet> animations;
    /// "animation <file>: <place>: <problem>; <remedy>" when `animations` is empty.
    std::string error;
};

/// Reads the JSON of a sprite-animation file (docs/formats.md); `fileName` labels the messages.
/// Checks the structure, the values and the key order; does not look for the pictures.
AnimationReadResult readAnimations(std::string_view json, const std::string& fileName);

} // namespace engine
