#pragma once

#include "engine/java/JavaObject.h"

#include <cstdint>
#include <string>
#include <variant>

namespace engine {

/// An argument or a result of a Java call. std::monostate stands for no value: a void result, or null
/// for a string or object. Strings are UTF-8 on this side and UTF-16 on the Java side.
using JavaValue = std::variant<std::monostate, bool, std::int32_t, std::int64_t, std::string, JavaObject>;

} // namespace engine
