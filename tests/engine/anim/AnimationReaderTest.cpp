/*
 * Feeds JSON text straight to readAnimations and checks both outcomes: a set of animations looked
 * up by name, or an error text with no set at all. One test reads a good document and compares
 * what each part and key holds; the other runs a table of broken documents, each with a piece of
 * the message it must give. The helpers supply correct surroundings, so that a case is wrong only
 * in the piece it writes itself. The file name passed along has to appear at the start of the
 * errors.
 */
#include "engine/anim/AnimationReader.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Takes the value of "animations" as raw text, braces included, so a case can also put something
// malformed there.
std::string file(const std::string& animations) {
    return R"({"format": "animation", "version": 1, "animations": )" + animations + "}";
}

/// One animation of 20 frames at 30 fps with the given parts.
std::string withParts(const std::string& parts) {
    // The fixed length of 20 frames makes 19 the highest frame a key may have, which one of the
    // error cases relies on.
    return file(R"({"fx/anime_1": {"fps": 30, "frames": 20, "parts": )" + parts + "}}");
}

TEST(AnimationReader, AnimationsPartsAndKeysAreReadAsWritten) {
    // The first part uses the optional fields and the second leaves nearly all of them out, so one
    // document shows both the values as written and the defaults.
    AnimationReadResult r = readAnimations(file(R"({
      "effect_small_start/anime_1": {"fps": 30, "frames": 20, "parts": [
        {"name": "ring", "picture": "effect_ring.png", "blend": "add", "keys": [
          {"frame": 0, "position": [0, 0], "scale": [0.2, 0.2], "rotation": 0, "opacity": 0},
          {"frame": 19, "scale": 1.3, "opacity": 255, "ease": "out", "picture": "ring2.png"}]},
        {"name": "core", "keys": [{"frame": 3, "picture": "core.png"}]}]},
      "effect_small_end/anime_1": {"fps": 24, "frames": 12, "parts": []}})"),
                                           "effect_small.ssbp");
    ASSERT_TRUE(r.animations) << r.error;
    ASSERT_EQ(r.animations->size(), 2u);
    const KeyframedAnimation& start = r.animations->at("effect_small_start/anime_1");
    EXPECT_EQ(start.fps, 30);
    EXPECT_EQ(start.frames, 20);
    // The duration counts all 20 frames, not the 19 steps from the first to the last: 20 / 30 =
    // 0.667 s.
    EXPECT_DOUBLE_EQ(start.durationSeconds(), 20.0 / 30.0);
    ASSERT_EQ(start.parts.size(), 2u);
    const AnimationPart& ring = start.parts[0];
    EXPECT_EQ(ring.name, "ring");
    EXPECT_EQ(ring.picture, "effect_ring.png");
    EXPECT_EQ(ring.blend, PartBlend::Add);
    ASSERT_EQ(ring.keys.size(), 2u);
    EXPECT_EQ(ring.keys[0].scale, Vec2(0.2f, 0.2f));
    // An opacity written as 0 has to be kept as a value and not taken for a missing one.
    EXPECT_EQ(ring.keys[0].opacity, 0.0f);
    // The part's picture is not copied into its keys; a key has a picture only where it names one.
    EXPECT_FALSE(ring.keys[0].picture);
    EXPECT_EQ(ring.keys[1].frame, 19);
    // A single number stands for both axes, so 1.3 becomes (1.3, 1.3).
    EXPECT_EQ(ring.keys[1].scale, Vec2(1.3f, 1.3f));
    // Fields the key leaves out stay empty instead of being filled from the key before, so a user
    // of the data can tell "not keyed" from a value.
    EXPECT_FALSE(ring.keys[1].position);
    EXPECT_FALSE(ring.keys[1].rotationDegrees);
    EXPECT_EQ(ring.keys[1].ease, KeyEase::Out);
    EXPECT_EQ(ring.keys[1].picture, "ring2.png");
    // This part gives neither a blend nor an ease, and its picture comes from its first key alone,
    // which is enough for it to be accepted.
    EXPECT_EQ(start.parts[1].blend, PartBlend::Alpha);
    EXPECT_EQ(start.parts[1].keys[0].ease, KeyEase::Linear);
    // An empty list of parts is valid; leaving "parts" out is not, as the table below shows.
    EXPECT_TRUE(r.animations->at("effect_small_end/anime_1").parts.empty());
}

TEST(AnimationReader, ABrokenFileIsRejectedNamingTheFileTheAnimationThePartAndTheKey) {
    struct Case {
        std::string json;
        // Only a piece of the expected error, searched for anywhere in the text, so a case can
        // leave out the file name or the parser's own wording.
        std::string message;
    };
    // Ends inside an open part object: a case adds the list of keys and then closes the part and
    // the list of parts with "}]".
    const std::string ring = R"([{"name": "ring", "picture": "r.png", "keys": )";
    // Parts and keys are counted from 1 in the messages, and a part without a name is called by
    // its number, as in part #1. In the case with frames 5, 5 and 4 the complaint is about key 3,
    // so two keys on the same frame pass the order check. An animation name given twice is an
    // error, where one entry could otherwise silently replace the other.
    const Case cases[] = {
        {"{", "not valid JSON: "},
        {R"({"format": "layout", "version": 1, "animations": {}})", "\"format\" must be \"animation\""},
        {R"({"format": "animation", "version": 1, "animations": {}})",
         "the document: needs \"animations\", an object of at least one named animation"},
        {file(R"({"a": {"fps": 30, "frames": 1, "parts": []}, "a": {"fps": 30, "frames": 1, "parts": []}})"),
         "animation \"a\" is given twice"},
        {file(R"({"fx/anime_1": {"frames": 20, "parts": []}})"),
         "animation \"fx/anime_1\": needs \"fps\" and \"frames\""},
        {file(R"({"fx/anime_1": {"fps": 0, "frames": 20, "parts": []}})"),
         "animation \"fx/anime_1\": \"fps\" must be a number above 0"},
        {file(R"({"fx/anime_1": {"fps": 30, "frames": 0, "parts": []}})"),
         "animation \"fx/anime_1\": \"frames\" must be a whole number from 1"},
        {file(R"({"fx/anime_1": {"fps": 30, "frames": 2}})"), "animation \"fx/anime_1\": needs \"parts\""},
        {withParts(R"([{"picture": "r.png", "keys": [{"frame": 0}]}])"),
         "animation \"fx/anime_1\" part #1: needs \"name\"; give every part a name"},
        {withParts(ring + "[]}]"), "animation \"fx/anime_1\" part \"ring\": needs \"keys\""},
        {withParts(R"([{"name": "ring", "keys": [{"frame": 0}]}])"),
         "part \"ring\": has no picture; give \"picture\" on the part or on its first key"},
        {withParts(ring + R"([{"frame": 20}]}])"),
         "part \"ring\" key 1: \"frame\" must be a whole number from 0 to 19"},
        {withParts(ring + R"([{"position": [1, 2]}]}])"), "part \"ring\" key 1: needs \"frame\""},
        {withParts(ring + R"([{"frame": 5}, {"frame": 5}, {"frame": 4}]}])"),
         "part \"ring\": key 3 is at frame 4, before frame 5; list the keys in ascending frame order"},
        {withParts(ring + R"([{"frame": 0, "opacity": 300}]}])"),
         "part \"ring\" key 1: \"opacity\" must be a number from 0 to 255"},
        {withParts(ring + R"([{"frame": 0, "ease": "bounce"}]}])"),
         "part \"ring\" key 1: \"ease\" is \"bounce\"; use one of linear, in, out, inout, step"},
        {withParts(R"([{"name": "ring", "picture": "r.png", "blend": "multiply", "keys": [{"frame": 0}]}])"),
         "part \"ring\": \"blend\" is \"multiply\"; use one of alpha, add"},
        {withParts(ring + R"([{"frame": 0, "scale": [1]}]}])"),
         "part \"ring\" key 1: \"scale\" must be a number or [sx, sy]"},
        // Numbers the engine would keep as infinity, or the player could not take.
        {withParts(ring + R"([{"frame": 0, "position": [1e300, 0]}]}])"),
         "part \"ring\" key 1: \"position\" must be [x, y], two numbers from -3.4e38 to 3.4e38"},
        {withParts(ring + R"([{"frame": 0, "scale": 1e39}]}])"),
         "part \"ring\" key 1: \"scale\" must be a number or [sx, sy], numbers from -3.4e38 to 3.4e38"},
        {withParts(ring + R"([{"frame": 0}, {"frame": 1, "scale": [1e39, 1]}]}])"),
         "part \"ring\" key 2: \"scale\" must be a number or [sx, sy], numbers from -3.4e38 to 3.4e38"},
        {withParts(ring + R"([{"frame": 0, "rotation": 1e39}]}])"),
         "part \"ring\" key 1: \"rotation\" must be a number from -3.4e38 to 3.4e38"},
        {file(R"({"fx/anime_1": {"fps": 1e9, "frames": 20, "parts": []}})"),
         "animation \"fx/anime_1\": \"fps\" must be a number above 0 and at most 1000 (is 1e+09)"},
    };
    for (const Case& c : cases) {
        AnimationReadResult r = readAnimations(c.json, "effect_small.ssbp");
        // One fault anywhere rejects the whole document; no partly read set is handed out.
        EXPECT_FALSE(r.animations) << c.json;
        // The error must begin with the file's name, and the part that names the place of the
        // fault is checked separately.
        EXPECT_EQ(r.error.rfind("animation effect_small.ssbp: ", 0), 0u) << r.error;
        EXPECT_NE(r.error.find(c.message), std::string::npos)
            << "got: " << r.error << "\nwanted: " << c.message;
    }
}

} // namespace
