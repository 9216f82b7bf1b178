#pragma once

#include "engine/base/Ref.h"
#include "engine/render/SpriteFrame.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// Sprite frames shown one after the other, each for `delayPerUnit` seconds, `loops` times over.
class Animation : public RefCounted {
public:
    static Ref<Animation> create();
    static Ref<Animation> create(std::vector<Ref<SpriteFrame>> frames, double delayPerUnitSeconds,
                                 std::uint32_t loops = 1);

    /// Null frames are left out.
    void addSpriteFrame(Ref<SpriteFrame> frame);
    /// A frame of the sprite-frame cache; false (nothing added) when no loaded sheet has it.
    bool addSpriteFrameWithName(const std::string& name);
    /// The whole of a picture file as one frame; false when it is missing.
    bool addSpriteFrameWithFile(const std::string& file);
    const std::vector<Ref<SpriteFrame>>& getFrames() const { return frames_; }

    double getDelayPerUnit() const { return delay_; }
    void setDelayPerUnit(double seconds) { delay_ = seconds > 0 ? seconds : 0; }
    std::uint32_t getLoops() const { return loops_; }
    void setLoops(std::uint32_t loops) { loops_ = loops; }
    /// When set, the sprite shows again what it showed before the animation once the animation ends or
    /// is stopped.
    bool getRestoreOriginalFrame() const { return restore_; }
    void setRestoreOriginalFrame(bool restore) { restore_ = restore; }

    /// Seconds for all loops.
    double getDuration() const { return delay_ * static_cast<double>(frames_.size()) * loops_; }

protected:
    Animation() = default;
    bool init() { return true; }

private:
    std::vector<Ref<SpriteFrame>> frames_;
    double delay_ = 0;
    std::uint32_t loops_ = 1;
    bool restore_ = false;
};

} // namespace engine
