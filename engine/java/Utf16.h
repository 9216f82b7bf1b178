#pragma once

#include <string>
#include <string_view>

namespace engine {

/// Java strings are UTF-16. JNI's own "UTF" functions use modified UTF-8, which garbles characters
/// outside the basic plane (emoji) and NUL, so the bridge converts itself. Malformed input becomes
/// U+FFFD rather than being dropped.
std::u16string utf8ToUtf16(std::string_view utf8);
std::string utf16ToUtf8(std::u16string_view utf16);

} // namespace engine
