#pragma once

#include "engine/base/Geometry.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// How a segment between two keys runs; set on the later key.
enum class KeyEase { Linear, In, Out, InOut, Step };

enum class PartBlend { Alpha, Add };

/// A key as written: each value is optional and carries over from the key before.
struct AnimationKey {
    int frame = 0;
    std::optional<Vec2> position;
    std::optional<Vec2> scale;
    std::optional<float> rotationDegrees;
    std::optional<float> opacity; ///< 0..255
    std::optional<std::string> picture;
    KeyEase ease = KeyEase::Linear;
};

struct AnimationPart {
    std::string name;
    /// A sprite-frame name, else a file name through the search paths; keys may switch it.
    std::string picture;
    PartBlend blend = PartBlend::Alpha;
    /// In ascending frame order, at least one.
    std::vector<AnimationKey> keys;
};

/// One named animation of a file: parts keyframed over `frames` frames at `fps`.
struct KeyframedAnimation {
    double fps = 30;
    int frames = 1;
    std::vector<AnimationPart> parts;
    double durationSeconds() const { return frames / fps; }
};

/// The animations of one file by their full names ("effect_small_start/anime_1").
using AnimationSet = std::map<std::string, KeyframedAnimation>;

} // namespace engine
