#pragma once

#include "core/Common.h"
#include "engine/render/SdlHandles.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

#include <cstdio>
#include <string>

namespace creatures_testing {

/// Frames of the real sizes on one blank texture, so creatures can be built without their art: a
/// 200-point player body and enemy kinds, a 30 × 28 nose, the stomach icon. Returns the texture, or
/// null when it could not be made.
inline engine::Ref<engine::Texture> addCreatureStandInPictures() {
    engine::Ref<engine::Texture> texture =
        engine::Texture::createWithSurface(engine::createRgbaSurface(256, 256));
    if (!texture) {
        return nullptr;
    }
    auto frame = [&](const std::string& name, float w, float h) {
        engine::SpriteFrameCache::shared().addSpriteFrame(
            engine::SpriteFrame::create(texture, engine::Rect(0, 0, w, h)), name);
    };
    auto numbered = [&](const char* format, int first, int last) {
        for (int i = first; i <= last; ++i) {
            char name[48];
            std::snprintf(name, sizeof name, format, i);
            frame(name, 200, 200);
        }
    };
    numbered("chara_0_%d.png", 1, 29);
    numbered("chara_move_%d.png", 0, 4);
    numbered("chara_0_dam_%d.png", 1, 9);
    numbered("chara_0_ef_%d.png", 1, 18);
    frame("chara_laugh.png", 200, 200);
    frame("chara_0_nose1.png", 30, 28);
    for (int kind = 1; kind <= Common::enemyAllCount; ++kind) {
        numbered(("enemy_" + std::to_string(kind) + "_%d.png").c_str(), 0, 1);
    }
    engine::TextureCache::shared().addTexture(
        "icon_zp.png", engine::Texture::createWithSurface(engine::createRgbaSurface(40, 40)));
    return texture;
}

} // namespace creatures_testing
