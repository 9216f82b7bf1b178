#include "native/ADFMovieReward.h"

#include "engine/base/MainThreadQueue.h"
#include "engine/java/JavaBridge.h"

#include <functional>
#include <map>

namespace Adfurikun {

namespace {

/// Main thread only: the delegates by application id.
std::map<std::string, ADFMovieRewardDelegate*>& delegates() {
    static std::map<std::string, ADFMovieRewardDelegate*> registered;
    return registered;
}

engine::JavaResult callSdk(const char* method, const char* signature, const char* appId) {
    return engine::javaBridge().callStatic({ADFMovieReward::JavaClassName, method, signature},
                                           {std::string(appId ? appId : "")});
}

/// Runs `deliver` on the main thread with the delegate of the id then registered, if any.
void postToDelegate(const std::string& appId,
                    std::function<void(ADFMovieRewardDelegate&, const char*)> deliver) {
    engine::MainThreadQueue::shared().post([appId, deliver = std::move(deliver)] {
        auto it = delegates().find(appId);
        if (it != delegates().end() && it->second) {
            deliver(*it->second, appId.c_str());
        }
    });
}

} // namespace

void ADFMovieReward::initializeWithAppID(const char* appId) {
    callSdk("initializeWithAppID", "(Ljava/lang/String;)V", appId);
}

void ADFMovieReward::setDelegate(const char* appId, ADFMovieRewardDelegate* delegate) {
    std::string id = appId ? appId : "";
    delegates()[id] = delegate;
    if (delegate && isPrepared(appId)) {
        onPrepareSuccess(id);
    }
}

bool ADFMovieReward::isPrepared(const char* appId) {
    return callSdk("isPrepared", "(Ljava/lang/String;)Z", appId).boolOr(false);
}

void ADFMovieReward::play(const char* appId) {
    callSdk("play", "(Ljava/lang/String;)V", appId);
}

void ADFMovieReward::detachDelegate(const char* appId) {
    delegates().erase(appId ? appId : "");
}

void ADFMovieReward::onPrepareSuccess(const std::string& appId) {
    postToDelegate(appId, [](ADFMovieRewardDelegate& d, const char* id) { d.prepareSuccess(id); });
}

void ADFMovieReward::onStartPlaying(const std::string& appId, const std::string& network) {
    postToDelegate(
        appId, [network](ADFMovieRewardDelegate& d, const char* id) { d.startPlaying(id, network.c_str()); });
}

void ADFMovieReward::onFinishedPlaying(const std::string& appId) {
    postToDelegate(appId, [](ADFMovieRewardDelegate& d, const char* id) { d.finishedPlaying(id); });
}

void ADFMovieReward::onFailedPlaying(const std::string& appId) {
    postToDelegate(appId, [](ADFMovieRewardDelegate& d, const char* id) { d.failedPlaying(id); });
}

void ADFMovieReward::onAdClose(const std::string& appId) {
    postToDelegate(appId, [](ADFMovieRewardDelegate& d, const char* id) { d.adClose(id); });
}

} // namespace Adfurikun
