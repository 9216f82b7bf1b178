#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/PolygonClip.h"
#include "engine/render/ScaledPictureCache.h"
#include "engine/render/SdlHandles.h"
#include "engine/render/StretchedCopies.h"
#include "engine/render/Texture.h"
#include "engine/scene/DrawContext.h"
#include "engine/scene/FrameRenderer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;

/// Counts of the last frame, for tests and benchmarks.
struct RenderStats {
    /// Quads and fills handed to SDL.
    int drawn = 0;
    /// Skipped: wholly outside the screen (or the clip), or fully transparent.
    int culled = 0;
    /// Drawn after cutting them to the screen because they reach far beyond it.
    int clipped = 0;
    /// Left out: every pixel they would change lies under opaque pixels drawn after them.
    int hidden = 0;
    /// Copies at another size stretched here, only the part that shows (the software renderer).
    int stretched = 0;
    /// Textured triangle lists drawn here rather than by SDL (the software renderer).
    int triangles = 0;
};

/// Draws the scene tree with an SDL renderer (window or software surface: the drawing code is the
/// same). It walks the tree in drawing order (children below z 0, the node, the other children),
/// accumulates transforms, opacity and colour, and maps design points to the output's pixels: the
/// design width fills the viewport's width, y up. The frame's draws are held in a list and handed to
/// SDL at its end, without those that later opaque pixels hide.
class Renderer : public FrameRenderer, public DrawContext {
public:
    /// Draws with an SDL renderer it does not own. Destroy this before the SDL renderer.
    explicit Renderer(SDL_Renderer* sdl);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Where the design picture goes in the output, pixels; outside it stays black (letterbox bars).
    /// By default the whole output.
    void setViewport(const SDL_Rect& pixels);
    SDL_Rect getViewport() const { return viewport_; }

    /// Clears, draws the scenes in order, saves a requested screenshot, then presents.
    void renderFrame(const std::vector<SceneLayerToDraw>& scenes) override;
    /// Draws one tree into the frame being built (between `beginFrame` and `endFrame`).
    void drawTree(Node* root, float opacity = 1);
    void beginFrame();
    void endFrame();

    /// Presenting is off for offscreen targets, where it does nothing useful.
    void setPresentEnabled(bool on) { present_ = on; }
    /// Set when presenting waits for the display's refresh (a vsynced window).
    void setWaitsForDisplay(bool on) { waitsForDisplay_ = on; }
    bool waitsForDisplay() const override { return waitsForDisplay_; }
    /// Off, every draw goes to SDL as it came, hidden or not (for comparisons); on by default.
    void setLeavingOutHidden(bool on) { list_.setLeavingOutHidden(on); }
    /// On (the default), the software renderer's scaled copies and textured triangles are drawn here, with
    /// the pixels SDL would give them; off, SDL draws them (for comparisons).
    void setDrawingForSdl(bool on) { drawingForSdl_ = on; }
    /// How deep the opaque copies of a frame must lie, in screens, before hidden draws are looked for.
    void setMinimumDepthForHiddenDraws(double layers) { list_.setMinimumDepth(layers); }

    // DrawContext
    void fillRect(const DrawState& state, const Rect& localRect) override;
    void drawQuad(const DrawState& state, const TexturedQuad& quad) override;

    /// The viewport's pixels as they are now (RGBA), or with `wholeOutput` the whole output with the
    /// letterbox bars; null when SDL cannot read them.
    SurfacePtr readPixels(bool wholeOutput = false);
    /// Writes the pixels as they are now to a PNG; false with a message on stderr on failure.
    bool saveScreenshot(const std::string& pngPath, bool wholeOutput = false);
    /// Saves the next frame to a PNG before it is presented (a window's pixels are gone after that).
    void requestScreenshot(std::string pngPath, bool wholeOutput = false) {
        pendingScreenshot_ = std::move(pngPath);
        screenshotWholeOutput_ = wholeOutput;
    }
    /// The path of the last requested screenshot that was written; empty before the first.
    const std::string& getLastSavedScreenshot() const { return lastSavedScreenshot_; }

    const RenderStats& getLastFrameStats() const { return lastStats_; }
    /// Pictures kept scaled, for a software renderer; null for the others, which scale as they draw.
    const ScaledPictureCache* getScaledPictures() const { return scaledPictures_.get(); }
    SDL_Renderer* getSdlRenderer() const { return sdl_; }

protected:
    /// Drops the SDL textures made for this renderer (SDL frees them with the renderer).
    void releaseDeviceTextures();
    /// The surface a software renderer without a window draws into.
    void setOutputSurface(SDL_Surface* surface) { outputSurface_ = surface; }

private:
    struct Clip {
        double minX, minY, maxX, maxY;
    };

    struct Tint {
        float r, g, b;
    };

    void visit(Node* node, const AffineTransform& parentToWorld, float cascadedOpacity, Tint cascadedColor);
    /// `source`: the picture drawn, null for a flat fill.
    void emitPolygon(const TexturedQuad* source, const std::vector<ClipVertex>& corners, SDL_Color color);
    /// `uv`: texture coordinates of the local corners bottom-left, bottom-right, top-right, top-left.
    /// `source`: the picture drawn (with `device`, its SDL texture), null for a flat fill. `cutToView`: cut
    /// to the clip even where SDL could draw it whole.
    void emitQuad(Texture::DeviceTexture* device, const DrawState& state, const Rect& local,
                  const double uv[4][2], SDL_Color color, const TexturedQuad* source = nullptr,
                  bool cutToView = false);
    bool emitRectCopy(const TexturedQuad& source, const std::vector<ClipVertex>& corners, SDL_Color color,
                      bool cut);
    /// False when the quad needs the general path; `cutToView` then when that should cut it to the clip.
    bool drawUprightCopy(Texture::DeviceTexture& device, const DrawState& state, const TexturedQuad& quad,
                         SDL_Color color, bool& cutToView);
    /// For the software renderer: a copy at another size whose size differs from the last frame's.
    bool isResizing(const Texture::DeviceTexture& device, const SDL_Rect& source,
                    const SDL_FRect& destination);
    /// A copy at another size from a picture kept scaled, or from a halved one while it zooms
    /// (`resizing`); false when there is none (yet).
    bool copyScaled(Texture::DeviceTexture& device, const SDL_Rect& source, const SDL_FRect& destination,
                    SDL_Color color, SDL_BlendMode blend, bool resizing);
    /// Hands the frame's list to SDL, leaving out what is hidden.
    void drawList();
    /// A command's textured triangles drawn straight into the software renderer's surface; false when
    /// SDL has to draw them.
    bool drawTriangles(Texture::DeviceTexture& device, const DrawList::Command& command);
    /// What the software renderer draws into; null when it cannot be written here.
    SDL_Surface* softwareOutput() const;
    /// SDL's description of a pixel format, made once.
    const SDL_PixelFormat* pixelFormatOf(Uint32 format);
    /// Every copy of a picture's region goes to SDL here.
    void copy(Texture::DeviceTexture& device, const SDL_Rect& source, const SDL_FRect& destination,
              SDL_Color color, SDL_BlendMode blend, SDL_ScaleMode scale, SDL_RendererFlip flip, double angle,
              bool resizing = false);
    /// An opaque picture zooming, from its copy in the output's format, cut to the viewport.
    void copyZooming(ScaledPictureCache::Scaled& zoom, const SDL_FRect& destination);
    /// Sets what differs from the state last set on the texture.
    void setTextureState(Texture::DeviceTexture& device, SDL_Color modulation, SDL_BlendMode blend,
                         SDL_ScaleMode scale);
    /// The output's clip for the list's clip rectangle `clip` (viewport pixels; null: none), as the
    /// software renderer sets it: the viewport cut by the rectangle, within the output.
    SDL_Rect outputClip(const SDL_Rect* clip) const;
    void pushClip(const Clip& clip);
    void popClip();
    void applyClip();

    SDL_Renderer* sdl_;
    std::uint64_t serial_;
    SDL_Rect viewport_{0, 0, 0, 0};
    double pixelsPerPoint_ = 1;
    double viewportHeightPoints_ = 0;
    float sceneOpacity_ = 1;
    bool present_ = true;
    std::vector<Clip> clips_;
    std::string pendingScreenshot_;
    bool screenshotWholeOutput_ = false;
    std::string lastSavedScreenshot_;
    RenderStats stats_;
    RenderStats lastStats_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    DrawList list_;
    std::vector<DrawList::Fill> fills_;
    bool waitsForDisplay_ = false;
    bool nearestForExactCopies_ = false;
    std::unique_ptr<ScaledPictureCache> scaledPictures_;
    std::unique_ptr<StretchedCopies> stretchedCopies_;
    bool drawingForSdl_ = true;
    SDL_Surface* outputSurface_ = nullptr;
    std::vector<SDL_PixelFormat*> pixelFormats_;
    /// The output's size in pixels, as the frame began.
    int outputWidth_ = 0, outputHeight_ = 0;
    /// While the list is drawn: the output's clip, and the surface triangles are drawn into (or null).
    SDL_Rect outputClip_{0, 0, 0, 0};
    SDL_Surface* listOutput_ = nullptr;
};

} // namespace engine
