/*
 * Gives a test that works with picture files a temporary directory, points the engine's search
 * paths at it and empties the shared frame and texture caches before and after the test. A test
 * writes its files with the helpers and then loads them through the engine by bare name. Paths and
 * caches are shared by the whole process, so TearDown puts the saved paths back.
 */
#pragma once

#include "RenderFixture.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

#include <SDL2/SDL_image.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace render_test {

/// A folder of its own on the search paths, with empty picture caches; removed afterwards.
class PictureFolder : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        savedPaths_ = engine::FileUtils::shared().getSearchPaths();
        // The process id keeps test programs running at once apart, and the test name keeps the
        // tests of one run apart.
        dir_ = std::filesystem::temp_directory_path() /
               ("sheets-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_ / "sub");
        engine::FileUtils::shared().setSearchPaths({(dir_ / "sub").string(), dir_.string()});
        engine::SpriteFrameCache::shared().removeSpriteFrames();
        engine::TextureCache::shared().removeAllTextures();
    }
    void TearDown() override {
        engine::SpriteFrameCache::shared().removeSpriteFrames();
        engine::TextureCache::shared().removeAllTextures();
        engine::FileUtils::shared().setSearchPaths(savedPaths_);
        std::filesystem::remove_all(dir_);
        RenderFixture::TearDown();
    }
    void write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }
    void writePng(const std::string& name, const engine::Texture& picture) {
        // A failed ASSERT here leaves only this helper; the calling test runs on.
        ASSERT_EQ(IMG_SavePNG(const_cast<SDL_Surface*>(picture.getSurface()), (dir_ / name).c_str()), 0);
    }
    void writePng(const std::string& name, int w, int h, SDL_Color c) {
        writePng(name, *solidTexture(w, h, c));
    }

    std::filesystem::path dir_;
    std::vector<std::string> savedPaths_;
};

} // namespace render_test
