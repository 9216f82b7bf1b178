/*
 * Turns host operations into static Java calls: callHost() hands a method name, a JNI signature
 * and matching arguments to the engine's Java bridge. Scores and event values are first brought
 * into the range of the Java integer type. The first getInstance() makes the object, whose init()
 * stores the banner width in Common. The record in adJson_ supplies the share link, the share word
 * and the interstitial counter, so setAdJson() changes what later calls do.
 */
#include "native/NativeCodeLauncher.h"

#include "core/Common.h"
#include "core/GameManager.h"
#include "core/UDManager.h"
#include "engine/java/JavaBridge.h"
#include "native/AdNetworkChoice.h"
#include "native/ShareLink.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// The compiler cannot check method or signature: after a rename on the Java side this still
// builds, and the operation then does nothing.
engine::JavaResult callHost(const char* method, const char* signature,
                            const std::vector<engine::JavaValue>& arguments = {}) {
    return engine::javaBridge().callStatic({NativeCodeLauncher::JavaClassName, method, signature}, arguments);
}

/// Truncation toward zero; a plain conversion is undefined outside the target range, which a long
/// game's score (n^10) leaves, so the range ends stand in for what lies beyond them. NaN gives 0.
template <class Int> Int truncatedInRange(double value) {
    constexpr double lowest = static_cast<double>(std::numeric_limits<Int>::min());
    // 2^63 (or 2^31) exactly: the largest value is not representable as a double.
    constexpr double beyond = -lowest;
    // NaN compares false with both range ends, so without this test it would reach the cast.
    if (std::isnan(value)) {
        return 0;
    }
    // For a 32-bit int, 3e9 is past 2^31 and gives 2147483647; 2147483647.9 is below it, and the
    // cast cuts it to the same number.
    if (value >= beyond) {
        return std::numeric_limits<Int>::max();
    }
    if (value <= lowest) {
        return std::numeric_limits<Int>::min();
    }
    return static_cast<Int>(value);
}

} // namespace

NativeCodeLauncher* NativeCodeLauncher::m_instance = nullptr;

// init() runs inside createInitialized(), while m_instance is still null. Code called from init()
// must not use getInstance(), which would re-enter the static's initialization.
NativeCodeLauncher* NativeCodeLauncher::getInstance() {
    if (!m_instance) {
        // Held for the life of the process.
        static engine::Ref<NativeCodeLauncher> instance = engine::createInitialized<NativeCodeLauncher>();
        m_instance = instance.get();
    }
    return m_instance;
}

bool NativeCodeLauncher::init() {
    Common::ResolutionDPWidth = static_cast<float>(getBannerWidth());
    return true;
}

int NativeCodeLauncher::getBannerWidth() {
    return callHost("getBannerWidth", "()I").intOr(DefaultBannerWidth);
}

void NativeCodeLauncher::sendScreenTracking(const std::string& name) {
    callHost("sendScreenTracking", "(Ljava/lang/String;)V", {name});
}

void NativeCodeLauncher::sendEventTracking(const std::string& category, const std::string& action,
                                           double value, const std::string&) {
    callHost("sendEventTracking", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V",
             {category, action, std::string(), truncatedInRange<std::int32_t>(value)});
}

void NativeCodeLauncher::callRanking(const char* method, double highScore, int stage, int eaten) {
    callHost(method, "(JII)V",
             {truncatedInRange<std::int64_t>(highScore), std::int32_t{stage}, std::int32_t{eaten}});
}

void NativeCodeLauncher::showRanking(double highScore, int stage, int eaten) {
    callRanking("GPGRanking", highScore, stage, eaten);
}

void NativeCodeLauncher::sendRanking(double highScore, int stage, int eaten) {
    callRanking("GPGRankingSubmit", highScore, stage, eaten);
}

void NativeCodeLauncher::setLocalNotification() {
    callHost(
        "showLocalNotification", "(Ljava/lang/String;II)V",
        {std::string(LocalNotificationMessage), std::int32_t{LocalNotificationInterval}, std::int32_t{1}});
}

std::string NativeCodeLauncher::getSelfAdWallURL() const {
    std::string server = selfAdServer_;
    // SelfAdWallPath begins with a slash, so a server ending in one or more would double it. With
    // no server set, the result is the path alone.
    while (!server.empty() && server.back() == '/') {
        server.pop_back();
    }
    return server + SelfAdWallPath;
}

void NativeCodeLauncher::showSelfAdWall() {
    callHost("showSelfAdWall", "(Ljava/lang/String;)V", {getSelfAdWallURL()});
}

void NativeCodeLauncher::sendTwitter() {
    callHost("shareTwitter", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
             {getSNSWord(), shareLinkOrEmpty(adJson_.shareURL), std::string(ShareImageName)});
}

void NativeCodeLauncher::showRectangle(bool show) {
    // The flag is read on hiding too, so it must not change while a rectangle is shown, or the
    // hide goes to the other network.
    const char* method =
        GameManager::getInstance()->admobRectangle ? "showAdmobRectangle" : "showAdGeneRectangle";
    callHost(method, "(Z)V", {show});
}

void NativeCodeLauncher::initAdmobBanner() {
    callHost("initAdmobBanner", "()V");
}

void NativeCodeLauncher::initADGBanner() {
    callHost("initADGBanner", "()V");
}

void NativeCodeLauncher::initAdmobRectangle() {
    callHost("initAdmobRectangle", "()V");
}

void NativeCodeLauncher::initADGRectangle() {
    callHost("initADGRectangle", "()V");
}

void NativeCodeLauncher::initAdmobFullScreen() {
    callHost("initAdmobFullScreen", "()V");
}

void NativeCodeLauncher::initADGInterstitial() {
    callHost("initADGInterstitial", "()V");
}

void NativeCodeLauncher::showAdmobInterstitial() {
    callHost("showAdmobInterstitial", "()V");
}

void NativeCodeLauncher::showADGInterstitial() {
    callHost("showADGInterstitial", "()V");
}

void NativeCodeLauncher::showInterstitial() {
    // With interstitialDispCount 3, two calls only count to 1 and 2; the third shows and resets to
    // 0. The count is part of adJson_, so setAdJson() replaces it as well.
    adJson_.interstitialCount += 1;
    if (adJson_.interstitialCount < adJson_.interstitialDispCount) {
        return;
    }
    AdJson record = adJson_;
    // Rates of 70 and 30 draw k from 0 to 100; AdMob takes 0 to 69, which is 70 of 101 outcomes.
    if (isAdmobDrawn(record.interstitialRates)) {
        showAdmobInterstitial();
    } else {
        showADGInterstitial();
    }
    adJson_.interstitialCount = 0;
}

std::string NativeCodeLauncher::getSNSWord() const {
    double eaten = UDManager::getSavedInt(UDManager::TotalBreakCount);
    return "今まで合計" + Common::digitOmission(eaten, true) + "匹食べました #ハナタマ \n " +
           adJson_.shareWord;
}
