/*
 * Builds the login bonus dialog: a frame sprite with a message and one button, laid over the
 * scene. The bonus goes into Common::BreakBlockCount before anything is shown, and a finished tap
 * then opens the game over layer while the frame fades out and removes itself. loginBonusFrame
 * points at the frame from its creation until that tap.
 */
#include "core/Common.h"
#include "core/GameManager.h"
#include "core/UDManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/Sequence.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "play/MainGameScene.h"
#include "sound/SoundManager.h"

void MainGameScene::createLoginBonusDialog() {
    // Replaces the count instead of adding to it. With a saved score of 200 and a ratio of 0.5 the
    // count becomes 100.
    Common::BreakBlockCount =
        UDManager::getSavedDouble(UDManager::LastPlayedPointKey) * Common::dailyBounusRatio;

    engine::Ref<engine::Sprite> frame = engine::Sprite::create("bonus_frame.png");
    // A null result is swapped for a sprite without a picture, so the message and button still
    // have a parent to hang on.
    if (!frame) {
        frame = engine::Sprite::create();
    }
    frame->setPosition(320, 568);
    addChild(frame, LoginBonusZ);
    loginBonusFrame = frame.get();
    const engine::Size frameSize = frame->getContentSize();

    engine::Ref<engine::Label> message =
        engine::Label::createWithTTF("ログインボーナスが\n届いています", Common::standardFontName, 30, {},
                                     engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    message->setPosition(frameSize.width * 0.5f, frameSize.height * 0.5f + 40);
    message->setTextColor({255, 255, 255, 255});
    // White alone is lost on the frame's cream face.
    message->setOutline({150, 70, 40, 255}, 3);
    frame->addChild(message);

    engine::Ref<engine::Button> button = engine::Button::create("bonus_normal.png");
    if (!button) {
        button = engine::Button::create();
    }
    button->setPosition(frameSize.width * 0.5f, 85);
    button->setTouchEnabled(true);
    Common::runLightEffect(button);
    const engine::Size buttonSize = button->getContentSize();
    engine::Ref<engine::Label> caption =
        engine::Label::createWithTTF("受け取る", Common::standardFontName, 30);
    caption->setPosition(buttonSize.width * 0.5f, buttonSize.height * 0.5f - 15);
    caption->setTextColor({255, 255, 255, 255});
    button->addChild(caption);
    // The listener captures raw pointers because the button owns it: a Ref to the button in there
    // would be a cycle that keeps it alive.
    engine::Button* raw = button.get();
    engine::Sprite* bonusFrame = frame.get();
    button->addTouchEventListener([this, raw, bonusFrame](engine::Widget*, engine::TouchEventType type) {
        if (type == engine::TouchEventType::Began) {
            SoundManager::getInstance()->PlaySE(SoundManager::ButtonTapSE, SEType::Normal, true);
            return;
        }
        if (type != engine::TouchEventType::Ended) {
            return;
        }
        // The first tap takes the bonus; a second during the fade would bank it twice.
        raw->setTouchEnabled(false);
        Common::stopLightEffect(raw);
        GameManager::getInstance()->fromGame = false;
        showGameOverLayer();
        // Cleared before the fade starts, so the member never names a frame that has already
        // removed itself.
        loginBonusFrame = nullptr;
        bonusFrame->runAction(
            engine::Sequence::create({engine::FadeTo::create(0.5, 0), engine::RemoveSelf::create()}));
    });
    frame->addChild(button);
    Common::SetCascadeOpacityEnabled(frame, true);
}
