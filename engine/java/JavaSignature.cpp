/*
 * Turns a JNI signature into parameter and result types and tests values against them. parse eats
 * the text from the front, one takeType call for each type, so what is left in the view is what
 * remains to be read. mismatch then runs fits over the arguments in order and reports the first
 * that fails.
 */
#include "engine/java/JavaSignature.h"

namespace engine {

namespace {

// Reads one field type at the front of text and consumes it.
std::optional<JavaType> takeType(std::string_view& text) {
    if (text.empty()) {
        return std::nullopt;
    }
    char tag = text.front();
    // The tag is gone even when the type is then refused, so a caller cannot retry at the same
    // place; parse gives up instead.
    text.remove_prefix(1);
    switch (tag) {
    case 'Z':
        return JavaType::Boolean;
    case 'I':
        return JavaType::Int;
    case 'J':
        return JavaType::Long;
    case 'L': {
        // For "Ljava/lang/String;" the view now starts at "java", so end is 16; an end of 0 means
        // an empty class name.
        size_t end = text.find(';');
        if (end == std::string_view::npos || end == 0) {
            return std::nullopt;
        }
        std::string_view name = text.substr(0, end);
        text.remove_prefix(end + 1);
        return name == "java/lang/String" ? JavaType::String : JavaType::Object;
    }
    case '[': {
        // Arrays travel as plain objects, whatever their element type.
        std::string_view element = text;
        // "[[I" arrives as "[I"; this strips the remaining bracket and leaves "I" as the element
        // type.
        while (!element.empty() && element.front() == '[') {
            element.remove_prefix(1);
        }
        if (element.empty()) {
            return std::nullopt;
        }
        if (element.front() == 'L') {
            size_t end = element.find(';');
            // The L is still in this view, so an empty class name puts the semicolon at 1 rather
            // than 0.
            if (end == std::string_view::npos || end == 1) {
                return std::nullopt;
            }
            element.remove_prefix(end + 1);
        } else if (std::string_view("ZBCSIJFD").find(element.front()) != std::string_view::npos) {
            // Types refused as plain parameters, such as byte or float, are accepted as elements.
            element.remove_prefix(1);
        } else {
            return std::nullopt;
        }
        text = element;
        return JavaType::Object;
    }
    default:
        return std::nullopt;
    }
}

const char* nameOf(JavaType type) {
    switch (type) {
    case JavaType::Void:
        return "void";
    case JavaType::Boolean:
        return "boolean";
    case JavaType::Int:
        return "int";
    case JavaType::Long:
        return "long";
    case JavaType::String:
        return "String";
    case JavaType::Object:
        return "object";
    }
    return "?";
}

} // namespace

std::optional<JavaSignature> JavaSignature::parse(std::string_view text) {
    if (text.empty() || text.front() != '(') {
        return std::nullopt;
    }
    text.remove_prefix(1);
    JavaSignature signature;
    // "(I[JZ)V" yields Int, Object and Boolean, then stops at the parenthesis.
    while (!text.empty() && text.front() != ')') {
        std::optional<JavaType> type = takeType(text);
        if (!type) {
            return std::nullopt;
        }
        signature.parameters.push_back(*type);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    text.remove_prefix(1);
    // V is recognised here and not in takeType, which keeps void out of the parameters.
    if (text == "V") {
        signature.result = JavaType::Void;
        return signature;
    }
    std::optional<JavaType> result = takeType(text);
    // Leftover text, as in "()II", makes the signature malformed.
    if (!result || !text.empty()) {
        return std::nullopt;
    }
    signature.result = *result;
    return signature;
}

// The held alternative must match exactly, with no widening: an int32 does not fit Long. Null fits
// String and Object but no primitive type.
bool JavaSignature::fits(JavaType type, const JavaValue& value) {
    switch (type) {
    case JavaType::Void:
        return std::holds_alternative<std::monostate>(value);
    case JavaType::Boolean:
        return std::holds_alternative<bool>(value);
    case JavaType::Int:
        return std::holds_alternative<std::int32_t>(value);
    case JavaType::Long:
        return std::holds_alternative<std::int64_t>(value);
    case JavaType::String:
        return std::holds_alternative<std::string>(value) || std::holds_alternative<std::monostate>(value);
    case JavaType::Object:
        return std::holds_alternative<JavaObject>(value) || std::holds_alternative<std::monostate>(value);
    }
    return false;
}

std::string JavaSignature::mismatch(const std::vector<JavaValue>& arguments) const {
    if (arguments.size() != parameters.size()) {
        return "expects " + std::to_string(parameters.size()) + " arguments, got " +
               std::to_string(arguments.size());
    }
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (!fits(parameters[i], arguments[i])) {
            return "argument " + std::to_string(i + 1) + " is not a " + nameOf(parameters[i]);
        }
    }
    return {};
}

} // namespace engine
