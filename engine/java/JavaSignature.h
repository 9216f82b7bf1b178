#pragma once

#include "engine/java/JavaValue.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The Java types a bridge call can carry.
enum class JavaType { Void, Boolean, Int, Long, String, Object };

/// A JNI method signature such as "(Ljava/lang/String;IJZ)V", reduced to the types the bridge handles.
struct JavaSignature {
    std::vector<JavaType> parameters;
    JavaType result = JavaType::Void;

    /// Null for a malformed signature or one using types the bridge does not carry (byte, char, short,
    /// float, double).
    static std::optional<JavaSignature> parse(std::string_view text);

    /// Empty when the arguments fit the parameters, otherwise the reason they do not.
    std::string mismatch(const std::vector<JavaValue>& arguments) const;
    /// Whether a value may stand for a parameter or a result of this type.
    static bool fits(JavaType type, const JavaValue& value);
};

} // namespace engine
