/*
 * Checks that the analytics start reaches Java and that reward-video events find their way back.
 * Playing a video calls into Java, whose player thread reports through the registered native
 * methods. The reports wait for step(), which hands them on the main thread to the delegate set
 * for that app id. The delegate is a plain pointer to a recorder local to the test, so it has to
 * be detached before the test ends.
 */
#include "NativeBridgeFixture.h"
#include "native/ADFMovieReward.h"
#include "native/AnalyticsSdk.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

using Adfurikun::ADFMovieReward;

/// Records what the SDK reports, and on which thread.
class Recorder : public Adfurikun::ADFMovieRewardDelegate {
public:
    void prepareSuccess(const char* appId) override { note("prepared", appId); }
    void startPlaying(const char* appId, const char* network) override {
        note("start", appId);
        heard += std::string("(") + network + ") ";
    }
    void finishedPlaying(const char* appId) override { note("finished", appId); }
    void failedPlaying(const char* appId) override { note("failed", appId); }
    void adClose(const char* appId) override { note("close", appId); }

    std::string heard;
    bool offMainThread = false;

private:
    void note(const char* what, const char* appId) {
        heard += std::string(what) + " " + appId + " ";
        // The flag stays set once any report has come from another thread.
        offMainThread |= std::this_thread::get_id() != main_;
    }
    // Taken when the recorder is constructed, so a recorder has to be created on the main thread.
    std::thread::id main_ = std::this_thread::get_id();
};

class SdkBridgeTest : public native_testing::NativeBridgeFixture {
protected:
    void SetUp() override {
        NativeBridgeFixture::SetUp();
        auto native = [](const char* name, const char* signature, void* function) {
            return engine::JavaNativeMethod{name, signature, function};
        };
        // The names and signatures have to match the native methods declared in the Java class, or
        // registration fails and the test stops here. The start report carries two strings, the
        // app id and the network.
        ASSERT_TRUE(
            java.registerNatives(
                    ADFMovieReward::JavaClassName,
                    {native("onPrepareSuccess", "(Ljava/lang/String;)V",
                            reinterpret_cast<void*>(&Java_co_jp_malvorin_MovieReward_onPrepareSuccess)),
                     native("onStartPlaying", "(Ljava/lang/String;Ljava/lang/String;)V",
                            reinterpret_cast<void*>(&Java_co_jp_malvorin_MovieReward_onStartPlaying)),
                     native("onFinishedPlaying", "(Ljava/lang/String;)V",
                            reinterpret_cast<void*>(&Java_co_jp_malvorin_MovieReward_onFinishedPlaying)),
                     native("onFailedPlaying", "(Ljava/lang/String;)V",
                            reinterpret_cast<void*>(&Java_co_jp_malvorin_MovieReward_onFailedPlaying)),
                     native("onAdClose", "(Ljava/lang/String;)V",
                            reinterpret_cast<void*>(&Java_co_jp_malvorin_MovieReward_onAdClose))})
                .ok());
    }
};

TEST_F(SdkBridgeTest, TheAnalyticsStartReachesJava) {
    // The log notes only the length of the second argument, so the check covers its 32 characters
    // but not their content.
    AnalyticsSdk::start("42", "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(takeCalls(), "start(42, 32 characters)");
}

TEST_F(SdkBridgeTest, AVideoWatchedInJavaReachesTheDelegateOnTheMainThreadOnTheNextFrame) {
    const char* appId = "0123456789abcdef01234567";
    Recorder recorder;
    ADFMovieReward::initializeWithAppID(appId);
    ADFMovieReward::setDelegate(appId, &recorder);
    ASSERT_TRUE(ADFMovieReward::isPrepared(appId));
    ADFMovieReward::play(appId); // returns once Java's player thread has called back
    // The test asks isPrepared once; the other entry is a question the bridge asks by itself.
    EXPECT_EQ(takeCalls(), std::string("initializeWithAppID(") + appId + ")\nisPrepared(" + appId +
                               ")\nisPrepared(" + appId + ")\nplay(" + appId + ")");
    // Java has already called back by now, but the reports are still waiting for a frame.
    EXPECT_EQ(recorder.heard, "");
    step();
    std::string id = appId;
    // One step delivers all four reports, in the order in which a video runs.
    EXPECT_EQ(recorder.heard,
              "prepared " + id + " start " + id + " (stand-in) finished " + id + " close " + id + " ");
    EXPECT_FALSE(recorder.offMainThread);
    ADFMovieReward::detachDelegate(appId);
}

TEST_F(SdkBridgeTest, AnswersForAnotherIdOrAfterDetachingReachNobody) {
    Recorder recorder;
    ADFMovieReward::setDelegate("mine", &recorder);
    step(); // a video prepared earlier announces itself to a new delegate
    recorder.heard.clear();
    takeCalls();
    // Reports are matched by app id, so those for "theirs" pass the delegate of "mine" by.
    ADFMovieReward::play("theirs");
    step();
    EXPECT_EQ(recorder.heard, "");
    ADFMovieReward::play("mine");
    // Detaching falls between the reports and their delivery. The delegate therefore has to be
    // looked up when the frame runs; a pointer kept from the time of the report would still reach
    // the recorder.
    ADFMovieReward::detachDelegate("mine");
    step();
    EXPECT_EQ(recorder.heard, "");
}

} // namespace
