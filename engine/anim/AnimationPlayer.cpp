/*
 * Turns elapsed time into a frame position and draws the parts in the pose they have there. play
 * picks an animation and resets the clock, update moves the clock and ends a limited play, and
 * draw and getPartPose sample the parts at the position update left. Sprites are cached by picture
 * name and shared between the parts.
 */
#include "engine/anim/AnimationPlayer.h"

#include "engine/anim/AnimationRegistry.h"
#include "engine/render/PictureLookup.h"

#include <cmath>

namespace engine {

namespace {

/// Frame sums of 1/60 s must end a play on the frame it is due.
constexpr double kTimeEpsilon = 1e-6;

} // namespace

Ref<AnimationPlayer> AnimationPlayer::create(const std::string& dataName) {
    return createInitializedWith<AnimationPlayer>(
        [&](AnimationPlayer& player) { return player.initWithData(dataName); });
}

bool AnimationPlayer::initWithData(const std::string& dataName) {
    // Held for the player's lifetime, because animation_ points into this set.
    data_ = AnimationRegistry::shared().find(dataName);
    if (!data_ || !Node::init()) {
        return false;
    }
    dataName_ = dataName;
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool AnimationPlayer::play(const std::string& animationName, int loops) {
    // Searched before any member changes, so an unknown name leaves the current play running.
    auto it = data_->find(animationName);
    if (it == data_->end()) {
        return false;
    }
    animation_ = &it->second;
    animationName_ = animationName;
    // A negative count becomes 0, which means endless.
    loops_ = std::max(0, loops);
    elapsedSeconds_ = 0;
    framePosition_ = 0;
    playing_ = true;
    // Pictures are looked up now, so the first frame drawn does not stall on loading them.
    for (const AnimationPart& part : animation_->parts) {
        // Called only to fill the cache; the sprite is not needed yet.
        pictureRenderer(part.picture);
        for (const AnimationKey& key : part.keys) {
            if (key.picture) {
                pictureRenderer(*key.picture);
            }
        }
    }
    scheduleUpdate();
    return true;
}

void AnimationPlayer::stop() {
    playing_ = false;
    unscheduleUpdate();
}

void AnimationPlayer::onEnter() {
    Node::onEnter();
    // A clean-up on the way out dropped the update; a play that was running goes on.
    if (playing_) {
        scheduleUpdate();
    }
}

void AnimationPlayer::update(float dtSeconds) {
    if (!playing_ || !animation_) {
        return;
    }
    elapsedSeconds_ += dtSeconds;
    const double length = animation_->durationSeconds();
    // 15 frames at 30 fps played twice end at 1 s; the epsilon lets a sum of 0.9999995 count as
    // reached.
    if (loops_ > 0 && elapsedSeconds_ + kTimeEpsilon >= length * loops_) {
        // Set to the full length, not wrapped to 0, so the final pose stays on show.
        framePosition_ = animation_->frames;
        // Settled before the callback, so a play() made inside it is not undone here.
        playing_ = false;
        unscheduleUpdate();
        if (EndCallback onEnd = onEnd_) { // a copy: the call may replace it, or remove this player
            std::string name = animationName_;
            onEnd(this, name);
        }
        return;
    }
    // 60 frames at 30 fps last 2 s, so 2.5 s wraps to 0.5 s, which is frame 15.
    framePosition_ = std::fmod(elapsedSeconds_, length) * animation_->fps;
}

std::optional<PartPose> AnimationPlayer::getPartPose(const std::string& partName) const {
    if (!animation_) {
        return std::nullopt;
    }
    for (const AnimationPart& part : animation_->parts) {
        if (part.name == partName) {
            return samplePart(part, framePosition_);
        }
    }
    return std::nullopt;
}

Sprite* AnimationPlayer::pictureRenderer(const std::string& picture) {
    auto it = renderers_.find(picture);
    if (it == renderers_.end()) {
        Ref<SpriteFrame> frame = findPicture(picture);
        // A missing picture is cached as null too, so it is searched for only once.
        it = renderers_.emplace(picture, frame ? Sprite::createWithSpriteFrame(frame) : nullptr).first;
    }
    return it->second.get();
}

void AnimationPlayer::draw(DrawContext& context, const DrawState& state) {
    if (!animation_) {
        return;
    }
    for (const AnimationPart& part : animation_->parts) {
        const PartPose pose = samplePart(part, framePosition_);
        Sprite* sprite = pictureRenderer(pose.picture);
        if (!sprite || pose.opacity <= 0) {
            continue;
        }
        // The steps below apply from last to first: centre the picture on the origin, scale,
        // rotate, then move to the part's position.
        const Size box = sprite->getContentSize();
        // The picture's centre sits on the part's position.
        const AffineTransform local =
            AffineTransform::translation(pose.position.x, pose.position.y)
                .after(AffineTransform::rotationClockwise(pose.rotationDegrees))
                .after(AffineTransform::scaling(pose.scale.x, pose.scale.y))
                .after(AffineTransform::translation(-box.width / 2, -box.height / 2));
        DrawState partState = state;
        partState.nodeToWorld = state.nodeToWorld.after(local);
        // The part's 0..255 becomes a factor: 127.5 halves the opacity handed down.
        partState.opacity = state.opacity * pose.opacity / 255.0f;
        // Set on every draw, since parts with different blends may share this sprite.
        sprite->setBlendMode(part.blend == PartBlend::Add ? BlendMode::Add : BlendMode::Alpha);
        sprite->draw(context, partState);
    }
}

} // namespace engine
