/*
 * Brings two remote configuration files onto the device and into memory, then opens the next
 * scene. Each file takes the same path: download to a staging file, check, rename over the saved
 * copy, parse the saved copy. A failed download skips to the last step, so both outcomes end in
 * loadJson, which sets one flag per file and moves on when both are set. A saved copy that cannot
 * be used raises an alert, whose retry goes back to downloadStart.
 */
#include "config/SplashScene.h"

#include "config/AdSettingsFile.h"
#include "config/ConfigJson.h"
#include "config/GameParameterFile.h"
#include "core/Common.h"
#include "core/GameManager.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneController.h"
#include "native/AlertViewManager.h"
#include "native/NativeCodeLauncher.h"
#include "play/MainGameScene.h"

#include <cstdio>

namespace {

constexpr double kCrossFadeSeconds = 0.5;

// On POSIX systems rename replaces an existing target in one step, so the saved path holds either
// the old file or the new one, not a mixture.
bool replaceFile(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

} // namespace

engine::Ref<engine::Scene> SplashScene::createScene(SplashSettings settings) {
    engine::Ref<engine::Scene> scene = engine::Scene::create();
    engine::Ref<SplashScene> layer = SplashScene::create(std::move(settings));
    if (!scene || !layer) {
        return nullptr;
    }
    scene->addChild(layer);
    return scene;
}

SplashScene::~SplashScene() = default;

bool SplashScene::init(SplashSettings settings) {
    if (!Layer::init()) {
        return false;
    }
    // The settings must be stored before the set-up below: setUpFile reads the limits from
    // settings_ and downloadStart the server address.
    settings_ = std::move(settings);
    NativeCodeLauncher::getInstance()->sendScreenTracking("スプラッシュ");

    const char* picture = getContentSize().height <= 960 ? "splash_640_960.png" : "splash_640_1136.png";
    if (engine::Ref<engine::Sprite> sprite = engine::Sprite::create(picture)) {
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(0, 0);
        addChild(sprite);
        splashSprite = sprite.get();
    }

    const std::string folder = engine::FileUtils::shared().getWritablePath();
    gameFile_ = {JsonDownloadId, GameJsonServerPath, folder + Common::JsonFileName, "", nullptr, false};
    adFile_ = {AdJsonDownloadId, AdJsonServerPath, folder + AdJsonFileName, AdJsonDownloadId, nullptr, false};
    setUpFile(gameFile_);
    setUpFile(adFile_);
    downloadStart();
    return true;
}

// The handlers capture `file` by reference, so it has to be one of this layer's own members and
// not a temporary.
void SplashScene::setUpFile(RemoteFile& file) {
    file.downloader = std::make_unique<engine::Downloader>(settings_.limits);
    // The downloaders belong to this layer and drop their results when it goes,
    // so `this` outlives every handler call.
    file.downloader->setSuccessHandler([this, &file](const engine::DownloadTask&) { onDownloaded(file); });
    file.downloader->setErrorHandler(
        [this, &file](const engine::DownloadTask&, const engine::DownloadError&) { onFailed(file); });
}

void SplashScene::downloadStart() {
    for (RemoteFile* file : {&gameFile_, &adFile_}) {
        if (file->downloading) {
            continue;
        }
        // Set before download() is called, so that a handler running within that call would clear
        // the flag and not have its change overwritten.
        file->downloading = true;
        file->downloader->download(
            {settings_.serverUrl + file->serverPath, file->stagingPath(), file->identifier});
    }
}

void SplashScene::onDownloaded(RemoteFile& file) {
    file.downloading = false;
    const std::string staged = file.stagingPath();
    std::optional<rapidjson::Document> document = ConfigJson::readObject(staged);
    const bool valid = document && (&file == &gameFile_ ? GameParameterFile::isValid(*document)
                                                        : AdSettingsFile::isValid(*document));
    // An invalid answer counts as a failed download: the saved copy stays as it
    // was.
    if (!valid || !replaceFile(staged, file.savedPath)) {
        std::remove(staged.c_str());
    }
    // The saved copy is read even after a rejected answer, so a file from an earlier run can still
    // start the game.
    loadJson(file.savedPath, file.kind);
}

// With a usable saved copy the player sees no alert; one appears only when loadJson cannot parse
// that copy.
void SplashScene::onFailed(RemoteFile& file) {
    file.downloading = false;
    loadJson(file.savedPath, file.kind);
}

// A flag once set stays set. If the game file parses and the ad file does not, the alert opens,
// and a retry only needs the ad file to succeed before the main scene is entered.
void SplashScene::loadJson(const std::string& path, const std::string& kind) {
    if (kind == JsonDownloadId) {
        if (parseJson(path)) {
            gameJsonLoaded = true;
        } else {
            showFailureAlert();
        }
    } else if (kind == AdJsonDownloadId) {
        if (parseAdJson(path)) {
            adJsonLoaded = true;
        } else {
            showFailureAlert();
        }
    }
    if (gameJsonLoaded && adJsonLoaded) {
        enterMainScene();
    }
}

bool SplashScene::parseJson(const std::string& path) {
    std::optional<rapidjson::Document> document = ConfigJson::readObject(path);
    // Checked again here because the saved copy may come from an earlier run. Returning before
    // apply leaves Common and the record untouched.
    if (!document || !GameParameterFile::isValid(*document)) {
        return false;
    }
    NativeCodeLauncher* launcher = NativeCodeLauncher::getInstance();
    // The two files fill one shared record. Starting from its current value keeps what the other
    // file has already set, whichever arrives first.
    AdJson record = launcher->getAdJson();
    GameParameterFile::apply(*document, record);
    launcher->setAdJson(record);
    return true;
}

bool SplashScene::parseAdJson(const std::string& path) {
    std::optional<rapidjson::Document> document = ConfigJson::readObject(path);
    if (!document || !AdSettingsFile::isValid(*document)) {
        return false;
    }
    NativeCodeLauncher* launcher = NativeCodeLauncher::getInstance();
    AdJson record = launcher->getAdJson();
    AdSettingsFile::apply(*document, record);
    launcher->setAdJson(record);
    return true;
}

std::optional<std::vector<char>> SplashScene::getDataChar(const std::string& path, bool asText) {
    return ConfigJson::readFile(path, asText);
}

void SplashScene::showFailureAlert() {
    // One alert at a time: a second failure while it is open waits for the
    // answer, whose retry fetches both files again anyway.
    if (alertShowing) {
        return;
    }
    alertShowing = true;
    // The callback holds a weak pointer and not `this`: liveness_ dies with the layer, after which
    // lock() gives null and the answer is ignored.
    std::weak_ptr<SplashScene*> alive = liveness_;
    AlertViewManager::getInstance()->showAlertView(
        "", FailureMessage,
        [alive](AlertViewManager::ButtonType button) {
            std::shared_ptr<SplashScene*> self = alive.lock();
            if (!self) {
                return;
            }
            SplashScene* splash = *self;
            // Cleared before the retry starts; otherwise a new failure would return early above
            // and show the player nothing.
            splash->alertShowing = false;
            if (button == AlertViewManager::ButtonType::First) {
                splash->downloadStart();
                return;
            }
            if (splash->settings_.onQuit) {
                splash->settings_.onQuit();
            }
            engine::SceneController::shared().end();
        },
        AlertViewManager::ButtonCount::Two, "再試行", "キャンセル");
}

void SplashScene::enterMainScene() {
    // Both flags can be set while a download still runs: after a retry the ad file may arrive
    // first and complete the pair, and the game file's later arrival calls this again.
    if (mainSceneEntered) {
        return;
    }
    mainSceneEntered = true;
    // The reset comes after both files are parsed and before the next scene is built, so that
    // scene is created from the reset state.
    GameManager::getInstance()->resetGameParameter();
    engine::Ref<engine::Scene> next =
        settings_.createMainScene ? settings_.createMainScene() : MainGameScene::createScene();
    if (next) {
        engine::SceneController::shared().replaceScene(next, kCrossFadeSeconds);
    }
}
