/*
 * Parses a layout document into a tree of plain descriptions, checking it on the way and creating
 * no engine nodes. The entry function parses the text, finds the root object and starts a
 * recursive reader that takes a node's name, type, common fields, type-specific fields and
 * children, in that order. Errors at any depth are thrown as format errors labelled with the node,
 * then caught once at the top and returned as a message with the file name. The result therefore
 * holds either a whole tree or an error, never part of a tree.
 */
#include "engine/layout/LayoutReader.h"

#include "engine/io/JsonFields.h"
#include "engine/text/Label.h"

#include <cmath>
#include <limits>
#include <rapidjson/document.h>

namespace engine {

namespace {

/// Deep trees are not layouts; the limit keeps a hostile file from exhausting the stack.
constexpr int kMaxDepth = 64;
// Tags and z orders may use the whole int range; the bounds only turn away numbers that do not
// fit.
constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();

/// Larger type is no text for a screen; the font engine is handed whole pixels.
constexpr double kMaxFontSize = 1000;
/// A wrapping box becomes one texture of this size at most.
constexpr double kMaxTextBox = 4096;

// Shown in error messages only. A new type has to be added here, to kTypes and to the switch in
// readNode, and to the loader's makeNode.
const char* const kTypeList = "node, sprite, image, button, text, scrollview";

std::string describeNode(const std::string& name) {
    return "node \"" + name + "\"";
}

/// `[x, y, width, height]`, finite as floats, with a width and height above 0.
std::optional<Rect> clipRect(const JsonFields& f) {
    const rapidjson::Value* v = f.get("clip");
    if (!v) {
        return std::nullopt;
    }
    // IsNumber has to come first, because GetDouble may be called only on a number. The bound
    // keeps the later cast to float finite.
    const auto ok = [](const rapidjson::Value& n) {
        return n.IsNumber() && std::abs(n.GetDouble()) <= JsonFields::kFloatMax;
    };
    // The tests run from left to right: array, then length, then elements, so no index is used
    // before it is known to exist. [0, 0, 100, 50] passes, while [0, 0, 0, 50] fails on its width.
    if (!v->IsArray() || v->Size() != 4 || !ok((*v)[0]) || !ok((*v)[1]) || !ok((*v)[2]) || !ok((*v)[3]) ||
        !((*v)[2].GetDouble() > 0) || !((*v)[3].GetDouble() > 0)) {
        // The code below relies on fail not returning, since it reads four numbers without
        // checking again.
        f.fail("\"clip\" must be [x, y, width, height], numbers with a width and height above 0");
    }
    return Rect(static_cast<float>((*v)[0].GetDouble()), static_cast<float>((*v)[1].GetDouble()),
                static_cast<float>((*v)[2].GetDouble()), static_cast<float>((*v)[3].GetDouble()));
}

// Reads one node and its subtree. unnamedPlace labels errors until the name is known; depth is 0
// for the root and grows by one per level.
LayoutNodeDescription readNode(const rapidjson::Value& value, const std::string& unnamedPlace, int depth) {
    // Checked before anything is read or any child visited. Depth 64 still passes and 65 throws,
    // so a tree may have 65 levels counting the root.
    if (depth > kMaxDepth) {
        throw JsonFormatError{unnamedPlace + ": nodes are nested more than " + std::to_string(kMaxDepth) +
                              " deep; flatten the tree"};
    }
    LayoutNodeDescription node;
    {
        // The name is read first, under the label of the node's place, because a node without a
        // name can be described only by where it stands. All later errors use the name.
        JsonFields unnamed(value, unnamedPlace);
        node.name = unnamed.requiredString("name", "give every node a name");
    }
    JsonFields f(value, describeNode(node.name));
    // Tested apart from the unknown types below, so that a missing type gets a message of its own.
    if (!f.has("type")) {
        f.fail("needs \"type\"; use one of " + std::string(kTypeList));
    }
    std::string type = f.string("type");
    static const std::pair<const char*, LayoutNodeType> kTypes[] = {
        {"node", LayoutNodeType::Node},   {"sprite", LayoutNodeType::Sprite},
        {"image", LayoutNodeType::Image}, {"button", LayoutNodeType::Button},
        {"text", LayoutNodeType::Text},   {"scrollview", LayoutNodeType::ScrollView}};
    bool known = false;
    // The match is exact and case matters: "Sprite" is an unknown type.
    for (const auto& [typeName, t] : kTypes) {
        if (type == typeName) {
            node.type = t;
            known = true;
        }
    }
    if (!known) {
        throw JsonFormatError{describeNode(node.name) + " has unknown type \"" + type + "\"; use one of " +
                              kTypeList};
    }

    node.position = f.pair("position").value_or(Vec2());
    // Anchor and size stay empty when absent, because their defaults depend on the type and are
    // chosen by the loader.
    node.anchor = f.pair("anchor");
    node.size = f.size("size");
    node.scale = f.scale("scale", {1, 1});
    node.rotationDegrees = static_cast<float>(f.number("rotation", 0));
    node.visible = f.boolean("visible", true);
    // The loader narrows this to eight bits, so the range 0 to 255 must be enforced here.
    node.opacity = f.integer("opacity", 255, 0, 255);
    node.color = f.color("color", Color3B::white());
    node.tag = f.integer("tag", -1, kIntMin, kIntMax);
    node.zOrder = f.integer("zOrder", 0, kIntMin, kIntMax);

    // Only the fields of the node's own type are read. A "clip" on a sprite, for example, never
    // reaches the description, whose field keeps its default.
    switch (node.type) {
    case LayoutNodeType::Sprite:
    case LayoutNodeType::Image:
        node.picture = f.string("picture");
        break;
    case LayoutNodeType::Button:
        // The one picture a layout must name. An image or sprite may go without, and the loader
        // accepts an empty name for it.
        node.normal = f.requiredString("normal", "name the picture the button shows");
        node.pressed = f.string("pressed");
        node.disabled = f.string("disabled");
        node.title = f.string("title");
        node.font = f.string("font");
        node.fontSize = static_cast<float>(f.positiveNumber("fontSize", 24, kMaxFontSize));
        node.titleColor = f.color("titleColor", Color3B::white());
        node.pressZoom = f.boolean("pressZoom", true);
        break;
    case LayoutNodeType::Text:
        node.text = f.string("text");
        node.font = f.string("font");
        node.fontSize = static_cast<float>(f.positiveNumber("fontSize", 24, kMaxFontSize));
        node.hAlign = f.choice(
            "hAlign", LayoutHAlign::Left,
            {{"left", LayoutHAlign::Left}, {"center", LayoutHAlign::Center}, {"right", LayoutHAlign::Right}});
        node.vAlign = f.choice(
            "vAlign", LayoutVAlign::Top,
            {{"top", LayoutVAlign::Top}, {"middle", LayoutVAlign::Middle}, {"bottom", LayoutVAlign::Bottom}});
        // Without dimensions the box is 0 by 0, the value the loader hands to the text as its
        // area.
        node.dimensions = f.size("dimensions", kMaxTextBox).value_or(Size());
        node.outlineColor = f.color("outlineColor", Color3B::black());
        // Limited by the label's own maximum, so the reader follows if that constant changes.
        node.outlineWidth = static_cast<float>(f.number("outlineWidth", 0, 0, Label::kMaxOutlinePoints));
        break;
    case LayoutNodeType::ScrollView:
        node.direction = f.choice("direction", LayoutScrollDirection::Vertical,
                                  {{"horizontal", LayoutScrollDirection::Horizontal},
                                   {"vertical", LayoutScrollDirection::Vertical}});
        node.bounce = f.boolean("bounce", true);
        node.innerSize = f.size("innerSize");
        break;
    case LayoutNodeType::Node:
        node.clip = clipRect(f);
        break;
    }

    if (const rapidjson::Value* children = f.get("children")) {
        if (!children->IsArray()) {
            f.fail("\"children\" must be an array of nodes");
        }
        for (rapidjson::SizeType i = 0; i < children->Size(); ++i) {
            // Counted from 1 for the reader of the message: the first entry is "child 1 of node
            // "menu"". This label is used if the child has no name or lies too deep.
            std::string place = "child " + std::to_string(i + 1) + " of " + describeNode(node.name);
            // Children keep the order of the file, which is also the order in which the loader
            // adds them.
            node.children.push_back(readNode((*children)[i], place, depth + 1));
        }
    }
    return node;
}

} // namespace

LayoutReadResult readLayout(std::string_view json, const std::string& fileName) {
    const std::string prefix = "layout " + fileName + ": ";
    try {
        rapidjson::Document document;
        // The fields and the root pointer refer into document, so it must outlive them. The
        // description copies its strings and stays valid after the document is gone.
        JsonFields top = parseFormatDocument(document, json, "layout", "a layout file");
        const rapidjson::Value* root = top.get("root");
        if (!root) {
            top.fail("needs \"root\"; add the root node object");
        }
        return {readNode(*root, "the root node", 0), {}};
    } catch (const JsonFormatError& e) {
        // Reached from any level of the recursion. The message reads like: layout menu.json: node
        // "ok" has unknown type "label"; and so on.
        return {std::nullopt, prefix + e.message};
    }
}

} // namespace engine
