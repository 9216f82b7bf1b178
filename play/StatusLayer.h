#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/LayerColor.h"

#include <string>

namespace engine {
class Label;
class Node;
class Sprite;
class Text;
} // namespace engine

/// The heads-up display above the play field: score, countdown, high score or rank, the stage progress
/// bar, the stage balloon shown at game over and the stomach icon. Its frame update counts the game's
/// remaining time down.
class StatusLayer : public engine::LayerColor {
public:
    static constexpr const char* LayoutFile = "StatusLayer.csb";
    static constexpr const char* ProgressLayoutFile = "ProgressLayer.csb";
    static constexpr const char* DotName = "dotName";
    static constexpr float ProgressStartX = 266;
    static constexpr float ProgressEndX = 580;
    static constexpr float ProgressY = 20;
    static constexpr int DotCount = 15;
    /// Tag of the timer's pulse in the last ten seconds.
    static constexpr int TimerPulseTag = 10;
    /// Seconds per frame the countdown loses beyond the last stage of the pattern data.
    static constexpr double FastCountdownPerFrame = 0.1;

    static engine::Ref<StatusLayer> create() { return engine::createInitialized<StatusLayer>(); }

    void update(float dtSeconds) override;
    /// The high-score text follows the game's score once it beats the saved high score.
    void updateScore();
    /// Moves the marker over `seconds` to the dot of the stage in the loop (back to the first at each
    /// new loop of 15), recolouring the dots it passes.
    void advanceProgressBar(int stageCount, float seconds);
    /// Dots at or behind the marker grey, the others white.
    void setProgressDotTexture();
    /// Endless: 20 s wait, a 1 s fade, 20 s wait, the opposite fade.
    void rankCrossFadeAnimation(engine::Node* node, bool visibleFirst);
    /// The balloon with the absolute stage number over the marker.
    void showStageNumber();
    /// The score bursts and comes back showing the score raised by the movie reward.
    void watchMovieAnimation();
    /// A swallowed enemy reached the stomach: the icon bounces (once at a time) and a bite effect plays.
    void startZorpImageAnimation();

    engine::Text* getScoreText() const { return scoreText; }
    engine::Text* getTimerText() const { return timerText; }
    engine::Text* getRankText() const { return rankText; }
    engine::Text* getHighScoreText() const { return highScoreText; }
    engine::Node* getProgressLayer() const { return progressLayer; }
    engine::Sprite* getProgressMarker() const { return progressMarker; }
    engine::Sprite* getStageBalloon() const { return stageBalloon; }
    engine::Label* getStageNumberLabel() const { return stageNumberLabel; }
    engine::Sprite* getZorpImage() const { return zorpImage; }
    bool isBannerShown() const { return bannerShown; }
    bool isProgressMoving() const { return progressMoving; }
    bool isZorpBouncing() const { return zorpBouncing; }

protected:
    StatusLayer() = default;
    bool init() override;

private:
    /// Once per process: which network serves the banner and which the rectangle.
    void initAdvertisements();
    /// The remote switch: the high score stays, and rank and high score do not alternate.
    static bool dispHighScore();
    static void requestRanking();
    void buildProgressBar();
    void setTextIfChanged(engine::Text* text, const std::string& value);
    std::string rankString() const;

    bool zorpBouncing = false;
    // Children of the layouts or of this layer; non-owning, null when a layout lacks them.
    engine::Text* scoreText = nullptr;
    engine::Text* timerText = nullptr;
    engine::Text* rankText = nullptr;
    engine::Text* highScoreText = nullptr;
    engine::Node* progressLayer = nullptr;
    engine::Label* stageNumberLabel = nullptr;
    engine::Sprite* stageBalloon = nullptr;
    engine::Sprite* progressMarker = nullptr;
    engine::Sprite* zorpImage = nullptr;
    bool bannerShown = false;
    bool progressMoving = false;
    /// The remote "disp_highScore" switch as it was when the layer was built (the record is copied
    /// whole on each read, too dear for every frame).
    bool highScoreOnly = false;
};
