/*
 * Builds a framed box with a centred label and adds it to the parent. The label is placed in the
 * box's own points, so a 76 by 76 area puts it at 38, 38.
 */
#include "MenuButton.h"

#include "desktop/host/OverlayPanels.h"

namespace hanatama {

engine::Ref<engine::LayerColor> addMenuButton(engine::Node& parent, engine::Rect area,
                                              const std::string& text, float fontSize) {
    engine::Ref<engine::LayerColor> box =
        overlay_panels::makeFramedBox(area, {255, 130, 170, 255}, {45, 30, 55, 255});
    engine::Ref<engine::Label> label = overlay_panels::makeText(text, fontSize, {255, 255, 255, 255});
    label->setPosition(area.size.width / 2, area.size.height / 2);
    box->addChild(label);
    parent.addChild(box);
    return box;
}

} // namespace hanatama
