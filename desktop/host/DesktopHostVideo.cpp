// The simulated rewarded-video SDK and the analytics SDK's start. The video's call-backs come from a
// worker thread through the SDK's native entry points, which post them to the main thread.
#include "desktop/host/DesktopHost.h"
#include "desktop/host/OverlayPanels.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/java/DesktopJavaRegistry.h"
#include "engine/scene/SceneController.h"
#include "native/ADFMovieReward.h"
#include "native/AnalyticsSdk.h"

#include <chrono>

namespace {

using Adfurikun::ADFMovieReward;
using overlay_panels::makeText;

// The highest of the overlay's views, so a playing video covers advertisements, leaderboard and
// dialogs.
constexpr int kVideoZ = 60;
/// When a scripted "close" ends the video in a window.
constexpr int kScriptedCloseSecond = 1;
const char* const kNetwork = "desktop";

/// Keeps the last four characters of a key, so a log can tell keys apart without holding one.
std::string masked(const std::string& key) {
    // abcdefgh becomes ****efgh. A key of four characters or fewer is starred out whole; it would
    // otherwise appear in full, or make the subtraction wrap below zero.
    return key.size() <= 4 ? std::string(key.size(), '*')
                           : std::string(key.size() - 4, '*') + key.substr(key.size() - 4);
}

} // namespace

// Each handler logs its call before acting on it. Results other than isPrepared's do not come back
// as return values but later, through the native entry points called from worker threads.
void DesktopHost::registerSdks(engine::DesktopJavaRegistry& registry) {
    registry.addStatic({AnalyticsSdk::JavaClassName, "start", "(Ljava/lang/String;Ljava/lang/String;)V"},
                       [this](const std::vector<engine::JavaValue>& a) {
                           // Only the second argument is masked; the first is logged as it came.
                           log("AnalyticsSdk.start", {a[0], masked(std::get<std::string>(a[1]))});
                           return engine::JavaValue{};
                       });
    registry.addStatic({ADFMovieReward::JavaClassName, "initializeWithAppID", "(Ljava/lang/String;)V"},
                       [this](const std::vector<engine::JavaValue>& a) {
                           log("MovieReward.initializeWithAppID", a);
                           initializeVideo(std::get<std::string>(a[0]));
                           return engine::JavaValue{};
                       });
    registry.addStatic({ADFMovieReward::JavaClassName, "isPrepared", "(Ljava/lang/String;)Z"},
                       [this](const std::vector<engine::JavaValue>& a) {
                           log("MovieReward.isPrepared", a);
                           return engine::JavaValue{isVideoPrepared()};
                       });
    registry.addStatic({ADFMovieReward::JavaClassName, "play", "(Ljava/lang/String;)V"},
                       [this](const std::vector<engine::JavaValue>& a) {
                           log("MovieReward.play", a);
                           playVideo(std::get<std::string>(a[0]));
                           return engine::JavaValue{};
                       });
}

void DesktopHost::initializeVideo(const std::string& appId) {
    // With the outcome None no call-back is made at all, and isPrepared keeps answering false.
    if (isVideoPrepared()) {
        startWorker([appId] { ADFMovieReward::onPrepareSuccess(appId); });
    }
}

void DesktopHost::playVideo(const std::string& appId) {
    // A call during a running video is dropped without any call-back, so one worker at a time uses
    // video_.
    if (video_.playing) {
        return;
    }
    if (!isVideoPrepared()) {
        startWorker([appId] { ADFMovieReward::onFailedPlaying(appId); });
        return;
    }
    // Set here on the main thread, before the worker starts, so that a second play call cannot
    // slip in between.
    video_.playing = true;
    {
        // The worker reads this flag under the same mutex. Clearing it keeps a close request left
        // from an earlier video from ending this one at once.
        std::lock_guard lock(video_.mutex);
        video_.closeRequested = false;
    }
    if (settings_.interactive) {
        showVideoFrame(kVideoSeconds);
    }
    // The id is captured by value, since the reference passed in may be gone before the thread
    // reads it.
    startWorker([this, appId] { runVideo(appId); });
}

// Runs on a worker thread, so it leaves the overlay and the playing flag to tasks posted to the
// main thread. The game hears of the start first, then either of a failure alone, or of a finish,
// if the video ran to its end, followed by the close.
void DesktopHost::runVideo(std::string appId) {
    ADFMovieReward::onStartPlaying(appId, kNetwork);
    bool finished = true;
    switch (settings_.video) {
    case VideoOutcome::Fail:
        // A failure comes straight after the start, without a count-down, and no close is reported
        // for it.
        ADFMovieReward::onFailedPlaying(appId);
        postToMain([this] { endVideo(); });
        return;
    case VideoOutcome::Close:
        // Outside a window this alone decides the result: the count-down is skipped and the close
        // is reported without a finish.
        finished = false;
        break;
    case VideoOutcome::Ok:
    case VideoOutcome::None:
        break;
    }
    if (settings_.interactive) {
        // The count-down: one picture a second, until the end or a close (a click, Esc, or the script).
        for (int left = kVideoSeconds; left > 0; --left) {
            std::unique_lock lock(video_.mutex);
            // For the outcome Close: at left = 5 the difference is 0 and the loop waits a second;
            // at left = 4 it is 1 and the video ends, so it lasts about one second.
            bool scriptedClose = !finished && kVideoSeconds - left >= kScriptedCloseSecond;
            // The wait returns true as soon as a close is requested and false after a full second
            // without one. The condition is checked again at each wake-up, so a stray one does not
            // end the video.
            if (scriptedClose || video_.wake.wait_for(lock, std::chrono::seconds(1),
                                                      [this] { return video_.closeRequested; })) {
                finished = false;
                break;
            }
            // Released before posting, so that the mutex is not held while the task is handed
            // over.
            lock.unlock();
            if (!stopping_) {
                // playVideo() has already drawn the 5, so the first full second posts 4 and the
                // last one posts 0.
                postToMain([this, left] { showVideoFrame(left - 1); });
            }
        }
    }
    // While the host is shutting down the worker leaves early, with neither closing call-backs nor
    // a task for the main thread.
    if (stopping_) {
        return;
    }
    if (finished) {
        ADFMovieReward::onFinishedPlaying(appId);
    }
    ADFMovieReward::onAdClose(appId);
    // Posted last, behind the call-backs, so the video still counts as playing while the worker
    // reports its result.
    postToMain([this] { endVideo(); });
}

void DesktopHost::showVideoFrame(int secondsLeft) {
    // A picture posted just before the end may arrive after endVideo(); without this check it
    // would build the view again.
    if (!video_.playing) {
        return;
    }
    // The view is built for the first picture only; later ones just change the number.
    if (!video_.view) {
        engine::Size screen = engine::SceneController::shared().getVisibleSize();
        engine::Ref<engine::LayerColor> screenFill =
            engine::LayerColor::create({8, 8, 12, 255}, screen.width, screen.height);
        engine::Ref<engine::Label> title =
            makeText("動画広告（デスクトップ）", 40, {240, 240, 240, 255}, screen.width - 40);
        title->setPosition(screen.width / 2, screen.height * 0.62f);
        screenFill->addChild(title);
        engine::Ref<engine::Label> countdown = makeText("", 120, {255, 210, 80, 255});
        countdown->setPosition(screen.width / 2, screen.height * 0.48f);
        screenFill->addChild(countdown);
        engine::Ref<engine::Label> hint =
            makeText("クリックか Esc で閉じる", 28, {180, 180, 180, 255}, screen.width - 40);
        hint->setPosition(screen.width / 2, screen.height * 0.34f);
        screenFill->addChild(hint);
        overlay_->root()->addChild(screenFill, kVideoZ);
        video_.view = screenFill.get();
        video_.countdown = countdown.get();
    }
    video_.countdown->setString(std::to_string(secondsLeft));
    // The game draws no frames while a video plays: the host draws its own.
    if (!engine::SceneController::shared().isAnimating()) {
        overlay_->drawAlone();
    }
}

// Runs for finished, closed and failed videos. Without a window no view was ever built, and only
// the flag changes.
void DesktopHost::endVideo() {
    video_.playing = false;
    if (video_.view) {
        video_.view->removeFromParent();
        video_.view = nullptr;
        // The label belongs to the removed view, so its pointer must not outlast it.
        video_.countdown = nullptr;
    }
}
