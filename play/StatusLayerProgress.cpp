/*
 * Draws the stage progress bar as a row of dots, a marker that moves along them and a balloon with
 * the stage number. buildProgressBar() creates them under progressLayer and must run before the
 * other methods, which use the marker and the balloon without a null test. While the marker moves,
 * progressMoving tells StatusLayer::update() to recolour the dots.
 */
#include "core/GameManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "play/StatusLayer.h"

#include <string>

namespace {

// Fifteen dots have fourteen gaps between them: (580 - 266) / 14 is about 22.43 points.
constexpr float kDotStep =
    (StatusLayer::ProgressEndX - StatusLayer::ProgressStartX) / (StatusLayer::DotCount - 1);

} // namespace

void StatusLayer::buildProgressBar() {
    for (int i = 0; i < DotCount; ++i) {
        engine::Ref<engine::Sprite> dot = engine::Sprite::create("progress_dot_white.png");
        if (!dot) {
            break;
        }
        dot->setPosition(ProgressStartX + kDotStep * static_cast<float>(i), ProgressY);
        // The name is how setProgressDotTexture() tells dots from the marker and the balloon,
        // which are children of the same node.
        progressLayer->addChild(dot, 0, DotName);
    }
    engine::Ref<engine::Sprite> marker = engine::Sprite::create("progress_prayer.png");
    if (!marker) {
        marker = engine::Sprite::create();
    }
    marker->setPosition(ProgressStartX, ProgressY);
    progressLayer->addChild(marker);
    progressMarker = marker.get();

    engine::Ref<engine::Sprite> balloon = engine::Sprite::create("highscore_fukidasi.png");
    if (!balloon) {
        balloon = engine::Sprite::create();
    }
    balloon->setPosition(ProgressStartX, ProgressY);
    // Hidden and fully transparent until showStageNumber() makes it visible and fades it in.
    balloon->setOpacity(0);
    balloon->setVisible(false);
    progressLayer->addChild(balloon);
    stageBalloon = balloon.get();

    engine::Ref<engine::Label> number = engine::Label::createWithSystemFont(
        std::to_string(GameManager::getInstance()->stageNumber), Common::standardFontName, 16);
    const engine::Size balloonSize = balloon->getContentSize();
    number->setPosition(balloonSize.width * 0.5f + 5, balloonSize.height * 0.5f);
    number->setTextColor({255, 255, 255, 255});
    number->setOpacity(0);
    balloon->addChild(number);
    stageNumberLabel = number.get();
}

void StatusLayer::advanceProgressBar(int stageCount, float seconds) {
    float x = ProgressStartX;
    // Stage 1 of the loop lies on the first dot, hence the minus one: stageInLoop 3 gives 266 + 2
    // * 22.43, about 310.86. A non-zero multiple of roopMaxStage keeps x at the start instead.
    if (stageCount == 0 || stageCount % Common::roopMaxStage != 0) {
        x = ProgressStartX + kDotStep * static_cast<float>(GameManager::getInstance()->stageInLoop - 1);
    }
    progressMoving = true;
    // Drops a move still under way together with its callback, so an old step cannot clear
    // progressMoving during the new one.
    progressMarker->stopAllActions();
    progressMarker->runAction(
        engine::Sequence::create({engine::MoveTo::create(seconds, {x, progressMarker->getPositionY()}),
                                  engine::CallFunc::create([this] {
                                      // The last step lands on the dot; recolour once more so that it counts
                                      // as reached.
                                      setProgressDotTexture();
                                      progressMoving = false;
                                  })}));
}

void StatusLayer::setProgressDotTexture() {
    const float markerX = progressMarker->getPositionX();
    for (const engine::Ref<engine::Node>& child : progressLayer->getChildren()) {
        if (child->getName() != DotName) {
            continue;
        }
        if (auto* dot = dynamic_cast<engine::Sprite*>(child.get())) {
            // A dot exactly under the marker counts as reached: with the marker on the third dot,
            // three are grey and twelve white.
            dot->setTexture(dot->getPositionX() <= markerX ? "progress_dot_gray.png"
                                                           : "progress_dot_white.png");
        }
    }
}

void StatusLayer::showStageNumber() {
    // The marker has to stand still, because the balloon is placed once from its position and does
    // not follow it.
    progressMarker->stopAllActions();
    stageBalloon->setPosition(progressMarker->getPosition() + engine::Vec2(30, 0));
    stageBalloon->setVisible(true);
    stageBalloon->runAction(engine::FadeTo::create(0.3, 255));
    GameManager* gm = GameManager::getInstance();
    // Skipped stages are added to give the absolute number: stage 4 after 10 skipped ones shows
    // 14.
    stageNumberLabel->setString(std::to_string(gm->stageNumber + GameManager::getSumSkipStageCount()));
    // The number was given its own opacity of 0, so it is faded in beside the balloon.
    stageNumberLabel->runAction(engine::FadeTo::create(0.3, 255));
}
