/*
 * Builds one GameSummary per finished game from two sources: the GameEvents callbacks, which only
 * note what they heard, and afterFrame, which acts on those notes and compares the game's state
 * with the frame before. The phase goes from BeforeGame to Playing at a start, to AwaitingBank at
 * the time-up, and back once the score is banked and the result shown. watchPoints follows the
 * saved points in all phases, so gains and spending between two games go to the later one.
 * afterFrame has to run once per frame, or short-lived states are missed.
 */
#include "GameObserver.h"

#include "SceneLookup.h"
#include "core/Common.h"
#include "core/Enums.h"
#include "core/GameManager.h"
#include "core/LayoutNodeNames.h"
#include "core/UDManager.h"

#include <algorithm>

namespace hanatama {

namespace {

int kindsFound() {
    int found = 0;
    for (int kind = 1; kind <= Common::enemyAllCount; ++kind) {
        const std::string key = UDManager::shareUDManager()->getEnemyDiscoveryKey(kind);
        found += UDManager::getSavedInt(key) != Enums::Undiscovered ? 1 : 0;
    }
    return found;
}

} // namespace

GameObserver::GameObserver(std::uint64_t seed) : seed_(seed) {
    GameEvents::listen(this);
}

GameObserver::~GameObserver() {
    GameEvents::stopListening(this);
}

void GameObserver::onGameStarted() {
    startHeard_ = true;
}

void GameObserver::onStageCleared() {
    ++stagesHeard_;
}

void GameObserver::onTimeUp() {
    timeUpHeard_ = true;
}

void GameObserver::onBanked(double points) {
    // Only the first bank after the time-up is the game's score; later ones are the video's reward.
    if (phase_ == Phase::AwaitingBank && !bankSeen_) {
        bankHeard_ = points;
    }
}

void GameObserver::onResultScreenShown() {
    resultShown_ = true;
}

void GameObserver::afterFrame() {
    stageChanged_ = false;
    timeUp_ = false;
    // Comes first, so that a bank heard in this frame has set bankSeen_ before the finish test
    // below.
    watchPoints();
    // Starting before watchPlay makes this the game's first counted frame. A start heard while
    // Playing changes nothing.
    if (startHeard_ && phase_ != Phase::Playing) {
        startGame();
    }
    playing_ = (playing_ || startHeard_) && !timeUpHeard_;
    startHeard_ = false;
    if (phase_ == Phase::Playing) {
        watchPlay();
    }
    // Cleared in each phase, so that an event heard outside a game does not reach the next one.
    stagesHeard_ = 0;
    timeUpHeard_ = false;
    if (phase_ == Phase::AwaitingBank) {
        // Keeps the peak, because the finish test waits for BreakBlockCount to be back at 0.
        current_.score = std::max(current_.score, Common::BreakBlockCount);
        // A score of 0 banks nothing: the count-up ends on its first frame.
        const bool banked = bankSeen_ || current_.score <= 0;
        if (banked && Common::BreakBlockCount <= 0 && resultShown_) {
            current_.game = ++finished_;
            current_.seed = seed_;
            // gained_ contains the banked score too: 150 gained with 120 banked leaves a bonus of
            // 30.
            current_.bonus = std::max(0.0, gained_ - current_.banked);
            current_.loginBonus = loginBonus_;
            current_.gift = gift_;
            current_.video = video_;
            current_.spent = spent_;
            current_.points = UDManager::getPoint();
            current_.highScore = UDManager::getHighScore();
            current_.bestStage = UDManager::getSavedInt(UDManager::MaxArriveStage);
            current_.kinds = kindsFound();
            // There is room for one summary; an earlier one not yet taken is overwritten.
            ready_ = current_;
            gained_ = loginBonus_ = gift_ = video_ = 0;
            spent_ = 0;
            phase_ = Phase::BeforeGame;
        }
    }
}

void GameObserver::startGame() {
    GameManager& game = *GameManager::getInstance();
    current_ = GameSummary{};
    phase_ = Phase::Playing;
    // Stages cleared before the start belong to no game.
    stagesHeard_ = 0;
    resultShown_ = false;
    skippedStages_ = GameManager::getSumSkipStageCount();
    lastCombo_ = game.comboCount;
    // Starting from the current states keeps an attack that is already running from counting as a
    // new one.
    wasInvincible_ = game.playerInvincible;
    wasNose_ = game.noseExtending;
    wasSmallLight_ = game.smallLightActive;
    wasStopTime_ = game.stopTimeActive;
    bankSeen_ = false;
    current_.bodySize = UDManager::getBodySizeLevel();
    current_.moveSpeed = UDManager::getMoveSpeedLevel();
    current_.growSpeed = UDManager::getGrowSpeedLevel();
    current_.specialAttack = UDManager::getSpecialAttackLevel();
}

void GameObserver::watchPlay() {
    GameManager& game = *GameManager::getInstance();
    ++current_.frames;
    current_.score = std::max(current_.score, Common::BreakBlockCount);
    current_.stages += stagesHeard_;
    stageChanged_ = stagesHeard_ > 0;
    current_.maxCombo = std::max(current_.maxCombo, game.comboCount);
    // A combo is counted when its count drops: 0, 1, 2, 3, 0 adds one, while 0, 1, 0 adds none.
    if (game.comboCount < lastCombo_ && lastCombo_ >= 2) {
        ++current_.combos;
    }
    lastCombo_ = game.comboCount;
    // True only on the frame a state switches on: off, on, on, off, on counts two.
    auto rising = [](bool now, bool& before) {
        const bool rose = now && !before;
        before = now;
        return rose;
    };
    current_.bites += rising(game.playerInvincible, wasInvincible_) ? 1 : 0;
    current_.noseAttacks += rising(game.noseExtending, wasNose_) ? 1 : 0;
    current_.smallLightAttacks += rising(game.smallLightActive, wasSmallLight_) ? 1 : 0;
    current_.stopTimeAttacks += rising(game.stopTimeActive, wasStopTime_) ? 1 : 0;
    if (timeUpHeard_) {
        // Time is up: the counts stand; the score may still grow by a running combo's bonus.
        current_.stage = game.stageNumber;
        current_.reachedStage = game.stageNumber + skippedStages_;
        current_.eaten = game.gameEatCount;
        // watchPlay does not run again for this game, so a combo still open is counted now.
        if (lastCombo_ >= 2) {
            ++current_.combos;
        }
        phase_ = Phase::AwaitingBank;
        timeUp_ = true;
    }
}

void GameObserver::watchPoints() {
    const double points = UDManager::getPoint();
    // The game's score going into the saved total is a gain of its own, not a bonus.
    const bool bank = bankHeard_.has_value();
    if (bank) {
        current_.banked = *bankHeard_;
        bankSeen_ = true;
        bankHeard_.reset();
    }
    // The first call only sets the baseline, so points saved earlier are no gain.
    if (lastPoints_) {
        const double change = points - *lastPoints_;
        if (change > 0) {
            gained_ += change;
        }
        if (change > 0 && !bank) {
            if (SceneLookup::findShown(LayoutNodeName::BodySizeButton)) {
                gift_ += change; // the shop pays only the tutorial's gift
            } else if (!GameManager::getInstance()->fromGame) {
                loginBonus_ += change; // a result screen that follows no game banks the login bonus
            } else {
                video_ += change;
            }
        } else if (change < 0) {
            // change is negative here: a fall from 100 to 70 adds 30.
            spent_ -= change;
        }
    }
    lastPoints_ = points;
}

CarriedPoints GameObserver::carriedPoints() {
    // Picks up what changed since the last frame before the totals are handed over.
    watchPoints();
    return {gained_, spent_, loginBonus_, gift_, video_};
}

void GameObserver::resumePoints(const CarriedPoints& carried) {
    gained_ = carried.gained;
    spent_ = carried.spent;
    loginBonus_ = carried.loginBonus;
    gift_ = carried.gift;
    video_ = carried.video;
    // Measuring starts from the points saved now, so the step up to them is neither gain nor
    // spending.
    lastPoints_ = UDManager::getPoint();
}

std::optional<GameSummary> GameObserver::takeFinished() {
    std::optional<GameSummary> result = std::move(ready_);
    // A moved-from optional still holds a value; without the reset the same game would be handed
    // out again.
    ready_.reset();
    return result;
}

} // namespace hanatama
