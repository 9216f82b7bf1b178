/*
 * Plays the part of the Java activity on the desktop: the constructor installs a registry whose
 * handlers answer the game's calls by writing records, keeping scores or showing overlay panels.
 * Touches arrive through the overlay's callback and keys through handleEvent, and both serve the
 * alert before the leaderboard and that before the interstitial. startWorker runs work on its own
 * thread, and postToMain queues a task that is dropped once the host is gone. The handlers and the
 * frame hook capture the host, so the destructor detaches them before anything else.
 */
#include "desktop/host/DesktopHost.h"

#include "desktop/host/LinkOpener.h"
#include "desktop/host/OverlayPanels.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/java/DesktopJavaRegistry.h"
#include "engine/scene/SceneController.h"

#include <chrono>
#include <ctime>

namespace {

// Holds the one host, or null. Returned by reference so that installing and uninstalling can
// replace the pointer itself.
std::unique_ptr<DesktopHost>& installed() {
    static std::unique_ptr<DesktopHost> host;
    return host;
}

const char* const kActivity = "co/jp/malvorin/AppActivity";

// A missing argument, or one of another type, gives an empty string rather than an exception;
// intAt gives 0 in the same way.
std::string stringAt(const std::vector<engine::JavaValue>& arguments, std::size_t index) {
    const auto* text = index < arguments.size() ? std::get_if<std::string>(&arguments[index]) : nullptr;
    return text ? *text : std::string();
}

std::int32_t intAt(const std::vector<engine::JavaValue>& arguments, std::size_t index) {
    const auto* value = index < arguments.size() ? std::get_if<std::int32_t>(&arguments[index]) : nullptr;
    return value ? *value : 0;
}

// The current time plus `seconds`, as ISO 8601 text in UTC. It takes 20 characters and the
// terminator, so the buffer of 32 has room to spare.
std::string utcIn(int seconds) {
    std::time_t when = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()) + seconds;
    std::tm utc{};
    gmtime_r(&when, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

} // namespace

// Members are initialised in the order of their declaration, so dataDir_ must stay declared ahead
// of the three files whose paths are built from it.
DesktopHost::DesktopHost(const HostSettings& settings, std::filesystem::path dataDir)
    : settings_(settings), dataDir_(std::move(dataDir)), hostLog_(dataDir_ / HostLogFile),
      analytics_(dataDir_ / AnalyticsFile), leaderboard_(dataDir_ / LeaderboardFile),
      overlay_(std::make_unique<HostOverlay>(
          [this](engine::Vec2 point, bool ended) { return onTouch(point, ended); })) {
    auto registry = std::make_unique<engine::DesktopJavaRegistry>();
    registerActivity(*registry);
    registerAlerts(*registry);
    registerSdks(*registry);
    engine::installJavaBridge(std::move(registry));
    // Screens change under the rectangle (a dialog opens, a button slides in): it moves out of the way.
    frameHookKey_ = engine::SceneController::shared().addFrameHook([this](double) { placeRectangle(); });
}

// The order matters: first nothing new may call in, then a waiting video is told to close, and
// only then are the workers joined, since a join lasts until the work has returned.
DesktopHost::~DesktopHost() {
    engine::SceneController::shared().removeFrameHook(frameHookKey_);
    engine::installJavaBridge(nullptr);
    stopping_ = true;
    {
        // Set under the mutex, so that a thread between testing the flag and going to sleep cannot
        // miss the wake-up.
        std::lock_guard lock(video_.mutex);
        video_.closeRequested = true;
    }
    video_.wake.notify_all();
    // The list is swapped out and joined without the lock, so a worker that needs workersMutex_ on
    // its way out does not block the join.
    std::vector<Worker> workers;
    {
        std::lock_guard lock(workersMutex_);
        workers.swap(workers_);
    }
    for (Worker& worker : workers) {
        worker.thread.join();
    }
    alive_.reset(); // after the workers: they copy it when they post
}

void DesktopHost::startWorker(std::function<void()> work) {
    std::lock_guard lock(workersMutex_);
    // Threads that have ended are joined here, so a long run does not collect them.
    std::erase_if(workers_, [](Worker& worker) {
        if (!*worker.done) {
            return false;
        }
        // The flag is the last thing a worker sets, so this join hardly waits. It must come before
        // the erase: destroying a thread that is still joinable ends the program.
        worker.thread.join();
        return true;
    });
    // Shared between the thread and its list entry, because the entry may move inside the vector
    // while the thread still holds the flag.
    auto done = std::make_shared<std::atomic<bool>>(false);
    workers_.push_back({std::thread([work = std::move(work), done] {
                            work();
                            *done = true;
                        }),
                        done});
}

// The test is made when the task runs, not when it is posted, so a task still queued when the host
// is destroyed does nothing and may therefore use the host freely.
void DesktopHost::postToMain(std::function<void()> task) {
    std::weak_ptr<int> alive = alive_;
    engine::MainThreadQueue::shared().post([alive, task = std::move(task)] {
        if (alive.lock()) {
            task();
        }
    });
}

void DesktopHost::log(const std::string& method, const std::vector<engine::JavaValue>& arguments) const {
    hostLog_.appendCall(method, arguments);
}

void DesktopHost::registerActivity(engine::DesktopJavaRegistry& registry) {
    // Wraps a handler so that each call is logged before it is answered. The handler keeps `name`
    // as a bare pointer, so pass string literals only. The signature is in JNI form: "(JII)V"
    // takes a long and two ints and returns nothing.
    auto add = [&](const char* name, const char* signature,
                   std::function<engine::JavaValue(const std::vector<engine::JavaValue>&)> then) {
        registry.addStatic({kActivity, name, signature},
                           [this, name, then](const std::vector<engine::JavaValue>& arguments) {
                               log(name, arguments);
                               return then(arguments);
                           });
    };
    // Adapts an action without a result to the registry, which expects a value back: it returns an
    // empty JavaValue.
    auto none = [](auto&& action) {
        return [action](const std::vector<engine::JavaValue>& arguments) {
            action(arguments);
            return engine::JavaValue{};
        };
    };
    add("getBannerWidth", "()I", [](const std::vector<engine::JavaValue>&) {
        return engine::JavaValue{
            static_cast<std::int32_t>(engine::SceneController::shared().getFrameSize().width)};
    });
    add("sendScreenTracking", "(Ljava/lang/String;)V", none([this](const auto& a) {
            analytics_.append({{"kind", std::string("screen")}, {"name", stringAt(a, 0)}});
        }));
    add("sendEventTracking", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V",
        none([this](const auto& a) {
            analytics_.append({{"kind", std::string("event")},
                               {"category", stringAt(a, 0)},
                               {"action", stringAt(a, 1)},
                               {"value", intAt(a, 3)}});
        }));
    add("GPGRanking", "(JII)V", none([this](const auto& a) {
            showLeaderboard(std::get<std::int64_t>(a[0]), intAt(a, 1), intAt(a, 2));
        }));
    add("GPGRankingSubmit", "(JII)V", none([this](const auto& a) {
            leaderboard_.submit({std::get<std::int64_t>(a[0]), intAt(a, 1), intAt(a, 2), {}});
        }));
    // Registered without `add`, which would log the call a second time: this record carries an
    // extra field, the time the notification would fire. The second argument is the delay in
    // seconds, so 3600 gives a time one hour ahead. Nothing is scheduled.
    registry.addStatic(
        {kActivity, "showLocalNotification", "(Ljava/lang/String;II)V"},
        [this](const std::vector<engine::JavaValue>& a) {
            hostLog_.appendCall("showLocalNotification", a, {{"fireTime", utcIn(intAt(a, 1))}});
            return engine::JavaValue{};
        });
    add("showSelfAdWall", "(Ljava/lang/String;)V", none([this](const auto& a) { openLink(stringAt(a, 0)); }));
    add("shareTwitter", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
        none([this](const auto& a) { openLink(stringAt(a, 1)); }));
    add("showAdmobRectangle", "(Z)V",
        none([this](const auto& a) { showRectangle("AdMob", std::get<bool>(a[0])); }));
    add("showAdGeneRectangle", "(Z)V",
        none([this](const auto& a) { showRectangle("Ad Generation", std::get<bool>(a[0])); }));
    add("initAdmobBanner", "()V", none([this](const auto&) { showBanner("AdMob"); }));
    add("initADGBanner", "()V", none([this](const auto&) { showBanner("Ad Generation"); }));
    add("initAdmobRectangle", "()V", none([this](const auto&) { prepareRectangle("AdMob"); }));
    add("initADGRectangle", "()V", none([this](const auto&) { prepareRectangle("Ad Generation"); }));
    // These two do nothing beyond the log line that `add` writes.
    add("initAdmobFullScreen", "()V", none([](const auto&) {}));
    add("initADGInterstitial", "()V", none([](const auto&) {}));
    add("showAdmobInterstitial", "()V", none([this](const auto&) { showInterstitial("AdMob"); }));
    add("showADGInterstitial", "()V", none([this](const auto&) { showInterstitial("Ad Generation"); }));
}

void DesktopHost::openLink(const std::string& url) {
    // Outside interactive mode no link is opened and no refusal is recorded; the call itself is
    // already in the log.
    if (settings_.interactive && !openHttpsLink(url)) {
        hostLog_.append({{"refused", url}});
    }
}

// Returns true when the touch is used up. An open panel swallows every touch but acts only on the
// one that ends, so a press or a drag does not close it.
bool DesktopHost::onTouch(engine::Vec2 point, bool ended) {
    if (alert_.view) {
        if (ended) {
            for (int button = 0; button < alert_.count; ++button) {
                if (overlay_panels::contains(alert_.buttons[button], point)) {
                    answerAlert(button);
                    break;
                }
            }
        }
        return true; // modal: nothing below it is touched
    }
    if (leaderboardView_) {
        if (ended) {
            closeLeaderboard();
        }
        return true;
    }
    if (interstitial_) {
        if (ended) {
            closeInterstitial();
        }
        return true;
    }
    return false; // the placeholders let touches through: a click on an ad does nothing here
}

// Returns true when the event is used up. A playing video comes first: it is only asked to close
// here, by the flag and the wake-up, and takes Escape or any mouse button.
bool DesktopHost::handleEvent(const SDL_Event& event) {
    bool escape = event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE;
    bool enter = event.type == SDL_KEYDOWN &&
                 (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER);
    if (video_.playing && (escape || event.type == SDL_MOUSEBUTTONDOWN)) {
        {
            std::lock_guard lock(video_.mutex);
            video_.closeRequested = true;
        }
        video_.wake.notify_all();
        return true;
    }
    if (alert_.view && (enter || escape)) {
        // Enter picks the first button and Escape the last: with two buttons that is 0 and 1, with
        // a single one both give 0.
        answerAlert(enter ? 0 : alert_.count - 1);
        return true;
    }
    if (escape && leaderboardView_) {
        closeLeaderboard();
        return true;
    }
    if (escape && interstitial_) {
        closeInterstitial();
        return true;
    }
    return false;
}

DesktopHost& installDesktopHost(const HostSettings& settings, const std::filesystem::path& dataDir) {
    std::error_code ignored;
    std::filesystem::create_directories(dataDir, ignored);
    // The old host must be gone before the new one is built. By assignment alone its destructor
    // would run after the new constructor and remove the Java bridge just installed.
    installed().reset();
    installed() = std::make_unique<DesktopHost>(settings, dataDir);
    return *installed();
}

void uninstallDesktopHost() {
    installed().reset();
}

// Null before the first install and after an uninstall. The pointer lasts only until the next
// install or uninstall, so fetch it anew rather than keep it.
DesktopHost* desktopHost() {
    return installed().get();
}
