/*
 * Splits one RGBA colour into the node's colour and opacity at init, then fills the content box
 * with whatever the draw state carries.
 */
#include "engine/scene/LayerColor.h"

#include "engine/scene/SceneController.h"

namespace engine {

Ref<LayerColor> LayerColor::create(Color4B color) {
    Size s = SceneController::shared().getVisibleSize();
    return create(color, s.width, s.height);
}

Ref<LayerColor> LayerColor::create(Color4B color, float width, float height) {
    return createInitialized<LayerColor>(color, width, height);
}

bool LayerColor::init(Color4B color, float width, float height) {
    if (!Layer::init()) {
        return false;
    }
    // Must follow Layer::init(), which has just set the size to the visible screen.
    setContentSize({width, height});
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(DrawContext& context, const DrawState& state) {
    context.fillRect(state, Rect(0, 0, getContentSize().width, getContentSize().height));
}

} // namespace engine
