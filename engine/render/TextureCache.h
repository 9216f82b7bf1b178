#pragma once

#include "engine/base/Ref.h"
#include "engine/render/Texture.h"

#include <string>
#include <unordered_map>

namespace engine {

/// Pictures by name, loaded once through the search paths and kept until removed. A picture no one
/// else holds keeps no pixels (releaseAfterFrame) and loads them again when it is next asked for.
class TextureCache {
public:
    static TextureCache& shared();

    /// The picture of a file found through the search paths (an absolute path is taken as it is),
    /// loaded on first use; null when no search path has it or it cannot be decoded. Why goes to
    /// `error` when given, else to LoadFailures.
    Ref<Texture> addImage(const std::string& name, std::string* error = nullptr);
    /// The same for a large picture not needed at once (a sheet): a PNG decodes on a worker thread
    /// (Texture::createDecodingInBackground).
    Ref<Texture> addImageDecodingInBackground(const std::string& name, std::string* error = nullptr);
    /// Registers a picture made at run time under a name; `addImage(name)` then returns it.
    void addTexture(const std::string& name, Ref<Texture> texture);
    /// The cached picture of a name, without loading.
    Ref<Texture> getTextureForKey(const std::string& name) const;
    void removeTextureForKey(const std::string& name);
    void removeAllTextures();
    /// Whether a renderer draws the frames (SceneController says so). While none does (a headless run
    /// between its pictures), nothing uploads pictures, so those of files keep no decoded pixels: a new
    /// one lets them go once decoded, and whatever reads them later decodes the file again.
    void setDrawing(bool drawing) { drawing_ = drawing; }
    /// Frees the pixels of every reloadable picture that only the cache holds, so a screen or world no
    /// longer shown costs no memory, and while no renderer draws, those of every picture of a file.
    /// SceneController calls it after each frame.
    void releaseAfterFrame();
    /// Bytes of pixels the pictures of files hold now.
    std::size_t residentBytes() const;

private:
    Ref<Texture> add(const std::string& name, std::string* error, bool inBackground);

    // Keyed by the name asked for and by the full path, so two names of one file share a picture.
    std::unordered_map<std::string, Ref<Texture>> byName_;
    std::unordered_map<std::string, Ref<Texture>> byPath_;
    bool drawing_ = true;
};

} // namespace engine
