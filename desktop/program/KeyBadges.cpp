/*
 * Puts the digit of its attack key on each of three buttons of the running main scene. The badge
 * doubles as its own marker: it is a child with a known name, so repeated calls leave one per
 * button, and a button without a badge gets one on the next call.
 */
#include "KeyBadges.h"

#include "SceneLookup.h"
#include "core/Common.h"
#include "engine/scene/LayerColor.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "play/MainGameScene.h"

namespace hanatama {

namespace {

constexpr float kSide = 34;

void badge(engine::Button* button, const char* key) {
    if (!button || button->getChildByName(KeyBadges::kName)) {
        return;
    }
    engine::Ref<engine::LayerColor> plate = engine::LayerColor::create({40, 28, 52, 230}, kSide, kSide);
    plate->setName(KeyBadges::kName);
    // At the top-right corner, over the rim, so the picture itself stays in view.
    const engine::Size size = button->getContentSize();
    // On a button 100 wide the plate runs from 70 to 104, 4 past the edge.
    plate->setPosition(size.width - kSide + 4, size.height - kSide + 4);
    engine::Ref<engine::Label> digit = engine::Label::createWithTTF(key, Common::standardBoldFontName, 24);
    digit->setTextColor({255, 255, 255, 255});
    digit->setPosition(kSide / 2, kSide / 2);
    plate->addChild(digit);
    button->addChild(plate);
}

} // namespace

void KeyBadges::attach() {
    MainGameScene* main = SceneLookup::mainGameScene();
    if (!main) {
        return;
    }
    badge(main->getNoseButton(), "1");
    badge(main->getSmallLightButton(), "2");
    badge(main->getStopTimeButton(), "3");
}

} // namespace hanatama
