#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/LayerColor.h"
#include "engine/text/Label.h"

#include <string>

/// Building blocks of the host's overlays, in design points (origin bottom-left).
namespace overlay_panels {

/// A filled rectangle with a 4-point frame, its bottom-left corner at `origin`.
engine::Ref<engine::LayerColor> makeFramedBox(engine::Rect area, engine::Color4B fill, engine::Color4B frame);
/// Centred, wrapped to `width` when it is above 0, in the system face.
engine::Ref<engine::Label> makeText(const std::string& text, float fontSize, engine::Color4B color,
                                    float width = 0);
/// Whether a design point lies on a node (its content box in world space).
bool contains(const engine::Node* node, engine::Vec2 point);

} // namespace overlay_panels
