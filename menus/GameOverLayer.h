#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

#include <functional>

namespace engine {
class Button;
class ImageView;
class Text;
} // namespace engine

/// The result screen. Banks the amount waiting in Common::BreakBlockCount (a game's score or the
/// daily bonus) into the saved points with a 45-frame count-up, keeps the high score and the best game
/// score, reports the ranking, runs the result steps of the tutorial, shows the shop and picture-book
/// badges and the advertisements, and offers retry, shop, ranking, sound, the wall, sharing, the
/// picture book and the movie offer.
class GameOverLayer : public engine::Layer {
public:
    static engine::Ref<GameOverLayer> create() { return engine::createInitialized<GameOverLayer>(); }

    /// Enabled, bright and press zoom of retry, shop and library.
    void setButtonEnabled(bool on);
    /// Touch acceptance of all eight buttons.
    void setAllButtonTouchEnable(bool on);
    void retryButtonEffect();
    void setSoundButtonTexture();
    void setPointText();
    /// A tutorial dialog is due on this result screen.
    bool isDispTutorial() const;
    /// Banks what is still unbanked and runs the count-up. Safe to call again (the movie offer's close
    /// does): an amount is banked once.
    void startPointCounter();
    void dispNewBadge();
    bool isShowPictureNewBudge() const;
    void checkLibraryNewBudge();
    void update(float dtSeconds) override;

    /// Point total shown now.
    double displayedPoint = 0;
    std::function<void()> retryCallback;
    std::function<void()> shopCallback;
    std::function<void()> libraryCallback;
    std::function<void()> movieRewardCallback;

    engine::Node* getLayoutRoot() const { return layoutRoot; }
    engine::Button* getRetryButton() const { return retryButton; }
    engine::Button* getShopButton() const { return shopButton; }
    engine::Button* getRankingButton() const { return rankingButton; }
    engine::Button* getTwitterButton() const { return twitterButton; }
    engine::Button* getWallButton() const { return wallButton; }
    engine::Button* getSoundButton() const { return soundButton; }
    engine::Button* getPresentButton() const { return presentButton; }
    engine::Button* getLibraryButton() const { return libraryButton; }
    engine::Text* getPointText() const { return pointText; }
    engine::ImageView* getShopNewBadge() const { return shopNewBadge; }
    engine::ImageView* getPictureNewBadge() const { return pictureNewBadge; }
    double getPointStep() const { return pointStep; }
    double getGameScore() const { return gameScore; }

protected:
    GameOverLayer() = default;
    bool init() override;

private:
    void attachButtonHandlers();
    /// The result steps of the tutorial when the layer is built.
    void startTutorial();
    void saveHighScore();
    /// One second after building: maybe slide in the present button, then start the count-up.
    void checkMovieOfferAndCount();
    void openMovieOffer();
    /// The movie offer has put its reward into Common::BreakBlockCount.
    void continueWithMovieReward();
    /// The six buttons the first result screen of the tutorial locks.
    void setTutorialButtonsEnabled(bool on);
    void onRetry();
    void onShop();
    void onLibrary();
    void onSound();
    /// Fades the layer out behind a touch blocker that goes with the fade; `after` runs then.
    void fadeOutBlocked(std::function<void()> after);

    engine::Node* layoutRoot = nullptr;
    engine::Button* retryButton = nullptr;
    engine::Button* shopButton = nullptr;
    engine::Button* rankingButton = nullptr;
    engine::Button* twitterButton = nullptr;
    engine::Button* wallButton = nullptr;
    engine::Button* soundButton = nullptr;
    engine::Button* presentButton = nullptr;
    engine::Button* libraryButton = nullptr;
    engine::Text* pointText = nullptr;
    engine::ImageView* shopNewBadge = nullptr;
    engine::ImageView* pictureNewBadge = nullptr;
    double pointStep = 0;
    double gameScore = 0;
    /// Of the amount waiting in Common::BreakBlockCount, what is not yet in the saved points.
    double unbankedPoint = 0;
    bool counting = false;
};
