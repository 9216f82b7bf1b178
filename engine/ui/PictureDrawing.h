#pragma once

#include "engine/base/Geometry.h"
#include "engine/render/Sprite.h"
#include "engine/scene/DrawContext.h"

#include <string>

namespace engine {

/// A sprite (not in the tree) for a picture named as layouts name them; null when it is missing.
Ref<Sprite> makePictureSprite(const std::string& picture);

/// Draws a picture sprite stretched over a box of the widget's own space.
void drawPictureInBox(Sprite& picture, const Rect& box, DrawContext& context, const DrawState& state);

/// The state dimmed as widgets that are not bright are drawn.
DrawState dimmed(const DrawState& state);

} // namespace engine
