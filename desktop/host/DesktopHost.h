#pragma once

#include "desktop/host/HostLog.h"
#include "desktop/host/HostOverlay.h"
#include "desktop/host/HostSettings.h"
#include "desktop/host/Leaderboard.h"

#include <SDL2/SDL_events.h>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {
class DesktopJavaRegistry;
class Label;
class Node;
} // namespace engine

/// The desktop stand-in for the Java host activity, its alert class and the two outside SDKs. Every
/// method the game calls is answered through the engine's desktop Java registry, so the calls take the
/// same path as on a phone, and each one is appended to `host.jsonl` in the data folder (time, method,
/// arguments). Screens and events also go to `analytics.jsonl`, submitted scores to
/// `leaderboard.json`. What a phone would show is drawn over the game: advertisement placeholders, the
/// leaderboard's top ten, alert dialogs and the video. Answers of dialogs and of the video SDK come from
/// worker threads, posted to the main thread, as on a phone. Main thread only.
class DesktopHost {
public:
    static constexpr const char* HostLogFile = "host.jsonl";
    static constexpr const char* AnalyticsFile = "analytics.jsonl";
    static constexpr const char* LeaderboardFile = "leaderboard.json";
    /// Seconds an interstitial stays unless clicked, and the simulated video's length in a window.
    static constexpr double kInterstitialSeconds = 2.0;
    static constexpr int kVideoSeconds = 5;
    /// Seconds a scripted answer waits (on the frame clock), so the dialog shows in headless pictures.
    static constexpr double kScriptedAnswerSeconds = 1.0;

    DesktopHost(const HostSettings& settings, std::filesystem::path dataDir);
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    /// Keys and clicks the host reacts to itself in a window (also while the game draws no frames):
    /// Enter and Esc answer a dialog (first and last button), Esc or a click ends the video early, Esc
    /// closes the leaderboard or an interstitial. True when the event was used up.
    bool handleEvent(const SDL_Event& event);

    /// A game finished (the desktop program's own record of it, as a phone's leaderboard service
    /// sees every game played): it joins the kept games, and its rank among them is written where the
    /// HUD reads the player's rank ("SelfRankKey"). `stage` is the absolute stage reached.
    void recordGame(double score, int stage, int eaten);

    const HostSettings& settings() const { return settings_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    const Leaderboard& leaderboard() const { return leaderboard_; }
    HostOverlay& overlay() { return *overlay_; }

    // What is on screen, for tests and headless pictures.
    /// "AdMob" or "Ad Generation"; empty when none.
    const std::string& bannerNetwork() const { return bannerNetwork_; }
    /// Shown and drawn: false while the game asks for it but no place is free.
    bool isRectangleShown() const;
    /// Where it is drawn, in design points; meaningful while shown.
    engine::Rect rectangleArea() const;
    bool isInterstitialShown() const { return interstitial_ != nullptr; }
    int interstitialsShown(const std::string& network) const;
    bool isLeaderboardShown() const { return leaderboardView_ != nullptr; }
    bool isAlertShown() const { return alert_.view != nullptr; }
    bool isVideoPlaying() const { return video_.playing; }

private:
    void registerActivity(engine::DesktopJavaRegistry& registry);
    void registerAlerts(engine::DesktopJavaRegistry& registry);
    void registerSdks(engine::DesktopJavaRegistry& registry);
    void log(const std::string& method, const std::vector<engine::JavaValue>& arguments) const;
    bool onTouch(engine::Vec2 point, bool ended);
    /// Opens an https link in a window; logs a refused one.
    void openLink(const std::string& url);

    // Advertisements (DesktopHostAds.cpp).
    void showBanner(const std::string& network);
    void prepareRectangle(const std::string& network);
    void showRectangle(const std::string& network, bool show);
    /// Moves the rectangle, every frame, where it covers no button or dialog of the screen shown;
    /// hides it while there is no such place.
    void placeRectangle();
    void showInterstitial(const std::string& network);
    void closeInterstitial();

    // Leaderboard (DesktopHostLeaderboard.cpp).
    void showLeaderboard(std::int64_t score, int stage, int eaten);
    void closeLeaderboard();

    // Alert dialogs (DesktopHostAlerts.cpp).
    void showAlert(const std::string& title, const std::string& message, int count, const std::string& first,
                   const std::string& second, int id);
    void answerAlert(int button);
    int scriptedAnswer(int count);

    // The rewarded video (DesktopHostVideo.cpp).
    void initializeVideo(const std::string& appId);
    bool isVideoPrepared() const { return settings_.video != VideoOutcome::None; }
    void playVideo(const std::string& appId);
    void runVideo(std::string appId);
    void showVideoFrame(int secondsLeft);
    void endVideo();

    /// Runs on a thread of its own, kept until the host goes.
    void startWorker(std::function<void()> work);
    /// Runs a task on the main thread, from any thread; dropped if this host has gone by then.
    void postToMain(std::function<void()> task);

    HostSettings settings_;
    std::filesystem::path dataDir_;
    JsonLinesFile hostLog_;
    JsonLinesFile analytics_;
    Leaderboard leaderboard_;
    std::unique_ptr<HostOverlay> overlay_;
    int frameHookKey_ = 0;

    std::string bannerNetwork_;
    std::string rectangleNetwork_;
    engine::Node* banner_ = nullptr;
    engine::Node* rectangle_ = nullptr;
    engine::Node* interstitial_ = nullptr;
    std::map<std::string, int> interstitialCounts_;
    engine::Node* leaderboardView_ = nullptr;

    struct Alert {
        engine::Node* view = nullptr;
        engine::Node* buttons[2] = {nullptr, nullptr};
        int count = 0;
        int id = -1;
    };
    Alert alert_;
    int firstAnswersInARow_ = 0;

    struct Video {
        bool playing = false;
        engine::Node* view = nullptr;
        engine::Label* countdown = nullptr;
        std::mutex mutex;
        std::condition_variable wake;
        bool closeRequested = false;
    };
    Video video_;
    std::atomic<bool> stopping_{false};
    /// Tasks posted to the main thread hold it weakly: they do nothing once the host has gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);

    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::mutex workersMutex_;
    std::vector<Worker> workers_;
};

/// Installs a desktop host as the game's Java bridge, replacing an earlier one; files go to dataDir
/// (created when missing). The host lives until uninstallDesktopHost() or the process ends.
DesktopHost& installDesktopHost(const HostSettings& settings, const std::filesystem::path& dataDir);
/// Puts the empty bridge back and ends the host, waiting for its worker threads.
void uninstallDesktopHost();
/// Null when none is installed.
DesktopHost* desktopHost();
