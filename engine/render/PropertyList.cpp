/*
 * Builds a tree of values from property-list XML. Expat calls the Builder for each start tag, end
 * tag and run of text; open elements wait on a stack, and each finished one moves into its parent
 * or becomes the root. Structural mistakes are recorded by the Builder and stop the parser, while
 * malformed XML is reported from Expat's own error code.
 */
#include "engine/render/PropertyList.h"

#include <expat.h>
#include <optional>

namespace engine {

// A linear search in document order: with duplicate keys the first wins. The pointer refers into
// entries, so changing that vector can invalidate it.
const PlistValue* PlistValue::find(std::string_view key) const {
    for (const PlistEntry& e : entries) {
        if (e.key == key) {
            return &e.value;
        }
    }
    return nullptr;
}

namespace {

/// "<name>", appended piece by piece: GCC 12 at -O3 wrongly flags `"<" + std::string(name)` (-Wrestrict).
std::string element(std::string_view name) {
    std::string text(1, '<');
    text += name;
    text += '>';
    return text;
}

struct Builder {
    XML_Parser parser = nullptr;
    // Elements opened but not yet closed, innermost last. pendingKeys grows and shrinks with it,
    // one slot per element, though only dicts use theirs.
    std::vector<PlistValue> stack;
    // Per open dict: the key waiting for its value.
    std::vector<std::optional<std::string>> pendingKeys;
    std::unique_ptr<PlistValue> root;
    bool inKey = false;
    std::string keyText;
    std::string error;

    void fail(const std::string& why) {
        // Keeps the first reason; later failures do not overwrite it.
        if (error.empty()) {
            error = "line " + std::to_string(XML_GetCurrentLineNumber(parser)) + ": " + why;
        }
        XML_StopParser(parser, XML_FALSE);
    }

    // Expat still reports the end of an element whose start failed, and text after it: once the
    // document is rejected, nothing more is built.
    bool failed() const { return !error.empty(); }

    void start(std::string_view name) {
        if (failed() || name == "plist") {
            return;
        }
        if (name == "key") {
            if (stack.empty() || !stack.back().isDict()) {
                return fail("<key> outside a <dict>");
            }
            // Two keys in a row leave the first without a value.
            if (pendingKeys.back()) {
                return fail("<key>" + *pendingKeys.back() + "</key> has no value");
            }
            inKey = true;
            keyText.clear();
            return;
        }
        // The key is set only when its element closes, so a value nested inside a key is rejected
        // here as well.
        if (!stack.empty() && stack.back().isDict() && !pendingKeys.back()) {
            return fail(element(name) + " in a <dict> without a <key> before it");
        }
        PlistValue v;
        v.kind = name;
        stack.push_back(std::move(v));
        pendingKeys.emplace_back();
    }

    void end(std::string_view name) {
        if (failed() || name == "plist") {
            return;
        }
        if (name == "key") {
            inKey = false;
            // An empty key still fills the slot, because the optional then holds an empty string.
            pendingKeys.back() = keyText;
            return;
        }
        // Catches a dict that closes right after a key.
        if (stack.back().isDict() && pendingKeys.back()) {
            return fail("<key>" + *pendingKeys.back() + "</key> has no value");
        }
        PlistValue done = std::move(stack.back());
        stack.pop_back();
        pendingKeys.pop_back();
        if (stack.empty()) {
            // Only the first top-level value is kept.
            if (!root) {
                root = std::make_unique<PlistValue>(std::move(done));
            }
            return;
        }
        PlistValue& parent = stack.back();
        if (parent.isDict()) {
            // For key a followed by integer 3, the integer's end arrives here with a waiting in
            // the dict's slot; the entry is added and the slot emptied for the next key.
            parent.entries.push_back({std::move(*pendingKeys.back()), std::move(done)});
            pendingKeys.back().reset();
        } else if (parent.kind == "array") {
            parent.items.push_back(std::move(done));
        } else {
            // The parent is a scalar, which can hold only text.
            fail(element(done.kind) + " inside " + element(parent.kind) + ", which holds no values");
        }
    }

    void text(std::string_view s) {
        if (failed()) {
            return;
        }
        // Expat may deliver one run of text in several pieces, so it is appended. Text directly
        // inside a dict or array, such as indentation, is dropped.
        if (inKey) {
            keyText += s;
        } else if (!stack.empty() && !stack.back().isDict() && stack.back().kind != "array") {
            stack.back().text += s;
        }
    }
};

} // namespace

std::unique_ptr<PlistValue> parsePropertyList(std::string_view xml, std::string& error) {
    Builder b;
    b.parser = XML_ParserCreate("UTF-8");
    if (!b.parser) {
        error = "out of memory";
        return nullptr;
    }
    // The callbacks get this pointer back, so b must stay in place until parsing ends.
    XML_SetUserData(b.parser, &b);
    XML_SetElementHandler(
        b.parser,
        [](void* data, const XML_Char* name, const XML_Char**) { static_cast<Builder*>(data)->start(name); },
        [](void* data, const XML_Char* name) { static_cast<Builder*>(data)->end(name); });
    XML_SetCharacterDataHandler(b.parser, [](void* data, const XML_Char* s, int len) {
        static_cast<Builder*>(data)->text(std::string_view(s, static_cast<std::size_t>(len)));
    });
    // The whole document is passed at once and marked final, so an unclosed element is an error.
    const bool parsed =
        XML_Parse(b.parser, xml.data(), static_cast<int>(xml.size()), XML_TRUE) == XML_STATUS_OK;
    // A stop requested by the Builder also makes XML_Parse fail; its own message is then more
    // precise and is kept.
    if (!parsed && b.error.empty()) {
        b.error = "line " + std::to_string(XML_GetCurrentLineNumber(b.parser)) + ": " +
                  XML_ErrorString(XML_GetErrorCode(b.parser));
    }
    XML_ParserFree(b.parser);
    if (!b.error.empty()) {
        error = b.error;
        return nullptr;
    }
    if (!b.root) {
        error = "no value in the document";
        return nullptr;
    }
    // root is a member, not a local variable, so it needs the explicit move.
    return std::move(b.root);
}

} // namespace engine
