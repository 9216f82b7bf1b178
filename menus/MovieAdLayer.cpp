/*
 * Offers a rewarded video, plays it through the ad SDK and closes with or without paying. The path
 * runs from the movie button through onMovieButton and lotteryMovieAd to the SDK, whose call-backs
 * stop and restart the frame loop and end in selfDelete. selfDelete plays a tagged closing
 * sequence, and that tag is what makes later requests to end have no effect. The reward waits in
 * Common::MovieAdRewardPoint from setGetPoint until the closing moves it to
 * Common::BreakBlockCount. The application id has to be set before an offer is created.
 */
#include "menus/MovieAdLayer.h"

#include "core/Common.h"
#include "core/LayoutNodeNames.h"
#include "engine/actions/Actions.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/SceneController.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "native/NativeCodeLauncher.h"
#include "sound/SoundManager.h"

namespace {

constexpr const char* kScreenName = "プレゼント(動画)";

// A static inside a function is built on first use, so the id can be set or read at any point of
// start-up.
std::string& appIdSetting() {
    static std::string appId;
    return appId;
}

// The pointer holds only until the id is next set, so it is fetched afresh for each SDK call and
// not stored.
const char* appId() {
    return appIdSetting().c_str();
}

void playTap(engine::TouchEventType type) {
    if (type == engine::TouchEventType::Began) {
        SoundManager::getInstance()->PlaySE(SoundManager::ButtonTapSE, SEType::Normal, true);
    }
}

} // namespace

// Not to be changed while an offer is open: init registers the delegate under the id of that
// moment, and the detaching later looks the id up again.
void MovieAdLayer::setMovieRewardAppId(std::string id) {
    appIdSetting() = std::move(id);
}

const std::string& MovieAdLayer::getMovieRewardAppId() {
    return appIdSetting();
}

bool MovieAdLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    NativeCodeLauncher::getInstance()->sendScreenTracking(kScreenName);
    engine::Ref<engine::Node> layout = engine::LayoutLoader::load("MovieAdLayer.csb");
    if (layout) {
        addChild(layout);
    }
    // Comes after the layout has been added, so that the opener's fade-in and the closing fade-out
    // carry its widgets along.
    Common::SetCascadeOpacityEnabled(this, true);

    backButton = layout
                     ? dynamic_cast<engine::Button*>(layout->findDescendantByName(LayoutNodeName::BackButton))
                     : nullptr;
    if (backButton) {
        backButton->setPressZoomEnabled(true);
        backButton->addTouchEventListener([this](engine::Widget*, engine::TouchEventType type) {
            playTap(type);
            if (type == engine::TouchEventType::Ended) {
                selfDelete(false);
            }
        });
    }
    movieAdButton =
        layout ? dynamic_cast<engine::Button*>(layout->findDescendantByName(LayoutNodeName::MovieAdButton))
               : nullptr;
    // For the first second the button is dimmed to 128 of 255 and takes no touch; the delayed
    // action below then restores all three settings. The action runs on the button itself, so the
    // pointer it captured is valid whenever it fires.
    if (movieAdButton) {
        movieAdButton->setTouchEnabled(false);
        movieAdButton->setEnabled(false);
        movieAdButton->setOpacity(128);
        movieAdButton->addTouchEventListener([this](engine::Widget*, engine::TouchEventType type) {
            playTap(type);
            if (type == engine::TouchEventType::Ended) {
                onMovieButton();
            }
        });
        engine::Button* button = movieAdButton;
        button->runAction(
            engine::Sequence::create({engine::DelayTime::create(1.0), engine::CallFunc::create([button] {
                                          button->setOpacity(255);
                                          button->setTouchEnabled(true);
                                          button->setEnabled(true);
                                      })}));
    }
    highPointText = layout
                        ? dynamic_cast<engine::Text*>(layout->findDescendantByName(LayoutNodeName::HighPoint))
                        : nullptr;
    if (highPointText) {
        highPointText->setFontName(Common::standardFontName);
    }

    // Claims and swallows each touch that reaches it, which keeps the result screen underneath out
    // of reach while the offer is open.
    engine::Ref<engine::EventListenerTouchOneByOne> listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::SceneController::shared().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener,
                                                                                                  this);

    // An init that fails earlier returns before this point, so delegateAttached stays false and
    // the destructor has nothing to detach.
    Adfurikun::ADFMovieReward::setDelegate(appId(), this);
    delegateAttached = true;
    return true;
}

MovieAdLayer::~MovieAdLayer() {
    // An offer dropped with its scene must not be called back afterwards.
    if (delegateAttached) {
        Adfurikun::ADFMovieReward::detachDelegate(appId());
    }
}

// With a game score of 200 and a ratio of 3, for instance, 600 is stored and shown in shortened
// form. The stored value is what the closing pays, whether or not the layout has a text to show
// it.
void MovieAdLayer::setGetPoint(double gameScore) {
    const double reward = gameScore * Common::watchMovieRatio;
    Common::MovieAdRewardPoint = reward;
    if (highPointText) {
        highPointText->setString(Common::digitOmission(reward, true));
    }
}

void MovieAdLayer::onMovieButton() {
    // The closing assigns the reward to BreakBlockCount instead of adding it, so an amount still
    // waiting there would be lost. The tap is dropped with the button still enabled, and the
    // player can tap again.
    if (Common::BreakBlockCount != 0) {
        return; // the result layer is still counting up
    }
    // Locks out a second tap while the video starts. Nothing unlocks the button again, since both
    // ways on from here lead to the end of the offer.
    movieAdButton->setEnabled(false);
    movieAdButton->setTouchEnabled(false);
    NativeCodeLauncher::getInstance()->sendEventTracking("TouchButton", "WatchMovie", 1, kScreenName);
    lotteryMovieAd();
}

void MovieAdLayer::lotteryMovieAd() {
    if (Adfurikun::ADFMovieReward::isPrepared(appId())) {
        Adfurikun::ADFMovieReward::play(appId());
        // The music stays paused for the length of the video; selfDelete resumes it.
        SoundManager::getInstance()->pauseBGM();
    } else {
        selfDelete(true);
    }
}

// The running closing sequence is itself the state: there is no separate flag to keep in step with
// it.
bool MovieAdLayer::isEnding() const {
    return getActionByTag(kClosingActionTag) != nullptr;
}

// The first request decides. If finishedPlaying is followed by adClose during the 0.75 seconds of
// closing, the second call resumes the music and returns, so the reward is paid once. Likewise, a
// closing begun by the back button is not turned into a paid one.
void MovieAdLayer::selfDelete(bool rewarded) {
    SoundManager::getInstance()->resumeBGM();
    if (isEnding()) {
        return;
    }
    engine::Ref<engine::Sequence> closing =
        engine::Sequence::create({engine::FadeOut::create(0.25), engine::DelayTime::create(0.5),
                                  engine::CallFunc::create([this, rewarded] {
                                      if (rewarded) {
                                          // Set before rewardCallback, because the result layer
                                          // takes the amount from here.
                                          Common::BreakBlockCount = Common::MovieAdRewardPoint;
                                          NativeCodeLauncher::getInstance()->sendEventTracking(
                                              "TouchButton", "WatchComplete", 1, kScreenName);
                                          if (rewardCallback) {
                                              rewardCallback();
                                          }
                                      } else if (closedCallback) {
                                          closedCallback();
                                      }
                                      // Detached before the layer leaves its parent, since the SDK
                                      // holds a plain pointer to it. Clearing the flag keeps the
                                      // destructor from detaching twice, and removeFromParent
                                      // comes last because it may destroy this layer.
                                      Adfurikun::ADFMovieReward::detachDelegate(appId());
                                      delegateAttached = false;
                                      removeFromParent();
                                  })});
    closing->setTag(kClosingActionTag);
    runAction(closing);
}

// Undoes the pause and the stopped animation of startPlaying. It has to run before selfDelete's
// sequence can advance, since actions move only with frames.
void MovieAdLayer::restartFrameLoop() {
    engine::SceneController& controller = engine::SceneController::shared();
    controller.resume();
    controller.startAnimation();
}

// Nothing to do here: lotteryMovieAd asks the SDK whether a video is ready at the moment of the
// tap.
void MovieAdLayer::prepareSuccess(const char*) {}

void MovieAdLayer::startPlaying(const char*, const char*) {
    engine::SceneController& controller = engine::SceneController::shared();
    controller.pause();
    controller.stopAnimation();
}

void MovieAdLayer::finishedPlaying(const char*) {
    restartFrameLoop();
    // A finished video earns the reward even if its screen never reports closing.
    selfDelete(true);
}

// A video that fails pays like one that finished, just as lotteryMovieAd pays when none is
// prepared.
void MovieAdLayer::failedPlaying(const char*) {
    restartFrameLoop();
    selfDelete(true);
}

void MovieAdLayer::adClose(const char*) {
    // Closed before it finished, the video still ends: without this the game stays frozen.
    restartFrameLoop();
    selfDelete(true);
}
