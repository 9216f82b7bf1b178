/*
 * Builds the heads-up display from two layouts and keeps its texts current. init looks nodes up by
 * name, decides once whether rank and high score alternate or the high score stays alone, and
 * refills the game's clock. After that, update counts the clock down while the game is playing and
 * copies values shared through GameManager, UDManager and Common into the texts.
 * watchMovieAnimation suspends that frame update for a moment, so that its own callback decides
 * when the new score appears.
 */
#include "play/StatusLayer.h"

#include "core/Common.h"
#include "core/GameManager.h"
#include "core/LayoutNodeNames.h"
#include "core/UDManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/base/Random.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneController.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cstdio>

namespace {

// Null for a null root, an unknown name or a node of another type, so callers need a single check.
template <class T> T* findChild(engine::Node* root, const char* name) {
    return root ? dynamic_cast<T*>(root->findDescendantByName(name)) : nullptr;
}

// Output longer than 63 characters is cut, not written past the buffer.
std::string format(const char* pattern, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

// Separate from the double version because %d needs an int: passing it a double is undefined
// behaviour.
std::string formatInt(const char* pattern, int value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

} // namespace

bool StatusLayer::init() {
    const engine::Size visible = engine::SceneController::shared().getVisibleSize();
    if (!LayerColor::init({0, 0, 0, 255}, 640, visible.height - Common::gameScreenHeight)) {
        return false;
    }
    const float height = getContentSize().height;
    if (height > 90) {
        bannerShown = true;
    }
    initAdvertisements();
    highScoreOnly = dispHighScore();

    engine::Ref<engine::Node> layout = engine::LayoutLoader::load(LayoutFile);
    if (layout) {
        layout->setAnchorPoint({0, 0});
        addChild(layout);
    }
    engine::Ref<engine::Node> progress = engine::LayoutLoader::load(ProgressLayoutFile);
    if (!progress) {
        progress = engine::Node::create();
    }
    // With the banner, 100 of the height is left out before centring. A height of 176 gives 76, so
    // the bar sits at 38 less statusLayerUnder; without the banner it would start from 88.
    const float f = bannerShown ? height - 100 : height;
    progress->setPosition(0, f * 0.5f - Common::statusLayerUnder);
    addChild(progress);
    progressLayer = progress.get();

    zorpImage = findChild<engine::Sprite>(layout, LayoutNodeName::zorp_image);
    // The same 1136 limit picks the size range of the bite effect in startZorpImageAnimation.
    if (zorpImage && visible.height < 1136) {
        zorpImage->setTexture("icon_zp.png");
    }
    scoreText = findChild<engine::Text>(layout, LayoutNodeName::Text_Score);
    timerText = findChild<engine::Text>(layout, LayoutNodeName::Text_Timer);
    rankText = findChild<engine::Text>(layout, LayoutNodeName::Text_Rank);
    highScoreText = findChild<engine::Text>(layout, LayoutNodeName::Text_HighScore);
    if (scoreText) {
        scoreText->setFontName(Common::standardBoldFontName);
    }
    for (engine::Text* text : {timerText, rankText, highScoreText}) {
        if (text) {
            text->setFontName(Common::standardFontName);
        }
    }
    setTextIfChanged(highScoreText, Common::digitOmission(UDManager::getHighScore(), true));

    engine::Node* rankPair[] = {findChild<engine::Node>(layout, LayoutNodeName::Image_Rank), rankText};
    engine::Node* highScorePair[] = {findChild<engine::Node>(layout, LayoutNodeName::Image_HighScore),
                                     highScoreText};
    // An image and its text get the same flag, so they fade together, and the two pairs get
    // opposite flags, so one appears while the other goes.
    if (!highScoreOnly) {
        setTextIfChanged(rankText, rankString());
        for (engine::Node* node : rankPair) {
            if (node) {
                rankCrossFadeAnimation(node, true);
            }
        }
        for (engine::Node* node : highScorePair) {
            if (node) {
                rankCrossFadeAnimation(node, false);
            }
        }
    } else {
        // The layout opens on the rank, which the switch leaves out: the high score shows in its place.
        for (engine::Node* node : rankPair) {
            if (node) {
                node->setVisible(false);
            }
        }
        for (engine::Node* node : highScorePair) {
            if (node) {
                node->setOpacity(255);
            }
        }
    }
    Common::statusLayerSize = getContentSize();

    GameManager* gm = GameManager::getInstance();
    // Each new layer starts a full countdown, set before the first frame update can take time off.
    gm->remainingTime = gm->timeLimit;
    if (!highScoreOnly && gm->rankingEnabled) {
        requestRanking();
    }
    scheduleUpdate();
    buildProgressBar();
    return true;
}

void StatusLayer::update(float dtSeconds) {
    GameManager* gm = GameManager::getInstance();
    if (gm->playing) {
        // Past the loaded stages each frame costs a fixed 0.1 whatever its real length, so at 60
        // frames per second the clock loses 6 seconds per second.
        if (gm->stageNumber > Common::loadStageCount) {
            gm->remainingTime =
                static_cast<float>(static_cast<double>(gm->remainingTime) - FastCountdownPerFrame);
        } else {
            gm->remainingTime -= dtSeconds;
        }
    }
    // After the clamp the value is exactly 0, so this does not repeat on the next idle frame. The
    // pulse can stop anywhere between 0.7 and 1.3, hence the short scale back to 1.
    if (gm->remainingTime < 0) {
        gm->remainingTime = 0;
        if (timerText) {
            timerText->stopAllActions();
            timerText->runAction(engine::ScaleTo::create(0.2, 1.0f));
        }
    }
    // True on every frame of the last ten seconds, so the tag lookup is what keeps a second pulse
    // from being stacked on the first. Leaving out 0 keeps the pulse from starting again once time
    // is up.
    if (timerText && gm->remainingTime > 0 && gm->remainingTime < 10 &&
        !timerText->getActionByTag(TimerPulseTag)) {
        engine::Ref<engine::RepeatForever> pulse = engine::RepeatForever::create(engine::Sequence::create(
            {engine::ScaleTo::create(0.3, 1.3f), engine::ScaleTo::create(0.3, 0.7f)}));
        pulse->setTag(TimerPulseTag);
        timerText->runAction(pulse);
    }
    setTextIfChanged(timerText, format("%.2f", gm->remainingTime));
    setTextIfChanged(scoreText, Common::digitOmission(Common::BreakBlockCount, false));
    // Outside play the rank is read again each frame, so a rank saved later shows up without
    // rebuilding the layer.
    if (gm->playing) {
        updateScore();
    } else if (!highScoreOnly && rankText) {
        const std::string rank = rankString();
        setTextIfChanged(rankText, rank);
        // size() counts bytes, and the closing character takes three in UTF-8. A rank of 1234
        // makes 7 bytes and keeps its size; 12345 makes 8 and gets the smaller font.
        if (rank.size() > 7) {
            rankText->setFontSize(26);
        }
    }
    // The position is cut to a whole number and odd ones are skipped: 301.7 does nothing, 302.4
    // recolours the dots.
    if (progressMoving && progressMarker && static_cast<int>(progressMarker->getPositionX()) % 2 == 0) {
        setProgressDotTexture();
    }
}

// Changes the text alone; the saved high score is left as it is.
void StatusLayer::updateScore() {
    if (Common::BreakBlockCount > UDManager::getHighScore()) {
        setTextIfChanged(highScoreText, Common::digitOmission(Common::BreakBlockCount, false));
    }
}

// One round takes 42 seconds. The starting opacity is not set here, so a node with visibleFirst
// must already be showing and its counterpart must be transparent.
void StatusLayer::rankCrossFadeAnimation(engine::Node* node, bool visibleFirst) {
    auto fade = [](bool out) -> engine::Ref<engine::FiniteTimeAction> {
        if (out) {
            return engine::FadeOut::create(1.0);
        }
        return engine::FadeIn::create(1.0);
    };
    node->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::DelayTime::create(20.0), fade(visibleFirst),
                                  engine::DelayTime::create(20.0), fade(!visibleFirst)})));
}

void StatusLayer::watchMovieAnimation() {
    // Must come before the update is stopped: the callback that schedules it again runs on this
    // text.
    if (!scoreText) {
        return;
    }
    // A running update would write the raised score on the next frame, before the old one has
    // burst. The countdown rests as well until the callback.
    unscheduleUpdate();
    engine::Text* score = scoreText;
    score->runAction(engine::Sequence::create(
        {engine::Spawn::create({engine::ScaleTo::create(0.5, 3.0f), engine::FadeOut::create(0.5)}),
         engine::CallFunc::create([this, score] {
             setTextIfChanged(score, Common::digitOmission(Common::BreakBlockCount, false));
             scheduleUpdate();
         }),
         engine::Spawn::create({engine::ScaleTo::create(0.5, 1.0f), engine::FadeIn::create(0.5)})}));
}

void StatusLayer::startZorpImageAnimation() {
    if (!zorpImage) {
        return;
    }
    // The flag guards the bounce alone; a bite effect is still added for every call during it.
    if (!zorpBouncing) {
        zorpBouncing = true;
        zorpImage->runAction(engine::Sequence::create(
            {engine::ScaleTo::create(0.05, 1.2f), engine::ScaleTo::create(0.05, 1.0f),
             engine::CallFunc::create([this] { zorpBouncing = false; })}));
    }
    engine::Ref<engine::AnimationPlayer> bite = engine::AnimationPlayer::create("paku_effect");
    if (!bite) {
        return;
    }
    bite->play("paku_effect/anime_1", 1);
    const bool small = engine::SceneController::shared().getVisibleSize().height < 1136;
    // A whole percentage is drawn and divided by 100, so 250 becomes a scale of 2.5.
    const int percent =
        small ? engine::Random::shared().uniformInt(100, 200) : engine::Random::shared().uniformInt(200, 300);
    bite->setScale(static_cast<float>(percent) / 100.0f);
    // The icon may sit deep in the layout, so its anchor goes through world space and then loses
    // this layer's position. That fits an unscaled layer whose parent lies at the world origin.
    bite->setPosition(zorpImage->convertToWorldSpace(zorpImage->getAnchorPointInPoints()) - getPosition());
    bite->setEndCallback([](engine::AnimationPlayer* p, const std::string&) { p->removeFromParent(); });
    addChild(bite);
}

// Called for several texts each frame; comparing first avoids setting a string that is already
// shown.
void StatusLayer::setTextIfChanged(engine::Text* text, const std::string& value) {
    if (text && text->getString() != value) {
        text->setString(value);
    }
}

std::string StatusLayer::rankString() const {
    return formatInt("%d位", UDManager::getSavedInt(UDManager::SelfRankKey));
}
