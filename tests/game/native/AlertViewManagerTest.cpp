/*
 * Checks how dialogs and their answers find each other. Showing a dialog stores its callback in
 * pendingCallbacks under the next id and sends that id to Java with the texts. An answer comes
 * back through a native method with a button and an id, waits for the next frame, and then runs
 * the stored callback and removes it. The manager is one shared instance, so the fixture empties
 * its map and restarts its ids at 0 before each test.
 */
#include "native/AlertViewManager.h"

#include "NativeBridgeFixture.h"
#include "native/AlertView.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

using Button = AlertViewManager::ButtonType;

class AlertViewManagerTest : public native_testing::NativeBridgeFixture {
protected:
    void SetUp() override {
        NativeBridgeFixture::SetUp();
        manager().pendingCallbacks.clear();
        manager().nextCallbackId = 0;
        // Java's answers arrive through this method, which takes two ints, the button and the
        // dialog id. It has to be bound before answerFromJava is used.
        ASSERT_TRUE(java.registerNatives(AlertView::JavaClassName,
                                         {{"onClickCallback", "(II)V",
                                           reinterpret_cast<void*>(
                                               &Java_co_jp_malvorin_AlertViewAndroid_onClickCallback)}})
                        .ok());
    }
    void TearDown() override {
        // The recorders capture the fixture's `this`, so callbacks still waiting have to go before
        // the fixture does; the shared manager outlives it.
        manager().pendingCallbacks.clear();
        NativeBridgeFixture::TearDown();
    }
    static AlertViewManager& manager() { return *AlertViewManager::getInstance(); }

    /// Taps a button of the dialog shown last, from a Java thread, and waits for that thread to end.
    void answerFromJava(int button) {
        ASSERT_TRUE(
            java.callStatic({AlertView::JavaClassName, "answerLastShown", "(I)Z"}, {button}).boolOr(false));
    }

    /// Records each answer a callback receives, with the thread it ran on.
    struct Answer {
        int dialog;
        Button button;
        std::thread::id thread;
    };
    AlertViewManager::Callback recorder(int dialog) {
        return [this, dialog](Button button) {
            answers.push_back({dialog, button, std::this_thread::get_id()});
        };
    }
    std::vector<Answer> answers;
};

TEST_F(AlertViewManagerTest, TheDialogReachesJavaWithItsTextsCountAndId) {
    manager().showAlertView("", "必要データのダウンロードに失敗しました\n電波状態等を確認してください",
                            recorder(0), AlertViewManager::Two, "再試行", "キャンセル");
    manager().showAlertView("🎁 お知らせ", "OK?", nullptr, AlertViewManager::One, "はい", "");
    // The first dialog has a callback and gets id 0. The second has none and is sent with -1.
    EXPECT_EQ(takeCalls(),
              "createInstance()\nshowAlertView(, 必要データのダウンロードに失敗しました\n電波状態等を確認"
              "してください, 2, 再試行, キャンセル, 0)\ncreateInstance()\nshowAlertView(🎁 お知らせ, OK?, "
              "1, はい, , -1)");
}

TEST_F(AlertViewManagerTest, AnAnswerFromAJavaThreadReachesItsCallbackOnTheNextFrameOnce) {
    manager().showAlertView("t", "m", recorder(0), AlertViewManager::Two, "再試行", "キャンセル");
    answerFromJava(1);
    EXPECT_TRUE(answers.empty()); // posted, not run on the Java thread
    step();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].button, AlertViewManager::Second);
    EXPECT_EQ(answers[0].thread, std::this_thread::get_id());
    EXPECT_TRUE(manager().pendingCallbacks.empty());

    // Id 0 left the map with the first answer, so this one finds nothing to run. The two steps
    // give a wrongly posted callback time to show up.
    answerFromJava(0); // the same dialog answered again
    step(2);
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(AlertViewManagerTest, AnswersFindTheirOwnDialog) {
    manager().showAlertView("a", "first", recorder(0), AlertViewManager::Two, "x", "y");
    manager().showAlertView("b", "second", recorder(1), AlertViewManager::Two, "x", "y");
    manager().showAlertView("c", "no callback", nullptr, AlertViewManager::One, "x", "");
    // Only a dialog with a callback uses up an id: 0 and 1 are taken, and the third dialog leaves
    // the counter at 2.
    EXPECT_EQ(manager().nextCallbackId, 2);
    struct Case {
        int id;
        Button button;
        std::size_t answersAfter;
    };
    // Id 1 is answered first and gives one answer. Then -1 has no callback, 7 was never handed out
    // and 1 is already used up, so the count stays at 1 until id 0 raises it to 2.
    for (const Case& c : {Case{1, AlertViewManager::First, 1}, Case{-1, AlertViewManager::First, 1},
                          Case{7, AlertViewManager::Second, 1}, Case{1, AlertViewManager::Second, 1},
                          Case{0, AlertViewManager::Second, 2}}) {
        // Calling the native function directly lets the test send ids that no shown dialog
        // carries.
        Java_co_jp_malvorin_AlertViewAndroid_onClickCallback(nullptr, nullptr, c.button, c.id);
        step();
        EXPECT_EQ(answers.size(), c.answersAfter) << "id " << c.id;
    }
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].dialog, 1);
    EXPECT_EQ(answers[0].button, AlertViewManager::First);
    EXPECT_EQ(answers[1].dialog, 0);
    EXPECT_EQ(answers[1].button, AlertViewManager::Second);
}

TEST_F(AlertViewManagerTest, ACallbackMayShowTheNextDialog) {
    int shown = 0;
    // The callback captures itself by reference in order to pass itself on, so it has to outlive
    // the last dialog. Dialogs 0, 1 and 2 are shown; the third answer makes `shown` 3 and ends the
    // chain, leaving the next id at 3.
    std::function<void(Button)> retry = [&](Button) {
        ++shown;
        if (shown < 3) {
            manager().showAlertView("", "again", retry, AlertViewManager::Two, "再試行", "キャンセル");
        }
    };
    manager().showAlertView("", "first", retry, AlertViewManager::Two, "再試行", "キャンセル");
    for (int i = 0; i < 3; ++i) {
        answerFromJava(0);
        step();
    }
    EXPECT_EQ(shown, 3);
    EXPECT_TRUE(manager().pendingCallbacks.empty());
    EXPECT_EQ(manager().nextCallbackId, 3);
}

TEST_F(AlertViewManagerTest, IdsWrapToZeroAfterTheLastIntBelowTheMaximum) {
    // This is one below the largest int. It is still handed out as an id, and the counter then
    // goes to 0 instead of 2147483647.
    manager().nextCallbackId = 2147483646;
    manager().showAlertView("", "last", recorder(0), AlertViewManager::One, "x", "");
    EXPECT_EQ(manager().nextCallbackId, 0);
    EXPECT_EQ(manager().pendingCallbacks.count(2147483646), 1u);
    takeCalls();
}

TEST_F(AlertViewManagerTest, AnIdStillWaitingKeepsItsCallback) {
    manager().showAlertView("", "old", recorder(0), AlertViewManager::One, "x", "");
    // Winding the counter back makes the second dialog ask for id 0 while the first still waits on
    // it. The older callback keeps its place, and the counter still moves on to 1.
    manager().nextCallbackId = 0;
    manager().showAlertView("", "new", recorder(1), AlertViewManager::One, "x", "");
    EXPECT_EQ(manager().nextCallbackId, 1);
    // Called on the manager itself, the callback runs at once, without a step.
    manager().onClickCallback(AlertViewManager::First, 0);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].dialog, 0);
}

TEST_F(AlertViewManagerTest, WithoutTheJavaClassNothingIsShownAndTheCallbackWaits) {
    engine::installJavaBridge(nullptr);
    manager().showAlertView("", "m", recorder(0), AlertViewManager::One, "x", "");
    // The callback is stored although nothing reaches Java, so it waits here until TearDown clears
    // the map.
    EXPECT_EQ(manager().pendingCallbacks.size(), 1u);
    EXPECT_EQ(takeCalls(), "");
}

} // namespace
