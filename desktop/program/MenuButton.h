#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/LayerColor.h"

#include <string>

namespace hanatama {

/// A button of the desktop's own screens in the style of the game's dialogs, a pink box with a dark
/// rim and white text, added to `parent`; `area` in the parent's points.
engine::Ref<engine::LayerColor> addMenuButton(engine::Node& parent, engine::Rect area,
                                              const std::string& text, float fontSize);

} // namespace hanatama
