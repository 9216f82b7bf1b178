/*
 * Links the game with a Java movie-reward SDK in both directions. Requests go out through callSdk
 * as static Java calls; events come in through the JNI functions at the end, become UTF-8 strings
 * and are queued by postToDelegate for the main thread. Both sides meet in one unlocked map from
 * application id to delegate, so delegates must be set and detached on the main thread.
 */
#include "native/ADFMovieReward.h"

#include "engine/base/MainThreadQueue.h"
#include "engine/java/JavaBridge.h"
#include "engine/java/Utf16.h"

#include <functional>
#include <map>

namespace Adfurikun {

namespace {

/// Main thread only: the delegates by application id.
std::map<std::string, ADFMovieRewardDelegate*>& delegates() {
    static std::map<std::string, ADFMovieRewardDelegate*> registered;
    return registered;
}

// A null id is sent as an empty string. One string is passed, so the signature must declare a
// single String parameter.
engine::JavaResult callSdk(const char* method, const char* signature, const char* appId) {
    return engine::javaBridge().callStatic({ADFMovieReward::JavaClassName, method, signature},
                                           {std::string(appId ? appId : "")});
}

/// Runs `deliver` on the main thread with the delegate of the id then registered, if any.
void postToDelegate(const std::string& appId,
                    std::function<void(ADFMovieRewardDelegate&, const char*)> deliver) {
    // The delegate is looked up when the job runs, not when it is posted: one detached in between
    // gets nothing, and a replacement gets the event.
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
    // The movie may have become ready before this delegate was set, so the event is queued again
    // for it. A null delegate stays in the map and is passed over on delivery.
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

// The map holds plain pointers and owns no delegate, so each must be detached before it is
// destroyed.
void ADFMovieReward::detachDelegate(const char* appId) {
    delegates().erase(appId ? appId : "");
}

void ADFMovieReward::onPrepareSuccess(const std::string& appId) {
    postToDelegate(appId, [](ADFMovieRewardDelegate& d, const char* id) { d.prepareSuccess(id); });
}

void ADFMovieReward::onStartPlaying(const std::string& appId, const std::string& network) {
    // network is copied into the job, which can run after the caller's string is gone.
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

namespace {

/// UTF-8 of a Java string; empty for null.
std::string textOf(JNIEnv* env, jstring text) {
    if (!env || !text) {
        return {};
    }
    // The length counts UTF-16 units, and the text is copied out, so nothing has to be released.
    // An emoji of two units becomes four UTF-8 bytes.
    std::u16string units(static_cast<std::size_t>(env->GetStringLength(text)), u'\0');
    env->GetStringRegion(text, 0, static_cast<jsize>(units.size()), reinterpret_cast<jchar*>(units.data()));
    return engine::utf16ToUtf8(units);
}

} // namespace

extern "C" {

// The Java runtime finds these functions by name, which spells out package, class and method, so a
// rename on one side alone breaks the link.
JNIEXPORT void JNICALL Java_co_jp_malvorin_MovieReward_onPrepareSuccess(JNIEnv* env, jclass, jstring appId) {
    Adfurikun::ADFMovieReward::onPrepareSuccess(textOf(env, appId));
}

JNIEXPORT void JNICALL Java_co_jp_malvorin_MovieReward_onStartPlaying(JNIEnv* env, jclass, jstring appId,
                                                                      jstring network) {
    Adfurikun::ADFMovieReward::onStartPlaying(textOf(env, appId), textOf(env, network));
}

JNIEXPORT void JNICALL Java_co_jp_malvorin_MovieReward_onFinishedPlaying(JNIEnv* env, jclass, jstring appId) {
    Adfurikun::ADFMovieReward::onFinishedPlaying(textOf(env, appId));
}

JNIEXPORT void JNICALL Java_co_jp_malvorin_MovieReward_onFailedPlaying(JNIEnv* env, jclass, jstring appId) {
    Adfurikun::ADFMovieReward::onFailedPlaying(textOf(env, appId));
}

JNIEXPORT void JNICALL Java_co_jp_malvorin_MovieReward_onAdClose(JNIEnv* env, jclass, jstring appId) {
    Adfurikun::ADFMovieReward::onAdClose(textOf(env, appId));
}

} // extern "C"
