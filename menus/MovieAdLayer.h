#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "native/ADFMovieReward.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class Text;
} // namespace engine

/// The movie reward offer over the result screen: watching a rewarded video pays a multiple of the
/// game's score. It ends once, granting the reward (video closed, failed or finished, or none prepared)
/// or not (its back button); then it puts the reward where the result layer counts it, tells the result
/// layer and removes itself. The SDK's call-backs reach it on the main thread.
class MovieAdLayer : public engine::Layer, public Adfurikun::ADFMovieRewardDelegate {
public:
    static engine::Ref<MovieAdLayer> create() { return engine::createInitialized<MovieAdLayer>(); }

    /// The movie-reward application id, a setting of the program, also given to the SDK at start-up.
    static void setMovieRewardAppId(std::string appId);
    static const std::string& getMovieRewardAppId();

    /// Offers the game's score times the remote ratio.
    void setGetPoint(double gameScore);
    /// Plays a prepared video; without one, grants the reward at once.
    void lotteryMovieAd();
    /// Ends the offer; only the first request counts.
    void selfDelete(bool rewarded);

    void prepareSuccess(const char* appId) override;
    /// Stops the frame loop while the video covers the game.
    void startPlaying(const char* appId, const char* network) override;
    void finishedPlaying(const char* appId) override;
    void failedPlaying(const char* appId) override;
    void adClose(const char* appId) override;

    /// The offer ended without the reward.
    std::function<void()> closedCallback;
    /// The offer ended with the reward in Common::BreakBlockCount.
    std::function<void()> rewardCallback;

    engine::Button* getMovieAdButton() const { return movieAdButton; }
    engine::Button* getBackButton() const { return backButton; }
    engine::Text* getHighPointText() const { return highPointText; }
    bool isEnding() const;

    /// Tag of the closing sequence.
    static constexpr int kClosingActionTag = 100;

protected:
    MovieAdLayer() = default;
    ~MovieAdLayer() override;
    bool init() override;

private:
    void onMovieButton();
    /// Every end of a video gives the game its frames back.
    static void restartFrameLoop();

    engine::Button* movieAdButton = nullptr;
    engine::Button* backButton = nullptr;
    engine::Text* highPointText = nullptr;
    /// Registered with the SDK: it keeps a plain pointer to this layer.
    bool delegateAttached = false;
};
