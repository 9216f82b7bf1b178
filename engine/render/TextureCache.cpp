#include "engine/render/TextureCache.h"

#include "engine/io/FileUtils.h"

#include <cstdio>

namespace engine {

TextureCache& TextureCache::shared() {
    // Never destroyed: sprites released at exit still hold textures.
    static auto* instance = new TextureCache();
    return *instance;
}

Ref<Texture> TextureCache::addImage(const std::string& name) {
    if (auto it = byName_.find(name); it != byName_.end()) {
        return it->second;
    }
    std::string path = FileUtils::shared().fullPathForFilename(name);
    if (path.empty()) {
        std::fprintf(stderr, "picture %s: not found in the search paths\n", name.c_str());
        return nullptr;
    }
    if (auto it = byPath_.find(path); it != byPath_.end()) {
        byName_[name] = it->second;
        return it->second;
    }
    std::string error;
    Ref<Texture> t = Texture::createWithFile(path, &error);
    if (!t) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return nullptr;
    }
    byPath_[path] = t;
    byName_[name] = t;
    return t;
}

void TextureCache::addTexture(const std::string& name, Ref<Texture> texture) {
    if (texture) {
        byName_[name] = std::move(texture);
    }
}

Ref<Texture> TextureCache::getTextureForKey(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

void TextureCache::removeTextureForKey(const std::string& name) {
    auto it = byName_.find(name);
    if (it == byName_.end()) {
        return;
    }
    Ref<Texture> t = it->second;
    byName_.erase(it);
    std::erase_if(byPath_, [&](const auto& entry) { return entry.second == t; });
}

void TextureCache::removeAllTextures() {
    byName_.clear();
    byPath_.clear();
}

} // namespace engine
