/*
 * Plays a three-frame animation on a sprite and checks which frame is displayed after a counted
 * number of 1/60 s steps. The fixture prepares the frames, a larger original frame and the sprite;
 * a test starts an action built from animation(), advances the clock with step() and reads the
 * result through shown(). The original measures 20 x 20 and the animation's frames 10 x 10, so a
 * restore shows in the content size too.
 */
#include "engine/actions/Animate.h"

#include "RenderFixture.h"
#include "engine/actions/Actions.h"

using namespace engine;
using namespace render_test;

namespace {

class FrameAnimation : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        for (SDL_Color c : {kRed, kGreen, kBlue}) {
            frames.push_back(SpriteFrame::create(solidTexture(10, 10, c), Rect(0, 0, 10, 10)));
        }
        original = SpriteFrame::create(solidTexture(20, 20, kWhite), Rect(0, 0, 20, 20));
        sprite = Sprite::createWithSpriteFrame(original);
        scene->addChild(sprite);
    }
    Ref<Animation> animation(double delay, std::uint32_t loops, bool restore) {
        Ref<Animation> a = Animation::create(frames, delay, loops);
        a->setRestoreOriginalFrame(restore);
        return a;
    }
    /// Index of the frame shown, 3 for the original, -1 for anything else.
    int shown() const {
        // The original is compared only when no animation frame matches.
        for (std::size_t i = 0; i < frames.size(); ++i) {
            if (sprite->isFrameDisplayed(frames[i].get())) {
                return static_cast<int>(i);
            }
        }
        return sprite->isFrameDisplayed(original.get()) ? 3 : -1;
    }

    std::vector<Ref<SpriteFrame>> frames;
    Ref<SpriteFrame> original;
    Ref<Sprite> sprite;
};

TEST_F(FrameAnimation, FrameIShowsFromIDelaysOnAndTheLastHoldsUntilTheEnd) {
    struct Case {
        int frames;
        int expected;
    };
    // Three frames of 0.1 s last 0.3 s, or 18 steps, so the last case below is also the moment the
    // action finishes.
    sprite->runAction(Animate::create(animation(0.1, 1, false)));
    int stepped = 0;
    // 0.1 s per frame at 1/60 s a step: frame 1 is due on step 6, frame 2 on step 12.
    for (const Case& c :
         {Case{1, 0}, Case{5, 0}, Case{6, 1}, Case{11, 1}, Case{12, 2}, Case{17, 2}, Case{18, 2}}) {
        // The cases count steps from the start, so only the difference is run: from case 6 to case
        // 11 that is 5 steps.
        step(c.frames - stepped);
        stepped = c.frames;
        EXPECT_EQ(shown(), c.expected) << "after " << c.frames << " frames";
    }
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(FrameAnimation, TheOriginalFrameComesBackAtTheEndOnlyWhenAskedFor) {
    for (bool restore : {true, false}) {
        SCOPED_TRACE(restore);
        // Begin from the original whatever the previous round left on the sprite.
        sprite->setSpriteFrame(original);
        sprite->runAction(Animate::create(animation(0.05, 1, restore)));
        // At 0.05 s a frame lasts 3 steps: frame 2 is due on step 6 and still holds on step 8.
        step(8);
        EXPECT_EQ(shown(), 2);
        step(1); // 0.15 s: done
        EXPECT_EQ(shown(), restore ? 3 : 2);
        EXPECT_EQ(sprite->getContentSize(), restore ? Size(20, 20) : Size(10, 10));
    }
}

TEST_F(FrameAnimation, StoppingEarlyRestoresTheOriginalFrameToo) {
    Action* a = sprite->runAction(Animate::create(animation(0.1, 1, true)));
    a->setTag(7);
    // Step 7 is about 0.117 s, inside frame 1 and well before the end at 0.3 s, so the restore
    // comes from the stop.
    step(7);
    EXPECT_EQ(shown(), 1);
    sprite->stopActionByTag(7);
    EXPECT_EQ(shown(), 3);
}

TEST_F(FrameAnimation, LoopsStartAgainAtTheFirstFrame) {
    sprite->runAction(Animate::create(animation(0.1, 2, false)));
    step(17);
    EXPECT_EQ(shown(), 2);
    step(1); // 0.3 s: the second loop begins
    EXPECT_EQ(shown(), 0);
    step(6);
    EXPECT_EQ(shown(), 1);
}

TEST_F(FrameAnimation, InsideARepeatedSequenceEachRoundRestoresThenReplays) {
    // Three frames of 0.05 s, then a 0.1 s pause, twice: 0.5 s in all.
    int ends = 0;
    // One round takes 9 steps of animation and 6 of pause, so both rounds end on step 30, the sum
    // of the steps below. The callback holds a reference to the local counter, which must outlive
    // the action.
    sprite->runAction(
        Repeat::create(Sequence::create({Animate::create(animation(0.05, 1, true)),
                                         CallFunc::create([&] { ++ends; }), DelayTime::create(0.1)}),
                       2));
    step(6);
    EXPECT_EQ(shown(), 2);
    step(3); // 0.15 s: the animation ended and gave the original frame back for the pause
    EXPECT_EQ(shown(), 3);
    EXPECT_EQ(ends, 1);
    step(6); // 0.25 s: the second round has begun
    EXPECT_EQ(shown(), 0);
    step(15);
    EXPECT_EQ(shown(), 3);
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(FrameAnimation, TheDurationCoversEveryFrameOfEveryLoop) {
    // Three frames, three loops, 0.03 s each: 0.27 s.
    EXPECT_DOUBLE_EQ(Animate::create(animation(0.03, 3, false))->getDuration(), 0.03 * 3 * 3);
    EXPECT_FALSE(Animate::create(Animation::create()));
    EXPECT_FALSE(Animate::create(nullptr));
}

TEST_F(FrameAnimation, OnANodeThatIsNoSpriteItOnlyKeepsTime) {
    Ref<Node> plain = addNode();
    plain->runAction(Animate::create(animation(0.1, 1, true)));
    step(18);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
}

} // namespace
