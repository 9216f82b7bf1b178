#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

namespace engine {

/// A layer filled with one colour; the renderer draws its content box.
class LayerColor : public Layer {
public:
    /// Fills the visible screen.
    static Ref<LayerColor> create(Color4B color);
    static Ref<LayerColor> create(Color4B color, float width, float height);
    /// The plain layer's init stays reachable beside this one.
    using Layer::init;
    bool init(Color4B color, float width, float height);

    void draw(DrawContext& context, const DrawState& state) override;

protected:
    LayerColor() = default;
};

} // namespace engine
