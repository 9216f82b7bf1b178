#include "TestJavaVm.h"

#include <cstdarg>
#include <cstdio>
#include <gtest/gtest.h>
#include <mutex>

#if defined(__SANITIZE_ADDRESS__)
// The VM takes SIGSEGV for its own null checks and safepoints, and keeps memory to the end by design.
extern "C" const char* __asan_default_options() {
    return "handle_segv=0:allow_user_segv_handler=1:detect_leaks=1";
}
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libjvm.so\nleak:libjli.so\nleak:libjava.so\n";
}
#endif

namespace {

JavaVM* vm = nullptr;
std::mutex outputMutex;
std::string output;

jint JNICALL captureOutput(FILE*, const char* format, va_list args) {
    char buffer[4096];
    int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    std::lock_guard lock(outputMutex);
    output.append(buffer, length < 0 ? 0 : std::min<size_t>(static_cast<size_t>(length), sizeof buffer - 1));
    return length;
}

class JavaVmEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        std::string classPath = std::string("-Djava.class.path=") + JAVA_TEST_CLASS_PATH;
        JavaVMOption options[] = {
            {const_cast<char*>(classPath.c_str()), nullptr},
            {const_cast<char*>("-Xcheck:jni"), nullptr},
            {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&captureOutput)},
        };
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_6;
        args.nOptions = sizeof options / sizeof options[0];
        args.options = options;
        args.ignoreUnrecognized = JNI_FALSE;
        JNIEnv* env = nullptr;
        ASSERT_EQ(JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args), JNI_OK);
    }
    // The VM stays until the process ends: it cannot be started again, and shutting it down would
    // wait on threads the tests may have left attached.
};

[[maybe_unused]] const auto* registered = ::testing::AddGlobalTestEnvironment(new JavaVmEnvironment);

} // namespace

JavaVM* testJavaVm() {
    return vm;
}

std::string takeJavaVmOutput() {
    std::lock_guard lock(outputMutex);
    return std::exchange(output, {});
}
