#pragma once

#include <string>
#include <string_view>

namespace hanatama {

/// Writes `bytes` beside `path` and renames them over it, so the file is either as it was or whole.
/// The reason when it cannot be done (nothing is left beside it then), else empty.
std::string writeWholeFile(const std::string& path, std::string_view bytes);

} // namespace hanatama
