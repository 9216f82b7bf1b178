#pragma once

#include <SDL2/SDL_rect.h>

namespace engine {

/// Portrait shapes a phone can have, as height / width: from 3:2 up to 19.5:9. A window outside this
/// range shows the game at the nearest one, with black bars.
inline constexpr float kMinPortraitAspect = 1.5f;
inline constexpr float kMaxPortraitAspect = 19.5f / 9.0f;

/// The aspect (height / width) a window of this size plays at.
float portraitAspectFor(int widthPixels, int heightPixels);

/// The largest rectangle of the given aspect (height / width) centred in the output: bars left and
/// right when the output is too wide, above and below when it is too tall.
SDL_Rect fitViewport(int outputWidth, int outputHeight, float aspect);

} // namespace engine
