#pragma once

#include "engine/anim/AnimationData.h"
#include "engine/anim/PartPose.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace engine {

/// A node that plays the animations of one registered sprite-animation file. Its parts are drawn at
/// the node's origin in its own space, so the player is moved, scaled, rotated, faded and removed like
/// any other node; children added by the game draw over the parts.
///
/// Time runs on the node's per-frame update: a play started during frame k shows its first step in
/// frame k + 1, and a play of n loops ends in the frame where n × frames / fps seconds have passed.
/// After its end, or a stop, the player holds the pose it reached.
class AnimationPlayer : public Node {
public:
    /// Told once when a play of a limited number of loops has run them all (never for a stop or a new
    /// play). The player may be removed, or play again, from inside.
    using EndCallback = std::function<void(AnimationPlayer* player, const std::string& animationName)>;

    /// A player of a data name registered with AnimationRegistry; null when none is.
    static Ref<AnimationPlayer> create(const std::string& dataName);
    bool initWithData(const std::string& dataName);

    /// Plays a named animation ("effect_small_start/anime_1") from its start, `loops` times (0: without
    /// end), replacing what plays. False, and nothing changes, when the data has no such animation.
    bool play(const std::string& animationName, int loops = 0);
    /// Stops where it is, without the end callback.
    void stop();
    bool isPlaying() const { return playing_; }
    /// The animation played last, or empty.
    const std::string& getAnimationName() const { return animationName_; }
    /// In the running loop, 0 up to the animation's length in frames; fractions between frames.
    double getFramePosition() const { return framePosition_; }
    const std::string& getDataName() const { return dataName_; }

    void setEndCallback(EndCallback callback) { onEnd_ = std::move(callback); }

    /// The pose a part shows now; empty when no animation has played or it has no such part.
    std::optional<PartPose> getPartPose(const std::string& partName) const;

    void update(float dtSeconds) override;
    void draw(DrawContext& context, const DrawState& state) override;
    void onEnter() override;

protected:
    AnimationPlayer() = default;
    ~AnimationPlayer() override = default;

private:
    /// The sprite that draws a picture, made on first use; null when the picture is missing.
    Sprite* pictureRenderer(const std::string& picture);

    std::string dataName_;
    std::shared_ptr<const AnimationSet> data_;
    const KeyframedAnimation* animation_ = nullptr;
    std::string animationName_;
    int loops_ = 1;
    double elapsedSeconds_ = 0;
    double framePosition_ = 0;
    bool playing_ = false;
    EndCallback onEnd_;
    std::map<std::string, Ref<Sprite>> renderers_;
};

} // namespace engine
