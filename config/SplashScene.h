#pragma once

#include "config/SplashSettings.h"
#include "engine/scene/Layer.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Scene;
class Sprite;
} // namespace engine

/// The first scene: shows the splash picture, downloads the two configuration files, parses them into
/// Common and the ad and share record, and cross-fades into the main game scene once both are parsed.
/// A download lands in a staging file that replaces the saved copy only when it is valid, so a bad
/// answer never costs the copy a later offline start falls back to.
class SplashScene : public engine::Layer {
public:
    static constexpr const char* JsonDownloadId = "JsonDownloadId";
    static constexpr const char* AdJsonDownloadId = "AdJsonDownloadId";
    static constexpr const char* GameJsonServerPath = "/malvorin/ridovududa_android.json";
    static constexpr const char* AdJsonServerPath = "/gr_ads/json/and_hanatama.json";
    static constexpr const char* AdJsonFileName = "and_hanatama.json";
    static constexpr const char* FailureMessage =
        "必要データのダウンロードに失敗しました\n電波状態等を確認してください";

    static engine::Ref<engine::Scene> createScene(SplashSettings settings = {});
    static engine::Ref<SplashScene> create(SplashSettings settings) {
        return engine::createInitialized<SplashScene>(std::move(settings));
    }
    ~SplashScene() override;

    /// Starts both downloads; a file whose download still runs is not asked for twice.
    void downloadStart();
    /// Parses the saved file of that kind and, once both are parsed, enters the main scene (once).
    void loadJson(const std::string& path, const std::string& kind);
    bool parseJson(const std::string& path);
    bool parseAdJson(const std::string& path);
    /// The whole file, zero-terminated when `asText`; empty when it cannot be opened.
    static std::optional<std::vector<char>> getDataChar(const std::string& path, bool asText);

    bool isGameJsonLoaded() const { return gameJsonLoaded; }
    bool isAdJsonLoaded() const { return adJsonLoaded; }
    bool isAlertShowing() const { return alertShowing; }
    /// A download of either file is still under way.
    bool isDownloading() const { return gameFile_.downloading || adFile_.downloading; }

protected:
    SplashScene() = default;
    using engine::Layer::init; // the plain init stays reachable beside this one
    bool init(SplashSettings settings);

private:
    /// One of the two files: where it comes from, where it is kept, and its download.
    struct RemoteFile {
        std::string kind;
        std::string serverPath;
        std::string savedPath;
        std::string identifier;
        std::unique_ptr<engine::Downloader> downloader;
        bool downloading = false;
        std::string stagingPath() const { return savedPath + ".download"; }
    };

    void setUpFile(RemoteFile& file);
    void onDownloaded(RemoteFile& file);
    void onFailed(RemoteFile& file);
    void showFailureAlert();
    void enterMainScene();

    SplashSettings settings_;
    bool gameJsonLoaded = false;
    bool adJsonLoaded = false;
    bool alertShowing = false;
    bool mainSceneEntered = false;
    RemoteFile gameFile_;
    RemoteFile adFile_;
    engine::Sprite* splashSprite = nullptr;
    /// Alert answers may come after this layer is gone; they hold this weakly.
    std::shared_ptr<SplashScene*> liveness_ = std::make_shared<SplashScene*>(this);
};
