#pragma once

#include "engine/java/JavaBridge.h"

#include <jni.h>
#include <string>
#include <vector>

namespace engine {

/// A C++ function Java calls as a native method; function follows JNI's calling convention, e.g.
/// void (*)(JNIEnv*, jobject, jint, jint) for "(II)V" on an instance method.
struct JavaNativeMethod {
    std::string name;
    std::string signature;
    void* function = nullptr;
};

/// The bridge on a real Java VM: the host's on a phone, one started in-process by the tests. Calls
/// may come from any thread; a thread the VM does not know yet is attached on its first call and
/// detached when it ends. Every local reference a call makes is released before it returns, and a
/// Java exception is cleared and reported as a failed call, never left pending.
class JniBridge final : public JavaBridge {
public:
    /// The VM outlives the bridge and every object it handed out.
    explicit JniBridge(JavaVM* vm) : vm_(vm) {}

    JavaResult callStatic(const JavaMethod& method, const std::vector<JavaValue>& arguments) override;
    JavaResult callInstance(const JavaObject& target, const JavaMethod& method,
                            const std::vector<JavaValue>& arguments) override;

    /// Binds C++ functions to native methods of a Java class, so Java can call back into the engine.
    JavaResult registerNatives(const std::string& className, const std::vector<JavaNativeMethod>& methods);

    /// The calling thread's environment, attaching the thread if needed; null if the VM refuses.
    JNIEnv* environment() const;

private:
    JavaResult call(const JavaObject* target, const JavaMethod& method,
                    const std::vector<JavaValue>& arguments);

    JavaVM* vm_;
};

} // namespace engine
