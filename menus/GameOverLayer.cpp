/*
 * Runs the result screen: it banks the score, counts it up on screen and then unlocks the main
 * buttons. init wires the layout, records the scores and starts a fade that ends in
 * checkMovieOfferAndCount and, through it, startPointCounter. That saves the points and lets
 * update drain Common::BreakBlockCount frame by frame while displayedPoint rises. Since the shared
 * count is used up this way, the high score has to be taken from it before the counting starts.
 * continueWithMovieReward sends a further amount through the same counter, and the saved tutorial
 * step decides which dialog opens and which buttons come back.
 */
#include "menus/GameOverLayer.h"

#include "core/Common.h"
#include "core/Enums.h"
#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "core/LayoutNodeNames.h"
#include "core/UDManager.h"
#include "engine/actions/Actions.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/SceneController.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "menus/DialogLayer.h"
#include "native/NativeCodeLauncher.h"
#include "sound/SoundManager.h"

#include <algorithm>

namespace {

/// Frames of the count-up.
constexpr double kCountUpFrames = 45;
/// A score above this is saved as the high score even when it is not above it (the ranking service
/// then hears it again).
constexpr double kHighScoreResendScore = 8e16;

// Null for a null root, a missing name or a node of another type. The layout may lack any of these
// nodes, so users of the result test it first.
template <class T> T* find(engine::Node* root, const char* name) {
    return root ? dynamic_cast<T*>(root->findDescendantByName(name)) : nullptr;
}

} // namespace

bool GameOverLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    NativeCodeLauncher* native = NativeCodeLauncher::getInstance();
    native->sendScreenTracking("リザルト");
    engine::Ref<engine::Node> layout = engine::LayoutLoader::load("GameOverLayer.csb");
    if (!layout) {
        // An empty node stands in for the layout, so the fade below still has a node to run on and
        // the points are still banked and counted.
        layout = engine::Node::create();
    }
    layoutRoot = layout.get();
    layoutRoot->setOpacity(0);
    addChild(layout);
    Common::SetCascadeOpacityEnabled(this, true);

    retryButton = find<engine::Button>(layoutRoot, LayoutNodeName::Retry);
    shopButton = find<engine::Button>(layoutRoot, LayoutNodeName::Shop);
    rankingButton = find<engine::Button>(layoutRoot, LayoutNodeName::Ranking);
    twitterButton = find<engine::Button>(layoutRoot, LayoutNodeName::Twitter);
    wallButton = find<engine::Button>(layoutRoot, LayoutNodeName::Wall);
    soundButton = find<engine::Button>(layoutRoot, LayoutNodeName::Sound);
    presentButton = find<engine::Button>(layoutRoot, LayoutNodeName::Present);
    libraryButton = find<engine::Button>(layoutRoot, LayoutNodeName::Library);
    pointText = find<engine::Text>(layoutRoot, LayoutNodeName::Point);
    shopNewBadge = find<engine::ImageView>(layoutRoot, LayoutNodeName::shopNewBadge);
    pictureNewBadge = find<engine::ImageView>(layoutRoot, LayoutNodeName::pictureNewBadge);

    checkLibraryNewBudge();
    if (pointText) {
        pointText->setFontName(Common::standardBoldFontName);
    }
    for (engine::Button* button :
         {rankingButton, soundButton, wallButton, twitterButton, libraryButton, presentButton}) {
        if (button) {
            button->setPressZoomEnabled(true);
        }
    }
    setPointText();
    // Kept apart because the count-up takes BreakBlockCount down to 0. unbankedPoint is the part
    // of the score not yet added to the saved points.
    gameScore = Common::BreakBlockCount;
    unbankedPoint = gameScore;
    GameManager* gm = GameManager::getInstance();
    // The stored value only rises here: a lower score, or a visit that does not come from a game,
    // leaves it alone.
    if (gm->fromGame && UDManager::getSavedDouble(UDManager::LastPlayedPointKey) < gameScore) {
        UDManager::setDataDouble(UDManager::LastPlayedPointKey, gameScore);
    }
    // The total before banking, where the count-up starts. With 1000 saved and a score of 900, the
    // text runs from 1000 to 1900.
    displayedPoint = UDManager::getPoint();
    attachButtonHandlers();
    setSoundButtonTexture();
    // The switch also flips from outside this screen (the desktop's M key): its picture follows.
    engine::SceneController::shared().getEventDispatcher().addEventListenerWithSceneGraphPriority(
        engine::EventListenerCustom::create(SoundManager::SoundSwitchEventKey,
                                            [this](engine::EventCustom*) { setSoundButtonTexture(); }),
        this);
    native->showRectangle(true);
    startTutorial();

    layoutRoot->runAction(
        engine::Sequence::create({engine::FadeIn::create(0.5), engine::DelayTime::create(0.5),
                                  engine::CallFunc::create([this] { checkMovieOfferAndCount(); })}));
    SoundManager::getInstance()->playBGM(SoundManager::ResultBGM, true);
    // Locks retry, shop and library during the count. Shop is locked at tutorial step 1 too, where
    // startTutorial leaves it out of its own lock.
    setButtonEnabled(false);
    // A score of 900 gives steps of 20 for 45 frames; a score of 0 gives a step of 0, and the
    // count ends on its first frame.
    pointStep = Common::BreakBlockCount / kCountUpFrames;
    if (shopNewBadge) {
        shopNewBadge->setVisible(false);
    }
    // Reads BreakBlockCount, so it has to run before the first update.
    saveHighScore();
    // Left out when a tutorial dialog is due, which would open 1.5 or 2 s after the start of this
    // screen.
    if (!isDispTutorial()) {
        runAction(engine::Sequence::create({engine::DelayTime::create(0.75), engine::CallFunc::create([] {
                                                NativeCodeLauncher::getInstance()->showInterstitial();
                                            })}));
    }
    return true;
}

void GameOverLayer::startTutorial() {
    if (UDManager::getTutorialFlag() == 1) {
        setTutorialButtonsEnabled(false);
        runAction(engine::Sequence::create({engine::DelayTime::create(2.0), engine::CallFunc::create([this] {
                                                engine::Ref<DialogLayer> dialog = DialogLayer::create();
                                                // At step 1 update does not unlock the buttons when
                                                // the count ends, so the shop button gets its
                                                // release here, once the dialog's last page is
                                                // closed.
                                                dialog->finishCallback = [this] {
                                                    if (shopButton) {
                                                        shopButton->setEnabled(true);
                                                        shopButton->setBright(true);
                                                        Common::runLightEffect(shopButton);
                                                    }
                                                };
                                                addChild(dialog);
                                            })}));
    } else if (isDispTutorial()) {
        runAction(engine::Sequence::create({engine::DelayTime::create(1.5), engine::CallFunc::create([this] {
                                                addChild(DialogLayer::create());
                                            })}));
    }
}

void GameOverLayer::saveHighScore() {
    const double score = Common::BreakBlockCount;
    const double highScore = UDManager::getHighScore();
    GameManager* gm = GameManager::getInstance();
    // With a high score of 9e16, a score of 8.5e16 passes through the resend mark, and 9e16 is
    // saved and sent again; a score of 7e16 ends here.
    if (!gm->fromGame || !(score > highScore || score > kHighScoreResendScore)) {
        return;
    }
    // A score above the resend mark but below the high score must not replace it.
    const double saved = std::max({highScore, score, 0.0});
    UDManager::setDataDouble(UDManager::HighScoreKey, saved);
    if (gm->rankingEnabled) {
        NativeCodeLauncher::getInstance()->sendRanking(saved,
                                                       UDManager::getSavedInt(UDManager::MaxArriveStage),
                                                       UDManager::getSavedInt(UDManager::TotalBreakCount));
    }
}

void GameOverLayer::checkMovieOfferAndCount() {
    const int count = UDManager::addToSavedInt(UDManager::MovieBoostCountKey, 1);
    // While MaxStage is 2 or less the count is not reset and keeps growing, so the offer can come
    // on the first result screen after that stage is passed.
    if (count >= NativeCodeLauncher::getInstance()->getAdJson().movieBoostCount && Common::MaxStage > 2) {
        UDManager::setDataInt(UDManager::MovieBoostCountKey, 0);
        if (presentButton) {
            presentButton->runAction(engine::Sequence::create(
                {engine::DelayTime::create(0.25),
                 engine::EaseOut::create(engine::MoveBy::create(0.75, {-125, 0}), 4.0f)}));
            Common::runLightEffect(presentButton);
        }
        NativeCodeLauncher::getInstance()->sendEventTracking("ボタンタップ", "動画広告誘導ボタン表示", 1,
                                                             "リザルト");
    }
    // Runs with or without an offer: the banking and the count-up depend on this call.
    startPointCounter();
}

void GameOverLayer::startPointCounter() {
    // The whole amount is saved before the first counting frame, so the saved total does not
    // depend on the animation finishing. Clearing the field keeps a second pass, after a movie
    // reward, from banking the same points again.
    if (unbankedPoint != 0) {
        UDManager::setPoint(UDManager::getPoint() + unbankedPoint);
        GameEvents::tell([banked = unbankedPoint](GameEvents& e) { e.onBanked(banked); });
        unbankedPoint = 0;
    }
    scheduleUpdate();
    if (!isDispTutorial()) {
        NativeCodeLauncher::getInstance()->showRectangle(true);
    }
}

void GameOverLayer::update(float) {
    // A remainder smaller than one step is dropped to exactly 0, which is what the test for the
    // end relies on. What it leaves out of displayedPoint is made up by the saved total below.
    if (Common::BreakBlockCount < pointStep) {
        Common::BreakBlockCount = 0;
    } else {
        Common::BreakBlockCount -= pointStep;
        displayedPoint += pointStep;
    }
    const bool done = Common::BreakBlockCount == 0;
    if (done) {
        // The sum of the steps may miss the saved total by rounding; the last frame shows the total.
        displayedPoint = UDManager::getPoint();
    }
    setPointText();
    dispNewBadge();
    if (!done) {
        return;
    }
    unscheduleUpdate();
    // At an earlier step the buttons stay locked, so that the tutorial dialog can lead to the shop
    // button.
    if (UDManager::getTutorialFlag() >= 2) {
        runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.15), engine::CallFunc::create([this] { setButtonEnabled(true); })}));
    }
}

void GameOverLayer::continueWithMovieReward() {
    // Taken before the call-back runs, so the reward has to be in BreakBlockCount when this method
    // is called; an amount added by the call-back would be counted on screen but not banked.
    unbankedPoint += Common::BreakBlockCount;
    setButtonEnabled(false);
    if (movieRewardCallback) {
        movieRewardCallback();
    }
    runAction(engine::Sequence::create({engine::DelayTime::create(2.0), engine::CallFunc::create([this] {
                                            // The step is worked out again because the first
                                            // count-up left BreakBlockCount at 0 and the old step
                                            // belongs to the old score.
                                            pointStep = Common::BreakBlockCount / kCountUpFrames;
                                            startPointCounter();
                                        })}));
}

void GameOverLayer::setPointText() {
    if (pointText) {
        pointText->setString(Common::digitOmission(displayedPoint, false));
    }
}

void GameOverLayer::setButtonEnabled(bool on) {
    // Covers just the buttons that wait for the count-up. Enabled stops touches and bright sets
    // the dimmed look, so both are switched together.
    for (engine::Button* button : {retryButton, shopButton, libraryButton}) {
        if (button) {
            button->setEnabled(on);
            button->setBright(on);
            button->setPressZoomEnabled(on);
        }
    }
}

void GameOverLayer::setAllButtonTouchEnable(bool on) {
    // Switches touch alone, so the buttons keep their look and their enabled state.
    for (engine::Button* button : {retryButton, shopButton, rankingButton, twitterButton, wallButton,
                                   soundButton, presentButton, libraryButton}) {
        if (button) {
            button->setTouchEnabled(on);
        }
    }
}

void GameOverLayer::setTutorialButtonsEnabled(bool on) {
    // Leaves out the shop button, which the step 1 dialog releases, and the present button.
    for (engine::Button* button :
         {retryButton, rankingButton, soundButton, wallButton, twitterButton, libraryButton}) {
        if (button) {
            button->setEnabled(on);
            button->setBright(on);
        }
    }
}

void GameOverLayer::retryButtonEffect() {
    if (retryButton) {
        // Clears whatever was attached to the button earlier, before the effect starts afresh.
        retryButton->removeAllChildren();
        Common::runLightEffect(retryButton);
    }
}

void GameOverLayer::setSoundButtonTexture() {
    if (soundButton) {
        const bool on = UDManager::getSavedInt(UDManager::PlaySoundKey) != 0;
        soundButton->loadTextureNormal(on ? "sound_on_normal.png" : "sound_off_normal.png");
    }
}

bool GameOverLayer::isDispTutorial() const {
    const int step = UDManager::getTutorialFlag();
    // From step 5 on, a dialog waits for its stage: step 5 needs stage 3 reached, step 33 needs
    // stage 31. The step grows by one per closed dialog and init asks once, so a player several
    // stages ahead gets one dialog per result screen.
    return step == 1 || step == 4 || (step >= 5 && step <= 33 && Common::ArrivedMaxStage >= step - 2);
}

void GameOverLayer::dispNewBadge() {
    // Called on every counting frame; once the badge is visible the costs are not looked at again.
    // Before step 3 it stays hidden.
    if (!shopNewBadge || shopNewBadge->isVisible() || UDManager::getTutorialFlag() < 3) {
        return;
    }
    const double point = UDManager::getPoint();
    for (double (*cost)() : {Common::getMoveSpeedCost, Common::getBodySizeCost, Common::getGrowSpeedCost,
                             Common::getSpecialAttackCost}) {
        // Compares the saved points, which already include this score, so the badge can appear on
        // the first counting frame. One upgrade costing less than the points is enough.
        if (point > cost()) {
            shopNewBadge->setVisible(true);
            return;
        }
    }
}

bool GameOverLayer::isShowPictureNewBudge() const {
    UDManager* ud = UDManager::shareUDManager();
    // Kinds are numbered from 1 up to and including enemyAllCount; the first one still marked as
    // new settles the answer.
    for (int i = 1; i <= Common::enemyAllCount; ++i) {
        if (UDManager::getSavedInt(ud->getEnemyDiscoveryKey(i)) == Enums::NewDiscovery) {
            return true;
        }
    }
    return false;
}

void GameOverLayer::checkLibraryNewBudge() {
    if (pictureNewBadge) {
        pictureNewBadge->setVisible(isShowPictureNewBudge());
    }
}
