/*
 * Samples parts built from a few keys at chosen frames and compares each pose with values worked
 * out by hand. The first two tests share one part whose keys each leave some values out, so it
 * serves for easing, for carrying values over and for the held ends. The last test builds its own
 * part because it needs two keys on the same frame. Sampling needs only the part and a frame
 * number, so no frame loop runs here.
 */
#include "engine/anim/PartPose.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

AnimationKey key(int frame) {
    AnimationKey k;
    k.frame = frame;
    return k;
}

/// Keys at 10 (x 0, opacity 0), 20 (x 100, the given ease; opacity not given) and 30 (picture b).
AnimationPart threeKeys(KeyEase ease) {
    AnimationPart part{.name = "p", .picture = "a.png", .blend = PartBlend::Alpha, .keys = {}};
    AnimationKey first = key(10);
    first.position = Vec2(0, 50);
    // An explicit zero, which sampling must tell apart from an opacity that is not given.
    first.opacity = 0;
    first.rotationDegrees = 90;
    AnimationKey second = key(20);
    second.position = Vec2(100, 50);
    second.ease = ease;
    AnimationKey third = key(30);
    third.picture = "b.png";
    third.scale = Vec2(2, 3);
    part.keys = {first, second, third};
    return part;
}

TEST(PartPose, ValuesBetweenKeysFollowTheLaterKeysEase) {
    struct Case {
        KeyEase ease;
        double frame;
        float x;
    };
    // The ease on the key at 20 shapes the way from 10 to 20. Halfway, In gives 0.5 * 0.5 = 0.25,
    // so x is 25, and Out mirrors that to 75. InOut a quarter of the way gives 2 * 0.25 * 0.25 =
    // 0.125, so x is 12.5. Step holds 0 until frame 20 itself.
    for (const Case& c :
         {Case{KeyEase::Linear, 15, 50}, Case{KeyEase::Linear, 12.5, 25}, Case{KeyEase::In, 15, 25},
          Case{KeyEase::Out, 15, 75}, Case{KeyEase::InOut, 12.5, 12.5f}, Case{KeyEase::InOut, 17.5, 87.5f},
          Case{KeyEase::Step, 19.9, 0}, Case{KeyEase::Step, 20, 100}, Case{KeyEase::Linear, 20, 100}}) {
        PartPose pose = samplePart(threeKeys(c.ease), c.frame);
        EXPECT_FLOAT_EQ(pose.position.x, c.x) << "ease " << static_cast<int>(c.ease) << " at " << c.frame;
        EXPECT_FLOAT_EQ(pose.position.y, 50);
    }
}

TEST(PartPose, MissingValuesCarryOverAndTheEndsHold) {
    const AnimationPart part = threeKeys(KeyEase::Linear);
    struct Case {
        double frame;
        float x;
        float opacity;
        Vec2 scale;
        const char* picture;
    };
    // The keys before 30 give no scale, so at 25 it is halfway from (1, 1) to (2, 3).
    for (const Case& c : {Case{0, 0, 0, {1, 1}, "a.png"}, // before the first key, the first holds
                          Case{10, 0, 0, {1, 1}, "a.png"},
                          Case{25, 100, 0, {1.5f, 2}, "a.png"}, // opacity carried; the picture switches at 30
                          Case{30, 100, 0, {2, 3}, "b.png"},
                          Case{200, 100, 0, {2, 3}, "b.png"}}) { // after the last key, the last holds
        PartPose pose = samplePart(part, c.frame);
        EXPECT_FLOAT_EQ(pose.position.x, c.x) << c.frame;
        EXPECT_FLOAT_EQ(pose.opacity, c.opacity) << c.frame;
        EXPECT_EQ(pose.scale, c.scale) << c.frame;
        EXPECT_EQ(pose.picture, c.picture) << c.frame;
        EXPECT_FLOAT_EQ(pose.rotationDegrees, 90) << c.frame; // given once, held throughout
    }
}

TEST(PartPose, OfKeysSharingAFrameTheLaterWinsFromThatFrameOn) {
    AnimationPart part;
    part.picture = "a.png";
    AnimationKey hidden = key(0);
    hidden.opacity = 0;
    AnimationKey held = key(0);
    held.opacity = 100;
    // Step shapes the way to this key, not the way on from it, so the rise to 200 stays linear.
    held.ease = KeyEase::Step;
    AnimationKey shown = key(10);
    shown.opacity = 200;
    part.keys = {hidden, held, shown};
    struct Case {
        double frame;
        float opacity;
    };
    // Frame 5 lies halfway between 100 and 200; starting from the first key's 0 would give 100
    // instead.
    for (const Case& c : {Case{0, 100}, Case{5, 150}, Case{10, 200}}) {
        EXPECT_FLOAT_EQ(samplePart(part, c.frame).opacity, c.opacity) << c.frame;
    }
}

} // namespace
