#include "JniBridgeFixture.h"

using namespace std::string_literals;
using engine::JavaCallStatus;
using engine::JavaMethod;
using engine::JavaValue;

class JniBridgeCallTest : public JniBridgeFixture {};

TEST_F(JniBridgeCallTest, every_host_method_the_game_calls_gets_its_arguments) {
    struct Case {
        JavaMethod method;
        std::vector<JavaValue> arguments;
        // Method name, then the arguments joined by ", ". An empty string leaves nothing between
        // its separators, as in "リトライ, , 2".
        std::string recorded;
    };
    // Several values are chosen to expose damage on the way: 12345678901234 does not fit in 32
    // bits, 2147483647 is the largest int, -1 needs its sign kept, and the rice ball emoji takes
    // two UTF-16 units.
    const std::vector<Case> cases = {
        {{appActivity, "sendScreenTracking", "(Ljava/lang/String;)V"},
         {"リザルト"},
         "sendScreenTracking(リザルト)"},
        {{appActivity, "sendEventTracking", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V"},
         {"ボタンタップ", "リトライ", "", 2},
         "sendEventTracking(ボタンタップ, リトライ, , 2)"},
        {{appActivity, "GPGRanking", "(JII)V"},
         {std::int64_t{12345678901234}, 16, 250},
         "GPGRanking(12345678901234, 16, 250)"},
        {{appActivity, "GPGRankingSubmit", "(JII)V"},
         {std::int64_t{-1}, 0, 2147483647},
         "GPGRankingSubmit(-1, 0, 2147483647)"},
        {{appActivity, "showLocalNotification", "(Ljava/lang/String;II)V"},
         {"ハナタマを再開しませんか？", 259200, 1},
         "showLocalNotification(ハナタマを再開しませんか？, 259200, 1)"},
        {{appActivity, "showSelfAdWall", "(Ljava/lang/String;)V"},
         {"https://example.invalid/self_ad/index.html"},
         "showSelfAdWall(https://example.invalid/self_ad/index.html)"},
        {{appActivity, "shareTwitter", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"},
         {"今まで合計1万匹食べました #ハナタマ \n 🍙", "https://example.invalid", "Share.jpg"},
         "shareTwitter(今まで合計1万匹食べました #ハナタマ \n 🍙, https://example.invalid, Share.jpg)"},
        {{appActivity, "showAdmobRectangle", "(Z)V"}, {true}, "showAdmobRectangle(true)"},
        {{appActivity, "showAdGeneRectangle", "(Z)V"}, {false}, "showAdGeneRectangle(false)"},
        {{appActivity, "initAdmobBanner", "()V"}, {}, "initAdmobBanner()"},
        {{appActivity, "initADGBanner", "()V"}, {}, "initADGBanner()"},
        {{appActivity, "initAdmobRectangle", "()V"}, {}, "initAdmobRectangle()"},
        {{appActivity, "initADGRectangle", "()V"}, {}, "initADGRectangle()"},
        {{appActivity, "initAdmobFullScreen", "()V"}, {}, "initAdmobFullScreen()"},
        {{appActivity, "initADGInterstitial", "()V"}, {}, "initADGInterstitial()"},
        {{appActivity, "showAdmobInterstitial", "()V"}, {}, "showAdmobInterstitial()"},
        {{appActivity, "showADGInterstitial", "()V"}, {}, "showADGInterstitial()"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method.name);
        engine::JavaResult result = bridge_.callStatic(c.method, c.arguments);
        EXPECT_EQ(result.status, JavaCallStatus::Ok) << result.message;
        // Taking the log also empties it, so each case sees only its own call.
        EXPECT_EQ(takeCalls(), c.recorded);
    }
}

TEST_F(JniBridgeCallTest, an_int_result_is_read_back) {
    ASSERT_TRUE(bridge_.callStatic({appActivity, "setBannerWidth", "(I)V"}, {320}).ok());
    // Drops the entry of the setter, so that the next take shows the getter alone.
    takeCalls();

    EXPECT_EQ(bridge_.callStatic({appActivity, "getBannerWidth", "()I"}, {}).intOr(640), 320);
    EXPECT_EQ(takeCalls(), "getBannerWidth()");
    // The width lives in the Java class and outlasts this test on the shared VM, so 320 is not
    // left behind.
    bridge_.callStatic({appActivity, "setBannerWidth", "(I)V"}, {480});
}

TEST_F(JniBridgeCallTest, the_alert_dialog_is_an_object_made_by_a_static_method_and_called_on) {
    // The signature promises just an Object. The instance call below names the alert class itself
    // to find its method.
    engine::JavaObject alert =
        bridge_.callStatic({alertView, "createInstance", "()Ljava/lang/Object;"}, {}).object();
    ASSERT_TRUE(alert);

    engine::JavaResult shown = bridge_.callInstance(
        alert,
        {alertView, "showAlertView",
         "(Ljava/lang/String;Ljava/lang/String;ILjava/lang/String;Ljava/lang/String;I)V"},
        {"", "必要データのダウンロードに失敗しました\n電波状態等を確認してください", 2, "再試行",
         "キャンセル", 0});

    EXPECT_EQ(shown.status, JavaCallStatus::Ok) << shown.message;
    // The first line break separates two log entries; the second belongs to the message.
    EXPECT_EQ(takeCalls(), "createInstance()\nshowAlertView(, 必要データのダウンロードに失敗しました\n"
                           "電波状態等を確認してください, 2, 再試行, キャンセル, 0)");
}

TEST_F(JniBridgeCallTest, results_of_each_type_are_read_and_a_wrong_reader_gives_the_default) {
    // The default is the opposite of the expected false, so a failed call would show.
    EXPECT_FALSE(probe("invert", "(Z)Z", {true}).boolOr(true));
    // Both numbers exceed 32 bits, so a long narrowed to an int would give another result.
    EXPECT_EQ(probe("twice", "(J)J", {std::int64_t{3'000'000'000}}).longOr(0), 6'000'000'000);
    EXPECT_EQ(probe("echo", "(Ljava/lang/String;)Ljava/lang/String;", {"abc"}).stringOr("default"), "abc");
    // The call succeeds with a string; asking for an int then yields the default, 7.
    EXPECT_EQ(probe("echo", "(Ljava/lang/String;)Ljava/lang/String;", {"abc"}).intOr(7), 7);

    // A null result is a successful call without a value, and its reader still gives the default.
    engine::JavaResult null = probe("nothing", "()Ljava/lang/String;", {});
    EXPECT_TRUE(null.ok());
    EXPECT_TRUE(std::holds_alternative<std::monostate>(null.value));
    EXPECT_EQ(null.stringOr("default"), "default");
}

TEST_F(JniBridgeCallTest, strings_cross_intact_in_both_directions) {
    struct Case {
        std::string text;
        std::string measured; // code points, then UTF-16 units, as Java counts them
        std::string back;
    };
    // The emoji is one code point but two UTF-16 units, hence 11 and 12. It and the embedded nul
    // are encoded differently in JNI's modified UTF-8, so passing plain UTF-8 to those functions
    // would spoil them. The s suffix keeps the nul, where a plain literal would end at it.
    const std::vector<Case> cases = {
        {"", "0 0", ""},
        {"plain", "5 5", "plain"},
        {"ハナタマ", "4 4", "ハナタマ"},
        {"🍙 rice ball", "11 12", "🍙 rice ball"},
        {"nul\0inside"s, "10 10", "nul\0inside"s},
        // Not UTF-8: each bad byte arrives as one replacement character.
        {"bad \xff\xfe", "6 6", "bad \xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.measured);
        EXPECT_EQ(probe("measure", "(Ljava/lang/String;)Ljava/lang/String;", {c.text}).stringOr("?"),
                  c.measured);
        EXPECT_EQ(probe("echo", "(Ljava/lang/String;)Ljava/lang/String;", {c.text}).stringOr("?"), c.back);
    }
}

TEST_F(JniBridgeCallTest, a_java_exception_is_cleared_and_reported_as_a_failed_call) {
    engine::JavaResult thrown = probe("fail", "(Ljava/lang/String;)V", {"broken on purpose"});

    EXPECT_EQ(thrown.status, JavaCallStatus::Failed);
    // The message carries the exception's class and text, the only trace of it left once it is
    // cleared.
    EXPECT_NE(thrown.message.find("IllegalStateException: broken on purpose"), std::string::npos)
        << thrown.message;
    // With an exception pending, most JNI functions must not be called; the echo below shows that
    // the environment still works.
    EXPECT_FALSE(bridge_.environment()->ExceptionCheck());
    EXPECT_EQ(probe("echo", "(Ljava/lang/String;)Ljava/lang/String;", {"after"}).stringOr("?"), "after");
}

TEST_F(JniBridgeCallTest, arguments_that_do_not_fit_the_signature_fail_without_reaching_java) {
    struct Case {
        const char* what;
        JavaMethod method;
        std::vector<JavaValue> arguments;
    };
    // Plain literals are ints, so {1, 2, 3} fails at the J. The last two cases fail on the
    // signature alone, although initADGBanner exists and no arguments are passed.
    const std::vector<Case> cases = {
        {"too few", {appActivity, "GPGRanking", "(JII)V"}, {std::int64_t{1}, 2}},
        {"too many", {appActivity, "initADGBanner", "()V"}, {1}},
        {"int for a long", {appActivity, "GPGRanking", "(JII)V"}, {1, 2, 3}},
        {"string for an int",
         {appActivity, "showLocalNotification", "(Ljava/lang/String;II)V"},
         {"a", "b", 1}},
        {"int for a boolean", {appActivity, "showAdmobRectangle", "(Z)V"}, {1}},
        {"a float signature", {appActivity, "initADGBanner", "(F)V"}, {}},
        {"a malformed signature", {appActivity, "initADGBanner", "()"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(bridge_.callStatic(c.method, c.arguments).status, JavaCallStatus::Failed);
    }
    // The log is empty, so each case was refused before any host method ran.
    EXPECT_EQ(takeCalls(), "");
}

TEST_F(JniBridgeCallTest, a_lookup_that_finds_nothing_is_not_found_and_gives_the_default) {
    struct Case {
        const char* what;
        JavaMethod method;
        std::vector<JavaValue> arguments;
    };
    const std::vector<Case> cases = {
        {"missing class", {"co/jp/malvorin/NoSuchActivity", "getBannerWidth", "()I"}, {}},
        {"missing method", {appActivity, "getBannerHeight", "()I"}, {}},
        {"same name, other signature", {appActivity, "getBannerWidth", "()J"}, {}},
        {"instance method looked up as static", {alertView, "tap", "(I)V"}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::JavaResult result = bridge_.callStatic(c.method, c.arguments);
        EXPECT_EQ(result.status, JavaCallStatus::NotFound) << result.message;
        EXPECT_EQ(result.intOr(640), 640);
        // A failed JNI lookup leaves a Java error pending, which the bridge has to clear before it
        // returns.
        EXPECT_FALSE(bridge_.environment()->ExceptionCheck());
    }
    EXPECT_EQ(takeCalls(), "");
}

TEST_F(JniBridgeCallTest, an_instance_call_needs_an_object_of_the_named_class_from_this_vm) {
    engine::JavaObject alert =
        bridge_.callStatic({alertView, "createInstance", "()Ljava/lang/Object;"}, {}).object();
    ASSERT_TRUE(alert);

    // Naming a superclass is fine, since the alert is also a java/lang/Object.
    EXPECT_TRUE(bridge_.callInstance(alert, {"java/lang/Object", "hashCode", "()I"}, {}).ok());
    // The alert is not a String. JNI itself does not check this in a normal call, so the bridge
    // must refuse it first.
    EXPECT_EQ(bridge_.callInstance(alert, {"java/lang/String", "length", "()I"}, {}).status,
              JavaCallStatus::Failed);
    // The class fits, but createInstance is static and an instance lookup does not find it.
    EXPECT_EQ(bridge_.callInstance(alert, {alertView, "createInstance", "()Ljava/lang/Object;"}, {}).status,
              JavaCallStatus::NotFound);
    // An empty object is refused before tap is called.
    EXPECT_EQ(bridge_.callInstance({}, {alertView, "tap", "(I)V"}, {0}).status, JavaCallStatus::Failed);
    int otherBridge = 0;
    // Imitates an object owned by another bridge, with a different address as its owner. The
    // deleter does nothing because the variable lives on the stack.
    engine::JavaObject foreign(std::shared_ptr<void>(&otherBridge, [](void*) {}), &otherBridge);
    EXPECT_EQ(bridge_.callInstance(foreign, {alertView, "tap", "(I)V"}, {0}).status, JavaCallStatus::Failed);
}
