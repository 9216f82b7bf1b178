#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/DrawContext.h"

namespace engine {

class Texture;

enum class BlendMode {
    /// Ordinary transparency.
    Alpha,
    /// Adds the picture's colour onto what is behind (glows, light effects).
    Add,
};

/// A picture (or part of one) drawn into a rectangle of a node's own space.
struct TexturedQuad {
    Texture* texture = nullptr;
    /// In texture pixels, origin top-left; the size as shown. A rotated source lies in the texture
    /// turned 90 degrees clockwise, occupying height x width pixels.
    Rect sourcePixels;
    bool sourceRotated = false;
    /// Where it lands, in the node's space (points, y up).
    Rect localRect;
    /// Mirrors the picture inside `localRect`.
    bool flipX = false;
    bool flipY = false;
    BlendMode blend = BlendMode::Alpha;
};

/// The drawing surface the renderer hands to nodes: flat fills plus textured quads, both tinted by the
/// state's displayed colour and opacity.
class RenderContext : public DrawContext {
public:
    virtual void drawQuad(const DrawState& state, const TexturedQuad& quad) = 0;
};

} // namespace engine
