/*
 * Maps an interval's progress to a frame index and touches the sprite only when that index
 * changes. Starting saves the sprite's frame if it is to be given back, update picks frames by
 * time, and stop puts the saved one back.
 */
#include "engine/actions/Animate.h"

#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>

namespace engine {

Ref<Animate> Animate::create(Ref<Animation> animation) {
    return createInitialized<Animate>(std::move(animation));
}

bool Animate::init(Ref<Animation> animation) {
    if (!animation || animation->getFrames().empty()) {
        return false;
    }
    setDuration(animation->getDuration());
    animation_ = std::move(animation);
    return true;
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    shown_ = -1;
    auto* sprite = dynamic_cast<Sprite*>(target);
    original_ = sprite && animation_->getRestoreOriginalFrame() ? sprite->getSpriteFrame() : nullptr;
}

void Animate::stop() {
    // Must come before ActionInterval::stop, which clears the target.
    if (auto* sprite = dynamic_cast<Sprite*>(getTarget()); sprite && original_) {
        sprite->setSpriteFrame(original_);
    }
    original_.reset();
    ActionInterval::stop();
}

void Animate::update(double t) {
    auto* sprite = dynamic_cast<Sprite*>(getTarget());
    const auto& frames = animation_->getFrames();
    const int count = static_cast<int>(frames.size());
    const double delay = animation_->getDelayPerUnit();
    // The last frame is the answer at t = 1, where the fmod below would wrap round to frame 0.
    int index = count - 1;
    if (t < 1 && delay > 0) {
        // Position inside the current loop, in frames; the epsilon lets frame i show on the frame whose
        // summed 1/60 s steps reach i x delay.
        const double units = t * getDuration() / delay;
        // With 4 frames, a delay of 0.1 and 2 loops the length is 0.8 s; t = 0.625 is 5 units, so
        // frame 1 of the second loop.
        const double inLoop = std::fmod(units + kActionTimeEpsilon / delay, static_cast<double>(count));
        index = std::clamp(static_cast<int>(std::floor(inLoop)), 0, count - 1);
    }
    if (index == shown_) {
        return;
    }
    shown_ = index;
    if (sprite) {
        sprite->setSpriteFrame(frames[static_cast<std::size_t>(index)]);
    }
}

} // namespace engine
