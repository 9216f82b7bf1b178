/*
 * Works out a part's pose by replaying its keys from the first up to the frame position, then
 * blending towards the key that follows. Replaying is needed because a key holds only the values
 * it changes.
 */
#include "engine/anim/PartPose.h"

namespace engine {

namespace {

PartPose applyKey(PartPose pose, const AnimationKey& key) {
    if (key.position) {
        pose.position = *key.position;
    }
    if (key.scale) {
        pose.scale = *key.scale;
    }
    if (key.rotationDegrees) {
        pose.rotationDegrees = *key.rotationDegrees;
    }
    if (key.opacity) {
        pose.opacity = *key.opacity;
    }
    if (key.picture) {
        pose.picture = *key.picture;
    }
    return pose;
}

float mix(float a, float b, double u) {
    return static_cast<float>(a + (b - a) * u);
}

} // namespace

double easeSegment(KeyEase ease, double u) {
    switch (ease) {
    case KeyEase::Linear:
        return u;
    case KeyEase::In:
        return u * u;
    case KeyEase::Out:
        return 1 - (1 - u) * (1 - u);
    case KeyEase::InOut:
        return u < 0.5 ? 2 * u * u : 1 - 2 * (1 - u) * (1 - u);
    case KeyEase::Step:
        // Holds the earlier values; the later key's appear once samplePart passes its frame.
        return 0;
    }
    return u;
}

PartPose samplePart(const AnimationPart& part, double framePosition) {
    PartPose defaults;
    defaults.picture = part.picture;
    if (part.keys.empty()) {
        return defaults;
    }
    const std::vector<AnimationKey>& keys = part.keys;
    // Applied whatever the position, so the first key also holds before its own frame.
    PartPose before = applyKey(defaults, keys.front());
    // Every key at or before the position has been passed (of keys sharing a frame, the later wins).
    std::size_t next = 1;
    while (next < keys.size() && keys[next].frame <= framePosition) {
        before = applyKey(before, keys[next]);
        ++next;
    }
    if (next == keys.size() || framePosition <= keys.front().frame) {
        return before;
    }
    const AnimationKey& key = keys[next];
    // A value the next key leaves out is the same on both sides, so blending does not move it.
    const PartPose after = applyKey(before, key);
    const int from = keys[next - 1].frame;
    // The divisor is above zero, as the position lies at or after one key and before the next.
    // Keys at 10 and 20 with position 15 give 0.5, which In turns into 0.25, so x from 0 to 100
    // stands at 25.
    const double u = easeSegment(key.ease, (framePosition - from) / (key.frame - from));
    // Starts from the earlier pose, which keeps its picture until the next key's frame.
    PartPose pose = before;
    pose.position = {mix(before.position.x, after.position.x, u),
                     mix(before.position.y, after.position.y, u)};
    pose.scale = {mix(before.scale.x, after.scale.x, u), mix(before.scale.y, after.scale.y, u)};
    pose.rotationDegrees = mix(before.rotationDegrees, after.rotationDegrees, u);
    pose.opacity = mix(before.opacity, after.opacity, u);
    return pose;
}

} // namespace engine
