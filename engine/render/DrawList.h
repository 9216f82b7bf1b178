#pragma once

#include "engine/base/Ref.h"
#include "engine/render/CoverageMask.h"
#include "engine/render/Texture.h"

#include <SDL2/SDL_render.h>
#include <vector>

namespace engine {

/// The draws of one frame in order, held until the frame is complete so that a draw whose every
/// pixel ends up under opaque pixels of later draws can be left out before SDL sees it. Pixels are
/// whole, y down, relative to the viewport.
class DrawList {
public:
    enum class Kind : std::uint8_t { Copy, Geometry, Fills };

    struct Command {
        Kind kind = Kind::Copy;
        /// A copy of the picture's own size at whole pixels, not turned and not filtered: each of its
        /// pixels lands on a known output pixel. Only such copies cover what lies below.
        bool exact = false;
        /// Left out: hidden by what is drawn after it.
        bool hidden = false;
        /// A copy at another size than in the last frame.
        bool resizing = false;
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        SDL_ScaleMode scale = SDL_ScaleModeLinear;
        /// The modulation of a copy; the draw colour is in the vertices and fills.
        SDL_Color color{255, 255, 255, 255};
        /// Index into clips(), or -1 for none.
        int clip = -1;
        /// Null for flat geometry and fills.
        Ref<Texture> texture;
        SDL_Rect source{};
        SDL_FRect destination{};
        /// Clockwise degrees about the destination's centre.
        double angle = 0;
        /// Geometry: vertices and indices; fills: fills.
        int first = 0, count = 0, firstIndex = 0, indexCount = 0;
        /// Every pixel the draw may change, inside the clip and the output.
        SDL_Rect bounds{};
    };

    struct Fill {
        SDL_FRect rect;
        SDL_Color color;
    };

    /// Empties the list for an output of that size.
    void begin(int width, int height);
    /// Empties the list, letting go of the pictures it holds.
    void clear();
    /// Off, every draw is kept as it came (for comparisons).
    void setLeavingOutHidden(bool on) { leaveOutHidden_ = on; }
    bool isLeavingOutHidden() const { return leaveOutHidden_; }
    /// Hidden draws are looked for only in a frame whose copies that can hide others add up to this
    /// many times the output's area: below, looking costs more than it saves.
    void setMinimumDepth(double layers) { minimumDepth_ = layers; }

    /// The clip of the draws that follow, relative to the viewport; null for none.
    void setClip(const SDL_Rect* clip);
    /// A copy; `filterFree` when a copy of the picture's own size at whole pixels samples no
    /// neighbouring texel with this scale mode. An exact copy is cut to the part of its source that
    /// shows at all; false when nothing of it shows (nothing is added).
    /// `resizing`: a copy at another size than in the last frame, for the renderer's scaled pictures.
    bool addCopy(Texture& texture, SDL_Rect source, SDL_FRect destination, SDL_Color color,
                 SDL_BlendMode blend, SDL_ScaleMode scale, SDL_RendererFlip flip, double angle,
                 bool filterFree, bool resizing = false);
    /// Triangles of `vertices` by `indices` (into `vertices`); the texture is null for a flat fill.
    void addGeometry(Texture* texture, SDL_BlendMode blend, SDL_ScaleMode scale, const SDL_Vertex* vertices,
                     int vertexCount, const int* indices, int indexCount);
    /// Flat fills drawn as one.
    void addFills(SDL_BlendMode blend, const std::vector<Fill>& fills);

    /// Marks every draw whose shown pixels all lie under opaque pixels of later draws; returns how
    /// many it marked.
    int markHidden();

    const std::vector<Command>& commands() const { return commands_; }
    const std::vector<SDL_Vertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    const std::vector<Fill>& fills() const { return fills_; }
    const std::vector<SDL_Rect>& clips() const { return clips_; }

private:
    /// The box (whole pixels) cut to the current clip and the output.
    SDL_Rect clipped(int x0, int y0, int x1, int y1) const;
    /// The whole pixels a draw within these bounds may touch, cut likewise.
    SDL_Rect around(double minX, double minY, double maxX, double maxY) const;
    bool isHidden(const Command& c) const;
    void cover(const Command& c);

    int width_ = 0, height_ = 0;
    bool leaveOutHidden_ = true;
    // Measured with bench_draw_list_bench: 32-pixel discs on 640 x 480 break even at about five.
    double minimumDepth_ = 4;
    std::int64_t coveringArea_ = 0;
    int clip_ = -1;
    std::vector<Command> commands_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Fill> fills_;
    std::vector<SDL_Rect> clips_;
    CoverageMask mask_;
    /// The last picture region cut to what shows of it: sprites of one picture come in runs.
    Ref<Texture> trimmedTexture_;
    SDL_Rect trimmedFrom_{}, trimmedTo_{};
};

} // namespace engine
