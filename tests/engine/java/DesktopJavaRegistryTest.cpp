/*
 * Checks a registry that answers Java calls with C++ handlers in place of a VM. Handlers are
 * registered under a class, name and signature; a call is matched against all three, and its
 * arguments and result are checked against the signature. Objects made by a registry carry shared
 * state, which instance handlers get back through stateOf. The last test goes through the
 * process-wide bridge, which has to be set back afterwards because other code in the process sees
 * the same one.
 */
#include "engine/java/DesktopJavaRegistry.h"

#include <gtest/gtest.h>

using engine::DesktopJavaRegistry;
using engine::JavaCallStatus;
using engine::JavaMethod;
using engine::JavaObject;
using engine::JavaValue;

namespace {

const JavaMethod bannerWidth{"co/jp/malvorin/AppActivity", "getBannerWidth", "()I"};
// The signature reads as one long and two ints, returning nothing.
const JavaMethod ranking{"co/jp/malvorin/AppActivity", "GPGRanking", "(JII)V"};
const JavaMethod createAlert{"co/jp/malvorin/AlertViewAndroid", "createInstance", "()Ljava/lang/Object;"};
const JavaMethod showAlert{"co/jp/malvorin/AlertViewAndroid", "showAlertView",
                           "(Ljava/lang/String;Ljava/lang/String;ILjava/lang/String;Ljava/lang/String;I)V"};

} // namespace

TEST(DesktopJavaRegistryTest, a_registered_handler_gets_the_arguments_and_gives_the_result) {
    DesktopJavaRegistry registry;
    std::vector<JavaValue> received;
    registry.addStatic(ranking, [&](const std::vector<JavaValue>& args) {
        // Kept for comparison after the call, to show that order and types arrive unchanged.
        received = args;
        return JavaValue{};
    });
    registry.addStatic(bannerWidth,
                       [](const std::vector<JavaValue>&) { return JavaValue{std::int32_t{320}}; });

    // The first argument needs the explicit 64-bit type, since a plain 99 would be an int and
    // would not fit J.
    EXPECT_TRUE(registry.callStatic(ranking, {std::int64_t{99}, 3, 4}).ok());
    EXPECT_EQ(received, (std::vector<JavaValue>{std::int64_t{99}, 3, 4}));
    // The default differs from the handler's 320, so a failed call could not pass for a good one.
    EXPECT_EQ(registry.callStatic(bannerWidth, {}).intOr(640), 320);
}

TEST(DesktopJavaRegistryTest, it_refuses_what_a_vm_would_refuse) {
    DesktopJavaRegistry registry;
    int calls = 0;
    registry.addStatic(ranking, [&](const std::vector<JavaValue>&) {
        ++calls;
        return JavaValue{};
    });
    // The signature promises an int, so the string returned here must turn the call into a
    // failure.
    registry.addStatic(bannerWidth,
                       [](const std::vector<JavaValue>&) { return JavaValue{std::string("wide")}; });

    struct Case {
        const char* what;
        JavaMethod method;
        std::vector<JavaValue> arguments;
        JavaCallStatus expected;
    };
    // The first two cases match no registered entry. The third matches ranking, but its leading 1
    // is an int where J needs a long, hence Failed and not NotFound.
    const std::vector<Case> cases = {
        {"nothing registered",
         {"co/jp/malvorin/AppActivity", "initADGBanner", "()V"},
         {},
         JavaCallStatus::NotFound},
        {"same name, other signature",
         {ranking.className, ranking.name, "(III)V"},
         {1, 2, 3},
         JavaCallStatus::NotFound},
        {"arguments that do not fit", ranking, {1, 2, 3}, JavaCallStatus::Failed},
        {"a handler returning another type", bannerWidth, {}, JavaCallStatus::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::JavaResult result = registry.callStatic(c.method, c.arguments);
        EXPECT_EQ(result.status, c.expected);
        // Whatever the reason for the refusal, the reader falls back to the caller's default.
        EXPECT_EQ(result.intOr(640), 640);
    }
    // Arguments are checked before the handler runs, so the ranking handler was never entered.
    EXPECT_EQ(calls, 0);
    // D (double) is a type the bridge does not carry, so the registration itself is turned down.
    EXPECT_FALSE(
        registry.addStatic({"a/B", "c", "(D)V"}, [](const std::vector<JavaValue>&) { return JavaValue{}; }));
}

TEST(DesktopJavaRegistryTest, an_object_it_hands_out_reaches_the_instance_handlers_of_its_class) {
    DesktopJavaRegistry registry;
    // The test and the made object share this vector, which lets the test see what the instance
    // handler wrote.
    auto shown = std::make_shared<std::vector<std::string>>();
    registry.addStatic(createAlert, [&](const std::vector<JavaValue>&) {
        return JavaValue{registry.makeObject(createAlert.className, shown)};
    });
    registry.addInstance(showAlert, [&](const JavaObject& self, const std::vector<JavaValue>& args) {
        // The state comes back without its type. The cast must name the type given to makeObject,
        // as nothing checks it at run time.
        auto log = std::static_pointer_cast<std::vector<std::string>>(registry.stateOf(self));
        // Index 1 is the second string of the signature, here "message".
        log->push_back(std::get<std::string>(args[1]));
        return JavaValue{};
    });

    JavaObject alert = registry.callStatic(createAlert, {}).object();
    ASSERT_TRUE(alert);
    EXPECT_TRUE(registry.callInstance(alert, showAlert, {"", "message", 2, "a", "b", 0}).ok());
    EXPECT_EQ(*shown, std::vector<std::string>{"message"});

    // Right registry, wrong class: the handler belongs to the alert class.
    JavaObject otherClass = registry.makeObject("co/jp/malvorin/AppActivity");
    EXPECT_EQ(registry.callInstance(otherClass, showAlert, {"", "m", 2, "a", "b", 0}).status,
              JavaCallStatus::Failed);
    // Right class, wrong registry: an object is accepted only by the registry that made it.
    DesktopJavaRegistry other;
    JavaObject foreign = other.makeObject(createAlert.className);
    EXPECT_EQ(registry.callInstance(foreign, showAlert, {"", "m", 2, "a", "b", 0}).status,
              JavaCallStatus::Failed);
    EXPECT_EQ(registry.stateOf(foreign), nullptr);
    // Still one entry, so neither refused call reached the handler.
    EXPECT_EQ(*shown, std::vector<std::string>{"message"});
}

TEST(DesktopJavaRegistryTest, the_installed_bridge_starts_empty_and_can_be_replaced) {
    // Expects that no bridge is installed in this process at this point.
    EXPECT_EQ(engine::javaBridge().callStatic(bannerWidth, {}).status, JavaCallStatus::NotFound);

    auto registry = std::make_unique<DesktopJavaRegistry>();
    registry->addStatic(bannerWidth,
                        [](const std::vector<JavaValue>&) { return JavaValue{std::int32_t{400}}; });
    engine::installJavaBridge(std::move(registry));
    EXPECT_EQ(engine::javaBridge().callStatic(bannerWidth, {}).intOr(640), 400);

    // Null brings back the empty bridge, so the 400 does not leak into later tests.
    engine::installJavaBridge(nullptr);
    EXPECT_EQ(engine::javaBridge().callStatic(bannerWidth, {}).intOr(640), 640);
}
