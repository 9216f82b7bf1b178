/*
 * Supplies interface helpers: an invisible touch-blocking layer, an opacity cascade and two
 * endless animations. The fade loop is handed back for the caller to run, whereas the light pulse
 * starts on the given node and is ended through stopLightEffect().
 */
#include "core/Common.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/SceneController.h"

engine::Ref<engine::Layer> Common::MakeTransparentLayer() {
    engine::Ref<engine::Layer> layer = engine::Layer::create();
    layer->setContentSize({640, 1136});
    layer->setAnchorPoint({0, 0});
    layer->setOpacity(0);
    engine::Ref<engine::EventListenerTouchOneByOne> listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Claiming the touch is what lets the listener swallow it, so listeners behind the layer do
    // not receive it even though nothing is drawn.
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::SceneController::shared().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener,
                                                                                                  layer);
    return layer;
}

void Common::SetCascadeOpacityEnabled(engine::Node* node, bool enabled) {
    node->setCascadeOpacityEnabled(enabled);
    for (const engine::Ref<engine::Node>& child : node->getChildren()) {
        SetCascadeOpacityEnabled(child, enabled);
    }
}

engine::Ref<engine::RepeatForever> Common::fadeInOutAnimation() {
    return engine::RepeatForever::create(
        engine::Sequence::create({engine::FadeIn::create(1.0), engine::FadeTo::create(1.0, 0)}));
}

void Common::runLightEffect(engine::Node* node) {
    node->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::ScaleTo::create(0.3, 1.2f), engine::ScaleTo::create(0.3, 1.0f)})));
}

// Ends every action on the node, not just the pulse. The scale is reset because the pulse may be
// cut anywhere between 1.0 and 1.2.
void Common::stopLightEffect(engine::Node* node) {
    node->stopAllActions();
    node->setScale(1.0f);
}
