#include "JniBridgeFixture.h"

// These run on the thread that started the VM, which stays attached: a local reference left behind
// by a call would keep its object alive for good, and the weak reference on the Java side would
// never clear.
class JniBridgeReferenceTest : public JniBridgeFixture {
protected:
    bool keptIsCollected() { return probe("keptIsCollected", "()Z", {}).boolOr(false); }
};

TEST_F(JniBridgeReferenceTest, a_string_argument_is_released_after_the_call) {
    ASSERT_TRUE(probe("keepWeakly", "(Ljava/lang/String;)V", {"a string only the call made"}).ok());

    EXPECT_TRUE(keptIsCollected());
}

TEST_F(JniBridgeReferenceTest, an_object_result_lives_as_long_as_its_last_copy) {
    engine::JavaObject made = probe("newObjectKeptWeakly", "()Ljava/lang/Object;", {}).object();
    ASSERT_TRUE(made);
    engine::JavaObject copy = made;
    made = {};
    EXPECT_FALSE(keptIsCollected());

    copy = {};
    EXPECT_TRUE(keptIsCollected());
}

TEST_F(JniBridgeReferenceTest, many_calls_from_one_attached_thread_leave_no_references_behind) {
    // Without the frame each call would leave a class, a string and an exception reference; the
    // checked VM reports a local table grown past its capacity.
    for (int i = 0; i < 2000; ++i) {
        probe("echo", "(Ljava/lang/String;)Ljava/lang/String;", {"x"});
        probe("fail", "(Ljava/lang/String;)V", {"again"});
        bridge_.callStatic({"co/jp/malvorin/NoSuchActivity", "x", "()V"}, {});
    }
    EXPECT_TRUE(probe("echo", "(Ljava/lang/String;)Ljava/lang/String;", {"still fine"}).ok());
}
