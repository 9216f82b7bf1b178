/*
 * Hands out shared pictures by name, decoding a file on the first request and answering later ones
 * from two maps, one keyed by requested name and one by full path. A request tries the name, then
 * the resolved path, and only then loads. Pictures registered at run time sit in the name map
 * alone, so the per-frame release and the byte count, which walk the path map, pass over them.
 */
#include "engine/render/TextureCache.h"

#include "engine/io/FileUtils.h"
#include "engine/io/LoadFailures.h"

namespace engine {

TextureCache& TextureCache::shared() {
    // Never destroyed: sprites released at exit still hold textures.
    static auto* instance = new TextureCache();
    return *instance;
}

namespace {

void report(const std::string& name, const std::string& why, std::string* error) {
    if (error) {
        *error = why;
    } else {
        LoadFailures::report(LoadKind::Picture, name, why);
    }
}

} // namespace

Ref<Texture> TextureCache::addImage(const std::string& name, std::string* error) {
    return add(name, error, false);
}

Ref<Texture> TextureCache::addImageDecodingInBackground(const std::string& name, std::string* error) {
    return add(name, error, true);
}

Ref<Texture> TextureCache::add(const std::string& name, std::string* error, bool inBackground) {
    if (auto it = byName_.find(name); it != byName_.end()) {
        if (drawing_) {
            it->second->prepare();
        }
        return it->second;
    }
    std::string path = FileUtils::shared().fullPathForFilename(name);
    if (path.empty()) {
        report(name, "picture " + name + ": not found in the search paths", error);
        return nullptr;
    }
    // Another name for a loaded file: recording it here lets the next request skip the path
    // search.
    if (auto it = byPath_.find(path); it != byPath_.end()) {
        byName_[name] = it->second;
        if (drawing_) {
            it->second->prepare();
        }
        return it->second;
    }
    std::string why;
    Ref<Texture> t =
        inBackground ? Texture::createDecodingInBackground(path, &why) : Texture::createWithFile(path, &why);
    // Nothing is stored on failure, so the next request tries the file again.
    if (!t) {
        report(name, why, error);
        return nullptr;
    }
    if (!drawing_) {
        t->releasePixels(); // decoded, so a damaged file has failed here as it would when drawn
    }
    byPath_[path] = t;
    byName_[name] = t;
    return t;
}

// Replaces what the name held; a file's picture replaced this way stays in byPath_. Null changes
// nothing.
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
    // This reference keeps the picture alive for the comparison below, even if the name held the
    // last one.
    Ref<Texture> t = it->second;
    byName_.erase(it);
    std::erase_if(byPath_, [&](const auto& entry) { return entry.second == t; });
}

void TextureCache::releaseAfterFrame() {
    // Reloadable pictures are those of files, each once in byPath_ and under every name asked for.
    std::unordered_map<const Texture*, int> cacheHolds;
    for (const auto& [name, texture] : byName_) {
        ++cacheHolds[texture.get()];
    }
    for (const auto& [path, texture] : byPath_) {
        // One hold per name plus one for the path: a file asked for under two names counts 3 when
        // unused, and a sprite holding it makes 4, so it is kept.
        if (texture->referenceCount() == cacheHolds[texture.get()] + 1) {
            texture->releaseResources();
        } else if (!drawing_) {
            texture->releasePixels();
        }
    }
}

std::size_t TextureCache::residentBytes() const {
    std::size_t bytes = 0;
    for (const auto& [path, texture] : byPath_) {
        bytes += texture->residentBytes();
    }
    return bytes;
}

void TextureCache::removeAllTextures() {
    byName_.clear();
    byPath_.clear();
}

} // namespace engine
