#include "GameFixture.h"
#include "engine/render/SdlHandles.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"

#include <vector>

namespace {

using engine::Ref;
using engine::SpriteFrame;
using game_testing::GameFixture;

class EnemyFlipAnimation : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        writeFile("enemyDetail.csv", "designNumber,animationCount,animationType,name,description\n"
                                     "7,4,1,continuous,x\n"
                                     "8,4,2,pausing,y\n"
                                     "9,3,1,gap,z\n");
        // Loaded over stand-ins of the frames the rows name; each test then puts in its own.
        addStandInEnemyFrames(4);
        gm().loadEnemyDetailCSV();
        engine::SpriteFrameCache::shared().removeSpriteFrames();
        texture = engine::Texture::createWithSurface(engine::createRgbaSurface(64, 16));
        ASSERT_TRUE(texture);
    }
    void TearDown() override {
        engine::SpriteFrameCache::shared().removeSpriteFrames();
        GameFixture::TearDown();
    }

    /// Frames "enemy_<kind>_<i>.png" for the given indices, each its own strip of the texture.
    std::vector<Ref<SpriteFrame>> addFrames(int kind, std::vector<int> indices) {
        // The result is ordered by position in indices, not by frame number: for {0, 2}, entry 1
        // is frame 2.
        std::vector<Ref<SpriteFrame>> frames;
        for (int i : indices) {
            Ref<SpriteFrame> frame =
                SpriteFrame::create(texture, engine::Rect(16.0f * static_cast<float>(i), 0, 16, 16));
            engine::SpriteFrameCache::shared().addSpriteFrame(frame, "enemy_" + std::to_string(kind) + "_" +
                                                                         std::to_string(i) + ".png");
            frames.push_back(frame);
        }
        return frames;
    }

    /// An enemy picture showing frame 0, running the kind's flip animation.
    Ref<engine::Sprite> flipping(int kind) {
        Ref<engine::Sprite> sprite =
            engine::Sprite::createWithSpriteFrameName("enemy_" + std::to_string(kind) + "_0.png");
        scene->addChild(sprite);
        sprite->runAction(gm().createEnemyFlipAnimation(kind));
        return sprite;
    }

    /// Which of `frames` the sprite shows at each of the next `count` frames.
    std::vector<int> shownOverFrames(engine::Sprite* sprite, const std::vector<Ref<SpriteFrame>>& frames,
                                     int count) {
        std::vector<int> shown;
        for (int f = 0; f < count; ++f) {
            // Stepping comes before looking, so entry 0 is the picture after step 1, and the tests
            // read step f as shown[f - 1].
            step();
            // Stays -1 when the sprite shows none of the given frames.
            int index = -1;
            for (std::size_t i = 0; i < frames.size(); ++i) {
                if (sprite->getSpriteFrame() == frames[i]) {
                    index = static_cast<int>(i);
                }
            }
            shown.push_back(index);
        }
        return shown;
    }

    Ref<engine::Texture> texture;
};

/// The step (1-based) at which each change of picture happened.
std::vector<std::pair<int, int>> changes(const std::vector<int>& shown) {
    std::vector<std::pair<int, int>> result;
    for (std::size_t f = 0; f < shown.size(); ++f) {
        // The first step is always reported, so the list also tells the starting picture.
        if (f == 0 || shown[f] != shown[f - 1]) {
            result.emplace_back(static_cast<int>(f) + 1, shown[f]);
        }
    }
    return result;
}

TEST_F(EnemyFlipAnimation, AContinuousKindFlipsEveryTenthOfASecondWithoutPause) {
    std::vector<Ref<SpriteFrame>> frames = addFrames(7, {0, 1, 2, 3});
    Ref<engine::Sprite> enemy = flipping(7);
    std::vector<int> shown = shownOverFrames(enemy, frames, 54);
    // 6 steps of 1/60 s per picture; the cycle is 0.4 s = 24 steps.
    for (int f : {1, 6, 12, 18, 24, 30, 36, 42, 48}) {
        SCOPED_TRACE(f);
        // The change falls on the step that completes 0.1 s: step 6 already shows picture 1, step
        // 18 picture 3, and step 24 is back at 0.
        EXPECT_EQ(shown[f - 1], (f / 6) % 4);
    }
}

TEST_F(EnemyFlipAnimation, APausingKindRestsOnItsPictureForTheDrawnPause) {
    std::vector<Ref<SpriteFrame>> frames = addFrames(8, {0, 1, 2, 3});
    engine::Random::shared().seed(99);
    const int drawn = engine::Random::shared().uniformInt(100, 200);
    // Seeding again with the same number makes the animation draw the very value just read, so the
    // test knows the pause, in hundredths of a second.
    engine::Random::shared().seed(99);
    Ref<engine::Sprite> enemy = flipping(8);

    // Long enough for the longest pause: 200 is 120 steps, which puts the next second picture near
    // step 24 + 120 + 6 = 150, within the 184 recorded.
    std::vector<int> shown = shownOverFrames(enemy, frames, 24 + 130 + 30);
    EXPECT_EQ(shown[6 - 1], 1);
    EXPECT_EQ(shown[18 - 1], 3);
    // After the flip the first picture shows through the pause.
    const int pauseSteps = drawn * 60 / 100; // pause in whole steps
    for (int f = 24; f < 24 + pauseSteps - 1; ++f) {
        ASSERT_EQ(shown[f - 1], 0) << "step " << f;
    }
    // The next flip's second picture comes 0.1 s after the pause ends.
    int nextFlip = 0;
    // The search starts at step 24 to skip the first round, where picture 1 has already shown from
    // step 6.
    for (int f = 24; f <= static_cast<int>(shown.size()); ++f) {
        if (shown[f - 1] == 1) {
            nextFlip = f;
            break;
        }
    }
    // A draw of 150 gives 24 + 90 + 6 = 120. The tolerance of one step covers pauses that are not
    // whole steps, such as 101 with 60.6.
    EXPECT_NEAR(nextFlip, 24 + drawn * 0.6 + 6, 1.0);
}

TEST_F(EnemyFlipAnimation, EveryPausingBuildDrawsOnePauseAndAContinuousOneNone) {
    addFrames(7, {0, 1, 2, 3});
    addFrames(8, {0, 1, 2, 3});
    engine::Random& random = engine::Random::shared();
    random.seed(5);
    for (int i = 0; i < 3; ++i) {
        random.uniformInt(100, 200);
    }
    const int fourthDraw = random.uniformInt(100, 200);

    random.seed(5);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(gm().createEnemyFlipAnimation(8));
        ASSERT_TRUE(gm().createEnemyFlipAnimation(7));
    }
    // The next value is the fourth of the seeded sequence only if three pausing builds took one
    // draw each and the continuous ones took none.
    EXPECT_EQ(random.uniformInt(100, 200), fourthDraw);
}

TEST_F(EnemyFlipAnimation, FramesTheSheetsLackAreLeftOutAndAKindWithNoneGetsNoAnimation) {
    std::vector<Ref<SpriteFrame>> frames = addFrames(9, {0, 2});
    Ref<engine::Sprite> enemy = flipping(9);
    std::vector<int> shown = shownOverFrames(enemy, frames, 24);
    // The missing frame leaves no gap in time: the two remaining pictures alternate every 6 steps,
    // and the 1 in these pairs stands for frame 2.
    EXPECT_EQ(changes(shown), (std::vector<std::pair<int, int>>{{1, 0}, {6, 1}, {12, 0}, {18, 1}, {24, 0}}));

    EXPECT_FALSE(gm().createEnemyFlipAnimation(10)); // no frame of kind 10 is loaded
}

TEST_F(EnemyFlipAnimation, AKindWithoutDetailRowFlipsOnlyItsFirstFrame) {
    // The fallback row has one frame, so a second frame in the sheets is never shown.
    std::vector<Ref<SpriteFrame>> frames = addFrames(99, {0, 1});
    Ref<engine::Sprite> enemy = flipping(99);
    // An animation does run, so the unchanging picture below is not due to a missing action.
    ASSERT_EQ(enemy->getNumberOfRunningActions(), 1u);
    std::vector<int> shown = shownOverFrames(enemy, frames, 150);
    EXPECT_EQ(changes(shown), (std::vector<std::pair<int, int>>{{1, 0}}));
}

} // namespace
