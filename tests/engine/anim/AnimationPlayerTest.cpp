/*
 * Plays small keyframed animations step by step and checks when they end, which pose they hold and
 * where their parts appear on screen. SetUp puts a red square and the data set effect_small into
 * shared stores, addPlayer hangs a player for that set in the running scene, and noteEnds logs end
 * callbacks with the controller's frame count. The tests call play, then step, then compare the
 * log, the pose or pixels. The controller runs at 60 frames a second and the animations at other
 * rates, so an expected end is frames / fps * 60.
 */
#include "engine/anim/AnimationPlayer.h"

#include "engine/anim/AnimationReader.h"
#include "engine/anim/AnimationRegistry.h"
#include "engine/io/FileUtils.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/TextureCache.h"
#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace engine;
using namespace render_test;

namespace {

/// An animation of `frames` frames at `fps` with one part, "dot", a red square keyed at (30, 0).
std::string animationJson(const std::string& name, double fps, int frames) {
    // The second key sits on the last frame, frames - 1, so a 20-frame animation spreads the climb
    // to y 100 over 19 frames. It names no opacity, which only the first key sets. The result is
    // one named entry, not a whole document.
    return "\"" + name + "\": {\"fps\": " + std::to_string(fps) + ", \"frames\": " + std::to_string(frames) +
           R"(, "parts": [{"name": "dot", "picture": "anim_dot.png", "keys": [
                {"frame": 0, "position": [30, 0], "opacity": 255},
                {"frame": )" +
           std::to_string(frames - 1) + R"(, "position": [30, 100]}]}]})";
}

AnimationSet animations(std::initializer_list<std::string> entries) {
    std::string json = R"({"format": "animation", "version": 1, "animations": {)";
    bool first = true;
    for (const std::string& e : entries) {
        json += (first ? "" : ",") + e;
        first = false;
    }
    // The file name only labels the text here; nothing is read from disk.
    AnimationReadResult r = readAnimations(json + "}}", "test.ssbp");
    EXPECT_TRUE(r.animations) << r.error;
    // A failed read has already been reported by the expectation; the empty set avoids
    // dereferencing a missing result.
    return r.animations ? *r.animations : AnimationSet{};
}

class AnimationPlayerTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        TextureCache::shared().addTexture("anim_dot.png", solidTexture(20, 20, kRed));
        // The rates cover different ratios to the 60 steps a second: two steps a frame at 30, two
        // and a half at 24, half a step at 120 and 2.4 at 25.
        AnimationRegistry::shared().addData(
            "effect_small",
            animations({animationJson("effect_small_start/anime_1", 30, 20),
                        animationJson("effect_small_end/anime_1", 24, 12),
                        animationJson("two_frames_fast", 120, 2), animationJson("fifths", 25, 10)}));
    }
    void TearDown() override {
        // The registry and the texture cache are shared by all tests, so what SetUp added is taken
        // out again.
        AnimationRegistry::shared().clear();
        TextureCache::shared().removeTextureForKey("anim_dot.png");
        RenderFixture::TearDown();
    }
    Ref<AnimationPlayer> addPlayer() {
        Ref<AnimationPlayer> p = AnimationPlayer::create("effect_small");
        EXPECT_TRUE(p);
        scene->addChild(p);
        return p;
    }
    using Ends = std::vector<std::pair<std::string, std::uint64_t>>;
    // The callback keeps a reference to ends, so the list must live as long as the player can
    // still call back.
    void noteEnds(AnimationPlayer& player, Ends& ends) {
        player.setEndCallback([&ends](AnimationPlayer*, const std::string& name) {
            ends.emplace_back(name, controller().getFrameCount());
        });
    }
};

TEST_F(AnimationPlayerTest, APlayEndsInTheFrameItsLoopsAreOver) {
    struct Case {
        const char* animation;
        int loops;
        std::uint64_t endFrame; // at 60 frames a second
    };
    for (const Case& c :
         {Case{"effect_small_start/anime_1", 1, 40}, Case{"effect_small_start/anime_1", 3, 120},
          Case{"effect_small_end/anime_1", 1, 30}, Case{"two_frames_fast", 1, 1}, Case{"fifths", 2, 48}}) {
        SCOPED_TRACE(std::string(c.animation) + " x" + std::to_string(c.loops));
        // Starting the controller afresh for each case lets the logged frame count be compared
        // with endFrame directly.
        controller().reset();
        scene = Scene::create();
        controller().runWithScene(scene);
        Ref<AnimationPlayer> player = addPlayer();
        Ends ends;
        noteEnds(*player, ends);
        ASSERT_TRUE(player->play(c.animation, c.loops));
        // Stops one frame short to show that the end does not come early. For the one-frame case
        // this is step(0), so the checks look at the state right after play.
        step(static_cast<int>(c.endFrame) - 1);
        EXPECT_TRUE(ends.empty());
        EXPECT_TRUE(player->isPlaying());
        step(1);
        EXPECT_EQ(ends, (Ends{{c.animation, c.endFrame}}));
        EXPECT_FALSE(player->isPlaying());
        // Long enough to show that a finished play calls back once and does not start over.
        step(200);
        EXPECT_EQ(ends.size(), 1u);
        // The end pose holds: the last key's.
        EXPECT_EQ(player->getPartPose("dot")->position, Vec2(30, 100));
    }
}

TEST_F(AnimationPlayerTest, AnEndlessPlayWrapsAndNeverEnds) {
    Ref<AnimationPlayer> player = addPlayer();
    Ends ends;
    noteEnds(*player, ends);
    // A loop count of 0 means playing without end.
    player->play("effect_small_start/anime_1", 0);
    step(30); // 0.5 s: frame 15 of 20
    EXPECT_NEAR(player->getFramePosition(), 15, 1e-3);
    step(20); // 0.8333 s: 25 frames, the second loop's frame 5
    EXPECT_NEAR(player->getFramePosition(), 5, 1e-3);
    // Ten more seconds are 15 further loops, and none of them may count as an end.
    step(600);
    EXPECT_TRUE(ends.empty());
    EXPECT_TRUE(player->isPlaying());
}

TEST_F(AnimationPlayerTest, AStopHoldsThePoseAndNeverCallsBack) {
    Ref<AnimationPlayer> player = addPlayer();
    Ends ends;
    noteEnds(*player, ends);
    player->play("effect_small_start/anime_1", 1);
    step(20); // frame 10 of 20: halfway along the part's path from y 0 to 100 over 19 frames
    player->stop();
    const Vec2 held = player->getPartPose("dot")->position;
    EXPECT_NEAR(held.y, 100.0f * 10 / 19, 1e-3);
    // The play would have ended at frame 40; running far past it shows that the stop cancelled the
    // callback as well as the movement.
    step(100);
    EXPECT_TRUE(ends.empty());
    EXPECT_EQ(player->getPartPose("dot")->position, held);
}

TEST_F(AnimationPlayerTest, TheEndCallbackMayPlayTheNextAnimationAndTheLastMayRemoveThePlayer) {
    Ref<AnimationPlayer> player = addPlayer();
    AnimationPlayer* raw = player.get();
    player.reset(); // the scene owns it now, as in the game
    std::vector<std::string> log;
    raw->setEndCallback([&log](AnimationPlayer* p, const std::string& name) {
        log.push_back(name + "@" + std::to_string(controller().getFrameCount()));
        if (name == "effect_small_start/anime_1") {
            // Started inside the callback at frame 40, the second animation needs 12 / 24 s, or 30
            // steps, and so ends at 70.
            p->play("effect_small_end/anime_1", 1);
        } else {
            p->removeFromParent(); // the last reference goes here
        }
    });
    raw->play("effect_small_start/anime_1", 1);
    // raw dangles after this call, because the second end has destroyed the player. Only the log
    // and the scene may be looked at from here on.
    step(100);
    EXPECT_EQ(log,
              (std::vector<std::string>{"effect_small_start/anime_1@40", "effect_small_end/anime_1@70"}));
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(AnimationPlayerTest, UnknownDataAndAnimationNamesAreRefused) {
    // SetUp registers effect_small alone, so there is no data of this name and create gives back
    // an empty reference.
    EXPECT_FALSE(AnimationPlayer::create("paku_effect"));
    Ref<AnimationPlayer> player = addPlayer();
    player->play("effect_small_start/anime_1", 0);
    step(10);
    // A refused name must leave the running animation as it was, which the next two checks
    // confirm.
    EXPECT_FALSE(player->play("effect_small_start/anime_2", 1));
    EXPECT_EQ(player->getAnimationName(), "effect_small_start/anime_1");
    EXPECT_TRUE(player->isPlaying());
    EXPECT_FALSE(player->getPartPose("ring"));
}

TEST_F(AnimationPlayerTest, PartsAreDrawnInThePlayersSpaceSoItTurnsAndScalesLikeAnyNode) {
    Ref<AnimationPlayer> player = addPlayer();
    player->setPosition(300, 300);
    player->play("effect_small_start/anime_1", 0); // frame 0: the dot at (30, 0)
    step(1);
    EXPECT_EQ(at(330, 300), kRed);
    EXPECT_EQ(at(300, 300), kBlack);
    player->setRotation(90); // clockwise: (30, 0) goes to (0, -30)
    player->setScale(2);
    // Holds the dot near its first key. If it played on, it would climb towards y 100 and leave
    // the pixels checked below.
    player->stop();
    step(1);
    // The offset of -30 is doubled by the scale: 300 - 60 = 240.
    EXPECT_EQ(at(300, 240), kRed);
    // The doubled square reaches from y 220 to 260; at its old size it would end at 250 and miss
    // this pixel.
    EXPECT_EQ(at(300, 259), kRed); // the square is 40 points now
    EXPECT_EQ(at(330, 300), kBlack);
    // The dot's own key says 255, so its disappearance shows that the player's opacity applies to
    // its parts.
    player->setOpacity(0);
    step(1);
    EXPECT_EQ(at(300, 240), kBlack);
}

TEST_F(AnimationPlayerTest, FilesAreRegisteredByDataNameAndARunningPlayerKeepsItsData) {
    testing_support::TempDir dir;
    const std::string good = R"({"format": "animation", "version": 1, "animations": {)" +
                             animationJson("paku_effect/anime_1", 30, 20) + "}}";
    // The unnamed stream closes at the end of the statement, so the file is complete before
    // addFile reads it.
    std::ofstream(dir.file("paku_effect.ssbp")) << good;
    // The array is closed with a brace, which makes this fail as JSON before its contents matter.
    std::ofstream(dir.file("broken.ssbp")) << R"({"format": "animation", "version": 1, "animations": [})";
    const std::vector<std::string> saved = FileUtils::shared().getSearchPaths();
    FileUtils::shared().setSearchPaths({dir.path().string()});
    AnimationLoadResult loaded = AnimationRegistry::shared().addFile("paku_effect.ssbp");
    AnimationLoadResult broken = AnimationRegistry::shared().addFile("broken.ssbp");
    AnimationLoadResult missing = AnimationRegistry::shared().addFile("effect_nose.ssbp");
    // Restored before the first ASSERT, since a failing one leaves the test at once and later
    // tests would inherit the temporary folder.
    FileUtils::shared().setSearchPaths(saved);

    ASSERT_TRUE(loaded) << loaded.error;
    EXPECT_EQ(loaded.dataName, "paku_effect");
    EXPECT_FALSE(broken);
    // rfind from position 0 that returns 0 means "starts with". The rest of the text is left open
    // and printed on failure.
    EXPECT_EQ(broken.error.rfind("animation broken.ssbp: not valid JSON", 0), 0u) << broken.error;
    EXPECT_FALSE(AnimationRegistry::shared().find("broken"));
    EXPECT_EQ(
        missing.error,
        "animation effect_nose.ssbp: not found in the search paths; check the name and the search paths");

    Ref<AnimationPlayer> player = AnimationPlayer::create("paku_effect");
    ASSERT_TRUE(player);
    scene->addChild(player);
    Ends ends;
    noteEnds(*player, ends);
    player->play("paku_effect/anime_1", 1);
    // Removed while the animation runs: the player must keep hold of the data itself and still end
    // on time, 20 frames at 30 fps being 40 steps.
    AnimationRegistry::shared().remove("paku_effect");
    step(40);
    EXPECT_EQ(ends, (Ends{{"paku_effect/anime_1", 40}}));
}

} // namespace
