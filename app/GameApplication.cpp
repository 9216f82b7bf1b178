/*
 * Takes the host's settings through launch and handles the app leaving and returning to the
 * screen. Launch goes in steps that lean on each other: screen sizes, file lookup, animations and
 * sprite sheets, the outside SDKs, saved game data, then the splash scene, with the ads set up
 * last. The splash scene carries the configuration address and download limits and reports a quit
 * back through a callback. Going to the background stops the frame loop and music; coming back
 * restarts both.
 */
#include "app/GameApplication.h"

#include "config/SplashScene.h"
#include "core/Common.h"
#include "core/GameManager.h"
#include "engine/anim/AnimationRegistry.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneController.h"
#include "menus/MovieAdLayer.h"
#include "native/ADFMovieReward.h"
#include "native/AnalyticsSdk.h"
#include "native/NativeCodeLauncher.h"
#include "sound/SoundManager.h"

// Built on the first call and kept until the process ends, so the returned reference stays valid.
const std::vector<std::string>& GameApplication::searchPaths() {
    static const std::vector<std::string> paths = {
        "audio",
        "csv",
        "fonts",
        "image/background",
        "image/game",
        "image/game/header_BG",
        "image/game/barrier",
        "image/game/other",
        "image/game/progress",
        "image/game/player",
        "image/game/deathblow",
        "image/splash",
        "res",
    };
    return paths;
}

bool GameApplication::onLaunched() {
    // The host made the view; the frame size is the screen's.
    engine::SceneController& controller = engine::SceneController::shared();
    Common::ResolutionSize = controller.getFrameSize();
    Common::ResolutionDPWidth = Common::ResolutionSize.width;
    controller.setAnimationInterval(1.0 / 60.0);
    controller.setDesignResolutionSize({640, 1136});
    Common::visibleSize = controller.getVisibleSize();

    // The loads below pass bare file names, so the search paths have to be in place before them.
    engine::FileUtils::shared().setSearchPaths(searchPaths());
    // A missing file leaves its animations or frames out; the screens that use them draw less.
    for (const char* file : {"effect_nose.ssbp", "effect_small.ssbp", "paku_effect.ssbp"}) {
        (void)engine::AnimationRegistry::shared().addFile(file);
    }
    // Each name stands for a pair: "Enemy_1" loads Enemy_1.plist with Enemy_1.png.
    for (const char* sheet : {"Enemy_1", "Enemy_2", "Player_1"}) {
        (void)engine::SpriteFrameCache::shared().addSpriteFramesWithFile(std::string(sheet) + ".plist",
                                                                         std::string(sheet) + ".png");
    }

    AnalyticsSdk::start(settings_.analyticsAppNumber, settings_.analyticsAppKey);
    MovieAdLayer::setMovieRewardAppId(settings_.movieRewardAppId);
    Adfurikun::ADFMovieReward::initializeWithAppID(settings_.movieRewardAppId.c_str());

    GameManager* manager = GameManager::getInstance();
    // Has to run before rankingEnabled is read below, or the login would be decided without the
    // loaded data.
    manager->loadGameData();
    NativeCodeLauncher* launcher = NativeCodeLauncher::getInstance();
    launcher->setSelfAdServer(settings_.selfAdServer);
    if (manager->rankingEnabled) {
        launcher->loginGameCenter();
    }

    SplashSettings splash;
    splash.serverUrl = settings_.configServerUrl;
    splash.limits = settings_.downloadLimits;
    // The callback holds a plain pointer to this object, which must therefore outlive it. It just
    // sets the flag; quitting is left to whoever reads quitAtConfigurationAlert().
    splash.onQuit = [this] { quitAtAlert_ = true; };
    controller.runWithScene(SplashScene::createScene(std::move(splash)));

    launcher->initAd();
    launcher->initAdmobFullScreen();
    launcher->initADGInterstitial();
    return true;
}

void GameApplication::onEnterBackground() {
    engine::SceneController::shared().stopAnimation();
    NativeCodeLauncher::getInstance()->setLocalNotification();
    SoundManager::getInstance()->pauseBGM();
}

void GameApplication::onEnterForeground() {
    engine::SceneController::shared().startAnimation();
    Common::ActiveGamePlayCount = 0;
    // The login is asked for again on each return, not just at launch, as long as ranking is on.
    if (GameManager::getInstance()->rankingEnabled) {
        NativeCodeLauncher::getInstance()->loginGameCenter();
    }
    SoundManager::getInstance()->resumeBGM();
}
