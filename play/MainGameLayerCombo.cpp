/*
 * Runs the combo display and its bonus, the penalty shake and the label for short time. A combo
 * takes comboState from 1 (counting) to 2 (bonus text running), and the end of the last running
 * text takes it back to 0. The bonus waits in pendingComboScore until a text has ended; if the
 * time is up by then, the end of the last text also ends the game.
 */
#include "core/Common.h"
#include "core/GameManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/scene/SceneController.h"
#include "engine/text/Label.h"
#include "play/DrawingOptions.h"
#include "play/MainGameLayer.h"
#include "sound/SoundManager.h"

#include <string>

void MainGameLayer::updateComboCount() {
    GameManager* gm = GameManager::getInstance();
    comboState = 1;
    comboNode->setVisible(gm->comboCount > 1);
    comboNumberLabel->setString(std::to_string(gm->comboCount));
    // A pop left over from the previous count would compete for the scale with the new one, so it
    // is stopped and the label starts again from 2.
    comboNumberLabel->stopAllActions();
    comboNumberLabel->setScale(2.0f);
    comboNumberLabel->runAction(engine::ScaleTo::create(0.2, 1.0f));
    comboFrames = 0;
}

bool MainGameLayer::stopComboCount() {
    GameManager* gm = GameManager::getInstance();
    comboNode->setVisible(false);
    // A count of 0 or 1 earns nothing: it is cleared, and false tells the caller that no bonus
    // text was started.
    if (gm->comboCount < 2) {
        gm->resetComboCount();
        comboFrames = 0;
        return false;
    }
    comboState = 2;
    // Taken before resetComboCount() below, while the manager still holds the combo.
    const double bonus = gm->calculateGetComboScore();
    // A second combo may end while the first one's text still runs: both bonuses are banked.
    pendingComboScore += bonus;
    runningBonusTexts += 1;

    // Appended, not `"+" + text`: GCC 12 at -O3 wrongly flags that (-Wrestrict).
    std::string bonusText = "+";
    bonusText += Common::digitOmission(bonus, false);
    engine::Ref<engine::Label> text =
        engine::Label::createWithTTF(bonusText, Common::standardBoldFontName, 35, {},
                                     engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    text->setTextColor({255, 255, 0, 255});
    text->setAnchorPoint({0.5f, 0.5f});
    text->setName(ComboBonusName);
    const bool shortScreen = engine::SceneController::shared().getVisibleSize().height < 1136;
    // Offsets from the top of the game area: on a short screen the text rises from -5 to +15, on a
    // taller one it sinks from +65 to +45.
    const float dy = shortScreen ? -5 : 65;
    const float travel = shortScreen ? 20 : -20;
    text->setPosition(180, Common::gameScreenHeight + dy);
    text->setOpacity(0);
    addChild(text, 11);
    text->runAction(engine::Sequence::create(
        {engine::FadeIn::create(0.2),
         engine::Spawn::create({engine::MoveBy::create(0.3, {0, travel}), engine::FadeOut::create(0.3)}),
         engine::CallFunc::create([this] { finishComboBonus(); }), engine::RemoveSelf::create()}));

    gm->resetComboCount();
    comboFrames = 0;
    return true;
}

// Banks all that is pending, not just the bonus of the text that ended. With 100 and 50 pending,
// the first text to end adds 150 and the second adds 0, but it is the second that brings
// runningBonusTexts to 0.
void MainGameLayer::finishComboBonus() {
    Common::BreakBlockCount += pendingComboScore;
    pendingComboScore = 0;
    runningBonusTexts -= 1;
    // State 1 here means that a new combo began while the text ran; that state has to survive.
    if (comboState == 2 && runningBonusTexts == 0) {
        comboState = 0;
    }
    if (GameManager::getInstance()->remainingTime <= 0 && runningBonusTexts == 0) {
        if (updateScoreCallback) {
            updateScoreCallback();
        }
        gameover();
    }
}

void MainGameLayer::imposePenalty() {
    GameManager* gm = GameManager::getInstance();
    if (gm->playerInvincible) {
        return;
    }
    SoundManager::getInstance()->PlaySE(SoundManager::FallBallSE, SEType::Normal, true);
    // A shake started during another would take a displaced position as its origin and leave the
    // layer off its place. The sound above still plays for each penalty.
    if (penaltyShaking) {
        return;
    }
    penaltyShaking = true;
    const engine::Vec2 p = getPosition();
    shakeOrigin = p;
    // One pass takes 0.08 s and ends exactly at p, so the two passes last 0.16 s and leave no
    // offset.
    engine::Ref<engine::Sequence> shake = engine::Sequence::create(
        {engine::MoveTo::create(0.02, {p.x, p.y + 20}), engine::MoveTo::create(0.02, {p.x, p.y + 6}),
         engine::MoveTo::create(0.02, {p.x, p.y + 12}), engine::MoveTo::create(0.02, p)});
    runAction(engine::Sequence::create(
        {engine::Repeat::create(shake, 2), engine::CallFunc::create([this] { penaltyShaking = false; })}));
}

engine::AffineTransform MainGameLayer::getDrawnNodeToParentTransform() const {
    engine::AffineTransform transform = getNodeToParentTransform();
    if (penaltyShaking && drawingOptions().reducedMotion) {
        // Cancels the shake in the returned transform while the node itself still moves: with an
        // origin y of 100 and a current y of 120, ty changes by -20.
        transform.tx += shakeOrigin.x - getPositionX();
        transform.ty += shakeOrigin.y - getPositionY();
    }
    return transform;
}

void MainGameLayer::dispLessTimeLabel() {
    if (lessTimeLabel) {
        return;
    }
    engine::Ref<engine::Label> label = engine::Label::createWithCharMap("count.png", 244, 258, '.');
    if (!label) {
        label = engine::Label::create(); // without its digit strip the label stays empty
    }
    label->setPosition(320, Common::gameScreenHeight * 0.5f);
    label->setOpacity(0);
    // The label inherits the scale of objectLayer, so the inverse restores its own size: at a
    // field scale of 0.25 it gets 4.
    label->setScale(1.0f / objectLayer->getScale());
    objectLayer->addChild(label);
    lessTimeLabel = label.get();
    label->runAction(engine::FadeIn::create(GameManager::getInstance()->remainingTime <= 7.0f ? 1.0 : 2.0));
}
