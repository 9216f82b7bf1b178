/*
 * Builds the framed boxes and labels that overlays are made of and tests whether a point hits a
 * node.
 */
#include "desktop/host/OverlayPanels.h"

namespace overlay_panels {

engine::Ref<engine::LayerColor> makeFramedBox(engine::Rect area, engine::Color4B fill,
                                              engine::Color4B frame) {
    constexpr float kFrame = 4;
    engine::Ref<engine::LayerColor> outer =
        engine::LayerColor::create(frame, area.size.width, area.size.height);
    outer->setPosition(area.origin);
    // The fill covers all but a 4-point rim of the frame colour: a 100 by 50 box gets a 92 by 42
    // fill at (4, 4).
    engine::Ref<engine::LayerColor> inner =
        engine::LayerColor::create(fill, area.size.width - 2 * kFrame, area.size.height - 2 * kFrame);
    inner->setPosition(kFrame, kFrame);
    outer->addChild(inner);
    return outer;
}

engine::Ref<engine::Label> makeText(const std::string& text, float fontSize, engine::Color4B color,
                                    float width) {
    engine::Ref<engine::Label> label = engine::Label::createWithSystemFont(
        text, "sans", fontSize, {width, 0}, engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    label->setTextColor(color);
    return label;
}

bool contains(const engine::Node* node, engine::Vec2 point) {
    if (!node || !node->isVisible()) {
        return false;
    }
    // Testing in the node's own space makes its position and scale, and those of its parents,
    // count; points on the edge are inside.
    engine::Vec2 local = node->convertToNodeSpace(point);
    engine::Size size = node->getContentSize();
    return local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height;
}

} // namespace overlay_panels
