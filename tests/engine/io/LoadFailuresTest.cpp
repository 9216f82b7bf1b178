/*
 * Makes loads of pictures, layouts, sheets, sprite frames, animations and sounds fail, and checks
 * what LoadFailures passes to its listener. SetUp points the shared FileUtils at a temporary res
 * folder and installs a listener that appends to heard; the tests then load missing or broken
 * files and inspect heard. The asset root, search paths and listener outlive a single test, so
 * TearDown clears them before the base fixture goes down.
 */
#include "engine/io/LoadFailures.h"

#include "engine/anim/AnimationRegistry.h"
#include "engine/audio/AudioEngine.h"
#include "engine/io/FileUtils.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

#include <fstream>
#include <functional>
#include <vector>

using namespace engine;

namespace {

/// An asset tree of one folder, and a listener that keeps what it hears.
class LoadFailuresTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        FileUtils::shared().setAssetRoot(tree.path().string());
        FileUtils::shared().setSearchPaths({"res"});
        std::filesystem::create_directories(tree.path() / "res");
        LoadFailures::setListener([this](const LoadFailure& f) { heard.push_back(f); });
    }
    void TearDown() override {
        // The listener captures this, so it has to be dropped before the fixture object is
        // destroyed.
        LoadFailures::setListener({});
        FileUtils::shared().setSearchPaths({});
        FileUtils::shared().setAssetRoot("");
        EngineFixture::TearDown();
    }
    void write(const std::string& name, const std::string& text) {
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before a load reads it.
        std::ofstream(tree.path() / "res" / name, std::ios::binary) << text;
    }

    testing_support::TempDir tree;
    std::vector<LoadFailure> heard;
};

TEST_F(LoadFailuresTest, EachFailedLoadIsToldOnceWithItsKindAndName) {
    // The layout itself can be read, but its picture does not exist. One report of kind Layout
    // naming holey.csb is expected, with none for nowhere.png.
    write("holey.csb", R"({"format": "layout", "version": 1,
                           "root": {"name": "root", "type": "sprite", "picture": "nowhere.png"}})");
    write("broken.ssbp", "{");
    struct Case {
        LoadKind kind;
        std::string file;
        std::function<void()> load;
    };
    const Case cases[] = {
        {LoadKind::Picture, "gone.png", [] { (void)TextureCache::shared().addImage("gone.png"); }},
        {LoadKind::Layout, "gone.csb", [] { (void)LayoutLoader::load("gone.csb"); }},
        {LoadKind::Layout, "holey.csb", [] { (void)LayoutLoader::load("holey.csb"); }},
        {LoadKind::Sheet, "gone.plist",
         [] { (void)SpriteFrameCache::shared().addSpriteFramesWithFile("gone.plist"); }},
        {LoadKind::SpriteFrame, "gone_0.png", [] { (void)Sprite::create()->setSpriteFrame("gone_0.png"); }},
        {LoadKind::Animation, "gone.ssbp", [] { (void)AnimationRegistry::shared().addFile("gone.ssbp"); }},
        {LoadKind::Animation, "broken.ssbp",
         [] { (void)AnimationRegistry::shared().addFile("broken.ssbp"); }},
        {LoadKind::Sound, "gone.mp3", [] { (void)AudioEngine::shared().play("gone.mp3"); }},
    };
    for (const Case& c : cases) {
        heard.clear();
        c.load();
        c.load();
        // Two identical failing loads must leave one entry, not two. The assertion also guards the
        // heard[0] reads below.
        ASSERT_EQ(heard.size(), 1u) << c.file;
        EXPECT_EQ(heard[0].kind, c.kind) << c.file;
        EXPECT_EQ(heard[0].file, c.file);
        EXPECT_NE(heard[0].message.find(c.file), std::string::npos) << heard[0].message;
    }
    AudioEngine::shared().end();
}

TEST_F(LoadFailuresTest, ALoadWhoseCallerTakesTheErrorBackIsNotTold) {
    // Passing an error string is what keeps the listener silent. Both calls share it, so the
    // search below sees what it holds after the second.
    std::string error;
    EXPECT_FALSE(LayoutLoader::load("gone.csb", &error));
    EXPECT_FALSE(TextureCache::shared().addImage("gone.png", &error));
    EXPECT_NE(error.find("gone.png"), std::string::npos);
    EXPECT_TRUE(heard.empty());
}

} // namespace
