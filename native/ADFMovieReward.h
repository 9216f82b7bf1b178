#pragma once

#include <jni.h>
#include <string>

namespace Adfurikun {

/// Receives the rewarded-video SDK's call-backs for one application id, always on the main thread.
class ADFMovieRewardDelegate {
public:
    virtual ~ADFMovieRewardDelegate() = default;
    virtual void prepareSuccess(const char* appId) { (void)appId; }
    /// `network` names the video's source, as the SDK reports it.
    virtual void startPlaying(const char* appId, const char* network) {
        (void)appId;
        (void)network;
    }
    virtual void finishedPlaying(const char* appId) { (void)appId; }
    virtual void failedPlaying(const char* appId) { (void)appId; }
    virtual void adClose(const char* appId) { (void)appId; }
};

/// The native side of the rewarded-video SDK. Its calls go to the SDK's Java class through the engine's
/// Java bridge (a host without it has no video prepared); the SDK answers through the on... entry
/// points, from any thread, and each answer is posted to the main thread and handed to the delegate
/// registered for its application id at the time it runs there.
class ADFMovieReward {
public:
    static constexpr const char* JavaClassName = "co/jp/malvorin/MovieReward";

    static void initializeWithAppID(const char* appId);
    /// Replaces an earlier delegate of the id; the delegate hears prepareSuccess at once when a video is
    /// prepared already. Not owned: detach it before it goes.
    static void setDelegate(const char* appId, ADFMovieRewardDelegate* delegate);
    static bool isPrepared(const char* appId);
    /// The outcome arrives through the delegate.
    static void play(const char* appId);
    /// No call-back reaches the id's delegate after this, posted ones included.
    static void detachDelegate(const char* appId);

    // Entry points for the SDK's Java side; safe from any thread.
    static void onPrepareSuccess(const std::string& appId);
    static void onStartPlaying(const std::string& appId, const std::string& network);
    static void onFinishedPlaying(const std::string& appId);
    static void onFailedPlaying(const std::string& appId);
    static void onAdClose(const std::string& appId);
};

} // namespace Adfurikun

// The native methods of the SDK's Java class (static, any thread): each hands its answer to the entry
// point of the same name above.
extern "C" {
JNIEXPORT void JNICALL Java_co_jp_malvorin_MovieReward_onPrepareSuccess(JNIEnv* env, jclass type,
                                                                        jstring appId);
JNIEXPORT void JNICALL Java_co_jp_malvorin_MovieReward_onStartPlaying(JNIEnv* env, jclass type, jstring appId,
                                                                      jstring network);
JNIEXPORT void JNICALL Java_co_jp_malvorin_MovieReward_onFinishedPlaying(JNIEnv* env, jclass type,
                                                                         jstring appId);
JNIEXPORT void JNICALL Java_co_jp_malvorin_MovieReward_onFailedPlaying(JNIEnv* env, jclass type,
                                                                       jstring appId);
JNIEXPORT void JNICALL Java_co_jp_malvorin_MovieReward_onAdClose(JNIEnv* env, jclass type, jstring appId);
}
