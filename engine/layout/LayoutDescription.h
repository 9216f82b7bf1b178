#pragma once

#include "engine/base/Geometry.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class LayoutNodeType { Node, Sprite, Image, Button, Text, ScrollView };

enum class LayoutHAlign { Left, Center, Right };
enum class LayoutVAlign { Top, Middle, Bottom };
enum class LayoutScrollDirection { Horizontal, Vertical };

/// One node of a layout file as read, before any engine node exists (see docs/formats.md).
struct LayoutNodeDescription {
    std::string name;
    LayoutNodeType type = LayoutNodeType::Node;
    Vec2 position;
    /// Absent: the type's default.
    std::optional<Vec2> anchor;
    /// Absent: the picture's size, or nothing.
    std::optional<Size> size;
    Vec2 scale{1, 1};
    float rotationDegrees = 0;
    bool visible = true;
    int opacity = 255;
    Color3B color;
    int tag = -1;
    int zOrder = 0;

    /// Plain nodes: descendants are drawn only inside this rectangle of the node's space.
    std::optional<Rect> clip;

    /// Sprites and images.
    std::string picture;
    /// Buttons.
    std::string normal, pressed, disabled;
    std::string title;
    Color3B titleColor;
    bool pressZoom = true;
    /// Texts and button titles.
    std::string text;
    std::string font;
    float fontSize = 24;
    LayoutHAlign hAlign = LayoutHAlign::Left;
    LayoutVAlign vAlign = LayoutVAlign::Top;
    Size dimensions;
    /// Texts: a rim of this width (points; 0: none) round the glyphs.
    Color3B outlineColor;
    float outlineWidth = 0;
    /// Scroll views.
    LayoutScrollDirection direction = LayoutScrollDirection::Vertical;
    bool bounce = true;
    std::optional<Size> innerSize;

    std::vector<LayoutNodeDescription> children;
};

} // namespace engine
