#pragma once

#include "core/AdJson.h"
#include "engine/base/Ref.h"

#include <string>

/// The one door to the Java host activity: advertisements, the self-advertisement page, sharing,
/// leaderboards, analytics tracking, the local notification and the banner width. Every call looks its
/// static Java method up again; a method that cannot be found makes its operation do nothing (and
/// return its default). Holds the live ad and share record. Main thread only.
class NativeCodeLauncher : public engine::RefCounted {
public:
    static constexpr const char* LocalNotificationMessage = "ハナタマを再開しませんか？";
    /// Seconds: 72 hours.
    static constexpr int LocalNotificationInterval = 259200;
    static constexpr const char* JavaClassName = "co/jp/malvorin/AppActivity";
    /// Where the self-advertisement page lives on the maker's server.
    static constexpr const char* SelfAdWallPath = "/self_ad/index.html";
    /// The picture the host attaches to a share.
    static constexpr const char* ShareImageName = "Share.jpg";
    static constexpr int DefaultBannerWidth = 640;

    /// Made on first use, which asks the host once for the banner width; lives until the process ends.
    static NativeCodeLauncher* getInstance();

    /// Common::ResolutionDPWidth = the banner width; run once, by the first getInstance().
    bool init();

    /// DefaultBannerWidth when the host has no answer.
    int getBannerWidth();
    void sendScreenTracking(const std::string& name);
    /// The value reaches Java as an int, truncated toward zero; the label stays on this side.
    void sendEventTracking(const std::string& category, const std::string& action, double value,
                           const std::string& label);
    /// The score reaches Java as a 64-bit integer, truncated and held inside that range.
    void showRanking(double highScore, int stage, int eaten);
    void sendRanking(double highScore, int stage, int eaten);
    void setLocalNotification();
    void showSelfAdWall();
    /// The share text of getSNSWord(), the configured link when it is an https URL (else empty), and the
    /// share picture.
    void sendTwitter();
    /// The network follows GameManager's rectangle flag: set for AdMob, clear for Ad Generation.
    void showRectangle(bool show);
    void initAdmobBanner();
    void initADGBanner();
    void initAdmobRectangle();
    void initADGRectangle();
    void initAdmobFullScreen();
    void initADGInterstitial();
    void showAdmobInterstitial();
    void showADGInterstitial();

    /// Counts the request; on every n-th (n = interstitialDispCount, 1 or less meaning every one) shows
    /// an interstitial of the network drawn by the interstitial rates and starts counting again.
    void showInterstitial();
    /// "今まで合計<eaten>匹食べました #ハナタマ \n <share word>", the eaten total in myriad units.
    std::string getSNSWord() const;

    /// Nothing to do on this platform.
    void getRanking() {}
    void loginGameCenter() {}
    void initAd() {}

    /// A copy of the live record.
    AdJson getAdJson() const { return adJson_; }
    /// Replaces the live record whole.
    void setAdJson(const AdJson& record) { adJson_ = record; }

    /// The maker's web server (scheme and host, e.g. "https://example.com"), a setting of the program.
    void setSelfAdServer(std::string server) { selfAdServer_ = std::move(server); }
    /// The server followed by SelfAdWallPath.
    std::string getSelfAdWallURL() const;

    /// Null until the first getInstance().
    static NativeCodeLauncher* m_instance;

protected:
    NativeCodeLauncher() = default;

private:
    void callRanking(const char* method, double highScore, int stage, int eaten);

    AdJson adJson_;
    std::string selfAdServer_;
};
