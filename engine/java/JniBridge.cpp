/*
 * Carries calls from C++ into a Java VM through JNI. Static and instance calls share one path,
 * which checks signature, arguments and target before it touches the VM, then finds the class and
 * method, converts the arguments, makes the call and converts the result back. Local references
 * live in a LocalFrame, while a returned object leaves as a global reference owned by a
 * shared_ptr. Exceptions met on the way are cleared and become a failed or not-found result.
 */
#include "engine/java/JniBridge.h"

#include "engine/java/JavaSignature.h"
#include "engine/java/Utf16.h"

namespace engine {

namespace {

// Detaches a thread the bridge attached when that thread ends; the VM cannot shut down while a
// native thread stays attached.
struct ThreadDetacher {
    JavaVM* vm = nullptr;
    ~ThreadDetacher() {
        if (vm) {
            vm->DetachCurrentThread();
        }
    }
};

JNIEnv* attachedEnvironment(JavaVM* vm) {
    JNIEnv* env = nullptr;
    jint state = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    // A thread the VM already knows is used as it stands and gets no detacher here, since whoever
    // attached it is responsible for detaching it.
    if (state == JNI_OK) {
        return env;
    }
    if (state != JNI_EDETACHED) {
        return nullptr;
    }
    char name[] = "engine native thread";
    JavaVMAttachArgs args{JNI_VERSION_1_6, name, nullptr};
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), &args) != JNI_OK) {
        return nullptr;
    }
    // Constructed when this thread is first attached here and destroyed when the thread ends.
    // Later calls find the thread attached and return above, so the cost of attaching is not paid
    // on each call.
    thread_local ThreadDetacher detacher;
    detacher.vm = vm;
    return env;
}

/// Everything made between construction and destruction is released at once, whatever path the
/// call takes; an object result leaves as a global reference made inside.
class LocalFrame {
public:
    // PushLocalFrame returns 0 on success. A failure leaves an OutOfMemoryError pending, so the
    // user of a frame has to test pushed() and clear it.
    explicit LocalFrame(JNIEnv* env) : env_(env), pushed_(env->PushLocalFrame(16) == 0) {}
    ~LocalFrame() {
        if (pushed_) {
            env_->PopLocalFrame(nullptr);
        }
    }
    // A copy would pop the same frame twice.
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;
    bool pushed() const { return pushed_; }

private:
    JNIEnv* env_;
    bool pushed_;
};

// Goes through UTF-16 because JNI's own UTF functions use modified UTF-8, which encodes characters
// above U+FFFF as surrogate pairs. The length counts UTF-16 units, and the region is copied into
// our buffer, so nothing has to be released.
std::string toUtf8(JNIEnv* env, jstring text) {
    jsize length = env->GetStringLength(text);
    std::u16string utf16(static_cast<size_t>(length), u'\0');
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(utf16.data()));
    return utf16ToUtf8(utf16);
}

// Clears the pending exception and describes it. Call inside a LocalFrame.
std::string takeException(JNIEnv* env) {
    // The order matters: the throwable is lost once cleared, and FindClass may not run while an
    // exception is pending.
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    jclass throwable = env->FindClass("java/lang/Throwable");
    jmethodID toString =
        throwable ? env->GetMethodID(throwable, "toString", "()Ljava/lang/String;") : nullptr;
    jobject text = toString ? env->CallObjectMethod(thrown, toString) : nullptr;
    // toString may itself throw or return null; the fixed text covers that as well as a failed
    // lookup.
    if (env->ExceptionCheck() || !text) {
        env->ExceptionClear();
        return "a Java exception";
    }
    return toUtf8(env, static_cast<jstring>(text));
}

std::string describe(const JavaMethod& method) {
    return method.className + "." + method.name + method.signature;
}

} // namespace

JNIEnv* JniBridge::environment() const {
    return attachedEnvironment(vm_);
}

JavaResult JniBridge::callStatic(const JavaMethod& method, const std::vector<JavaValue>& arguments) {
    // The null target is what selects the static variants in call.
    return call(nullptr, method, arguments);
}

JavaResult JniBridge::callInstance(const JavaObject& target, const JavaMethod& method,
                                   const std::vector<JavaValue>& arguments) {
    return call(&target, method, arguments);
}

JavaResult JniBridge::call(const JavaObject* target, const JavaMethod& method,
                           const std::vector<JavaValue>& arguments) {
    std::optional<JavaSignature> signature = JavaSignature::parse(method.signature);
    if (!signature) {
        return JavaResult::failed(describe(method) + ": signature not supported");
    }
    if (std::string why = signature->mismatch(arguments); !why.empty()) {
        return JavaResult::failed(describe(method) + ": " + why);
    }
    // The handle is cast to a jobject further down, so one made by another bridge must be turned
    // away first.
    if (target && (!*target || target->owner() != this)) {
        return JavaResult::failed(describe(method) + ": no object of this VM to call on");
    }
    JNIEnv* env = environment();
    if (!env) {
        return JavaResult::failed(describe(method) + ": this thread cannot be attached to the Java VM");
    }
    // Calling into the VM with an exception pending is undefined; one left by other native code is
    // reported here rather than crashing the call.
    if (env->ExceptionCheck()) {
        // PushLocalFrame is among the few functions JNI permits with an exception pending, so the
        // frame can open before takeException clears it. The requested call is not made.
        LocalFrame frame(env);
        return JavaResult::failed(describe(method) +
                                  ": an exception was already pending: " + takeException(env));
    }
    LocalFrame frame(env);
    if (!frame.pushed()) {
        env->ExceptionClear();
        return JavaResult::failed(describe(method) + ": out of local references");
    }

    jclass type = env->FindClass(method.className.c_str());
    if (!type) {
        // A failed lookup leaves an exception pending, which would spoil the thread's next JNI
        // call.
        env->ExceptionClear();
        return JavaResult::notFound(describe(method) + ": no such class");
    }
    jobject self = target ? static_cast<jobject>(target->handle()) : nullptr;
    // Static and instance methods are looked up separately, so naming a static method with a
    // target ends as "no such method".
    jmethodID id = self ? env->GetMethodID(type, method.name.c_str(), method.signature.c_str())
                        : env->GetStaticMethodID(type, method.name.c_str(), method.signature.c_str());
    if (!id) {
        env->ExceptionClear();
        return JavaResult::notFound(describe(method) + ": no such method");
    }
    // JNI does not check the receiver against the method id. An instance of a subclass passes
    // here, whereas the desktop registry wants the same class name.
    if (self && !env->IsInstanceOf(self, type)) {
        return JavaResult::failed(describe(method) + ": the object is not of this class");
    }

    // jvalue is an untagged union; the mismatch test above ensures that the member filled in below
    // is the one the signature calls for.
    std::vector<jvalue> values(arguments.size());
    for (size_t i = 0; i < arguments.size(); ++i) {
        const JavaValue& argument = arguments[i];
        if (const bool* b = std::get_if<bool>(&argument)) {
            values[i].z = *b ? JNI_TRUE : JNI_FALSE;
        } else if (const std::int32_t* n = std::get_if<std::int32_t>(&argument)) {
            values[i].i = *n;
        } else if (const std::int64_t* l = std::get_if<std::int64_t>(&argument)) {
            values[i].j = *l;
        } else if (const std::string* s = std::get_if<std::string>(&argument)) {
            std::u16string utf16 = utf8ToUtf16(*s);
            // The new string is a local reference, released with the frame on every return path.
            values[i].l = env->NewString(reinterpret_cast<const jchar*>(utf16.data()),
                                         static_cast<jsize>(utf16.size()));
            if (!values[i].l) {
                return JavaResult::failed(describe(method) + ": " + takeException(env));
            }
        } else if (const JavaObject* o = std::get_if<JavaObject>(&argument)) {
            // An empty JavaObject has no owner to compare and reaches Java as null.
            if (*o && o->owner() != this) {
                return JavaResult::failed(describe(method) + ": argument " + std::to_string(i + 1) +
                                          " is an object of another bridge");
            }
            values[i].l = static_cast<jobject>(o->handle());
        } else {
            values[i].l = nullptr;
        }
    }

    JavaResult result{JavaCallStatus::Ok, {}, {}};
    const jvalue* args = values.data();
    // JNI has a separate call function for each kind of result, and it must agree with the
    // method's signature. The A variants take their arguments as a jvalue array.
    switch (signature->result) {
    case JavaType::Void:
        self ? env->CallVoidMethodA(self, id, args) : env->CallStaticVoidMethodA(type, id, args);
        break;
    case JavaType::Boolean:
        result.value = (self ? env->CallBooleanMethodA(self, id, args)
                             : env->CallStaticBooleanMethodA(type, id, args)) != JNI_FALSE;
        break;
    case JavaType::Int:
        result.value = static_cast<std::int32_t>(self ? env->CallIntMethodA(self, id, args)
                                                      : env->CallStaticIntMethodA(type, id, args));
        break;
    case JavaType::Long:
        result.value = static_cast<std::int64_t>(self ? env->CallLongMethodA(self, id, args)
                                                      : env->CallStaticLongMethodA(type, id, args));
        break;
    case JavaType::String:
    case JavaType::Object: {
        jobject returned =
            self ? env->CallObjectMethodA(self, id, args) : env->CallStaticObjectMethodA(type, id, args);
        // After a throw the returned reference means nothing, so it is not read. A null leaves the
        // value as monostate with status Ok, and the result's readers then give their defaults.
        if (env->ExceptionCheck() || !returned) {
            break;
        }
        if (signature->result == JavaType::String) {
            result.value = toUtf8(env, static_cast<jstring>(returned));
            break;
        }
        // The local reference dies with the frame when this function returns, but the caller's
        // JavaObject has to outlive it.
        jobject global = env->NewGlobalRef(returned);
        if (!global) {
            break;
        }
        // The deleter captures the VM pointer and not this, because a JavaObject may outlive the
        // bridge.
        JavaVM* vm = vm_;
        // The last copy may go on any thread; the reference is deleted through that thread's env.
        std::shared_ptr<void> handle(global, [vm](void* reference) {
            if (JNIEnv* owner = attachedEnvironment(vm)) {
                owner->DeleteGlobalRef(static_cast<jobject>(reference));
            }
        });
        result.value = JavaObject(std::move(handle), this);
        break;
    }
    }
    // One test serves all result types: a number read after a throw is meaningless and is dropped
    // along with the result.
    if (env->ExceptionCheck()) {
        return JavaResult::failed(describe(method) + ": " + takeException(env));
    }
    return result;
}

JavaResult JniBridge::registerNatives(const std::string& className,
                                      const std::vector<JavaNativeMethod>& methods) {
    JNIEnv* env = environment();
    if (!env) {
        return JavaResult::failed(className + ": this thread cannot be attached to the Java VM");
    }
    LocalFrame frame(env);
    if (!frame.pushed()) {
        env->ExceptionClear();
        return JavaResult::failed(className + ": out of local references");
    }
    jclass type = env->FindClass(className.c_str());
    if (!type) {
        env->ExceptionClear();
        return JavaResult::notFound(className + ": no such class");
    }
    std::vector<JNINativeMethod> table;
    for (const JavaNativeMethod& method : methods) {
        // The table borrows the strings of methods, which stay alive through RegisterNatives. The
        // casts suit JNI headers that declare these fields as plain char*.
        table.push_back({const_cast<char*>(method.name.c_str()), const_cast<char*>(method.signature.c_str()),
                         method.function});
    }
    if (env->RegisterNatives(type, table.data(), static_cast<jint>(table.size())) != JNI_OK) {
        // A refusal may come with an exception, such as NoSuchMethodError for a method the class
        // does not declare, or as a bare error code.
        std::string why = env->ExceptionCheck() ? takeException(env) : "refused";
        return JavaResult::failed(className + ": cannot register native methods: " + why);
    }
    return {JavaCallStatus::Ok, {}, {}};
}

} // namespace engine
