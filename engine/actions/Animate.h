#pragma once

#include "engine/actions/Action.h"
#include "engine/actions/Animation.h"

namespace engine {

/// Plays an animation on a sprite: frame i of a loop shows from i x delay on. At the end (or when
/// stopped early) the sprite gets back the frame it showed when the action started, if the animation
/// asks for that. On a node that is not a sprite it only keeps time.
class Animate : public ActionInterval {
public:
    /// Null for a null or empty animation.
    static Ref<Animate> create(Ref<Animation> animation);

    Animation* getAnimation() const { return animation_.get(); }
    /// The frame index (within a loop) shown last, or -1 before the first.
    int getCurrentFrameIndex() const { return shown_; }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;

protected:
    Animate() = default;
    bool init(Ref<Animation> animation);

private:
    Ref<Animation> animation_;
    Ref<SpriteFrame> original_;
    int shown_ = -1;
};

} // namespace engine
