/*
 * Checks the bridge across threads: a native thread calling into Java, and Java calling a native
 * function from a thread of its own. The native function only posts a task to MainThreadQueue, and
 * the task fills an inbox when the main thread runs the queue. The inbox pointer and the main
 * thread's id are globals, because a function registered with JNI cannot capture anything; the
 * test must set both before it triggers the callback.
 */
#include "JniBridgeFixture.h"

#include <thread>

using engine::JavaCallStatus;
using engine::MainThreadQueue;

namespace {

struct Answer {
    int button;
    int id;
    // Noted when Java calls in, not when the task runs later.
    bool answeredOffTheMainThread;
};

/// Where the native callback's posted tasks deliver; set by the one test that expects answers.
std::vector<Answer>* answerInbox = nullptr;
std::thread::id mainThread;

// Java calls this on its own thread. Like the game's entry point it only copies the ints into a task
// for the main thread.
void JNICALL onClickCallback(JNIEnv*, jobject, jint button, jint id) {
    // Has to be taken here, since inside the task the current thread would be the one running the
    // queue.
    bool offMain = std::this_thread::get_id() != mainThread;
    MainThreadQueue::shared().post([button, id, offMain] {
        // Without an inbox a late answer is dropped.
        if (answerInbox) {
            answerInbox->push_back({button, id, offMain});
        }
    });
}

} // namespace

class JniBridgeThreadTest : public JniBridgeFixture {
protected:
    // The inbox points to a local of the test body, which is gone by now, so it is cleared before
    // anything else.
    void TearDown() override {
        answerInbox = nullptr;
        JniBridgeFixture::TearDown();
    }
};

TEST_F(JniBridgeThreadTest, a_thread_unknown_to_the_vm_is_attached_for_the_call_and_detached_when_it_ends) {
    // Must equal the name the bridge gives to threads it attaches.
    const char* attachedName = "engine native thread";
    std::string nameSeen;
    int attachedWhileRunning = -1;
    std::thread native([&] {
        nameSeen = probe("threadName", "()Ljava/lang/String;", {}).stringOr("<failed>");
        // The second call from the same thread still counts one thread of that name, so it was not
        // attached twice.
        attachedWhileRunning = probe("threadsNamed", "(Ljava/lang/String;)I", {attachedName}).intOr(-1);
    });
    // Detaching happens as the thread ends, so the count of zero below is certain only after the
    // join.
    native.join();

    EXPECT_EQ(nameSeen, attachedName);
    EXPECT_EQ(attachedWhileRunning, 1);
    EXPECT_EQ(probe("threadsNamed", "(Ljava/lang/String;)I", {attachedName}).intOr(-1), 0);
}

TEST_F(JniBridgeThreadTest,
       java_calls_a_registered_native_method_from_its_own_thread_and_the_answer_reaches_the_main_thread) {
    mainThread = std::this_thread::get_id();
    std::vector<Answer> answers;
    answerInbox = &answers;
    // (II)V covers the two ints; the environment and object parameters of the function are implied
    // by JNI and not part of the signature.
    engine::JavaResult registered = bridge_.registerNatives(
        alertView, {{"onClickCallback", "(II)V", reinterpret_cast<void*>(&onClickCallback)}});
    ASSERT_TRUE(registered.ok()) << registered.message;
    engine::JavaObject alert =
        bridge_.callStatic({alertView, "createInstance", "()Ljava/lang/Object;"}, {}).object();
    ASSERT_TRUE(alert);
    ASSERT_TRUE(
        bridge_
            .callInstance(alert,
                          {alertView, "showAlertView",
                           "(Ljava/lang/String;Ljava/lang/String;ILjava/lang/String;Ljava/lang/String;I)V"},
                          {"", "message", 2, "再試行", "キャンセル", 7})
            .ok());

    ASSERT_TRUE(bridge_.callInstance(alert, {alertView, "tap", "(I)V"}, {1}).ok());
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The answer arrives at some later time from the Java thread, and its task must run on this
    // thread, which owns the vector.
    while (answers.empty() && std::chrono::steady_clock::now() < giveUp) {
        MainThreadQueue::shared().runPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }

    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].button, 1);
    // The 7 passed as the last argument of showAlertView has come back with the answer.
    EXPECT_EQ(answers[0].id, 7);
    EXPECT_TRUE(answers[0].answeredOffTheMainThread);
}

TEST_F(JniBridgeThreadTest, registering_natives_on_a_missing_class_or_method_fails_cleanly) {
    void* function = reinterpret_cast<void*>(&onClickCallback);

    EXPECT_EQ(
        bridge_.registerNatives("co/jp/malvorin/NoSuchView", {{"onClickCallback", "(II)V", function}}).status,
        JavaCallStatus::NotFound);
    // Here the class exists but has no such native method, so the registration fails, while a
    // missing class above counts as NotFound.
    EXPECT_EQ(bridge_.registerNatives(alertView, {{"onLongPress", "(II)V", function}}).status,
              JavaCallStatus::Failed);
    EXPECT_FALSE(bridge_.environment()->ExceptionCheck());
}
