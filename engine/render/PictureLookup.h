#pragma once

#include "engine/base/Ref.h"
#include "engine/render/SpriteFrame.h"

#include <string>

namespace engine {

/// A picture named the way layouts, animations and widgets name them: a frame of the sprite-frame cache,
/// else a picture file through the search paths (the whole picture as a frame). Null when neither has it;
/// `error`, when given, then tells a name found nowhere from a file that exists but cannot be decoded
/// (with the decoder's reason).
Ref<SpriteFrame> findPicture(const std::string& name, std::string* error = nullptr);

} // namespace engine
