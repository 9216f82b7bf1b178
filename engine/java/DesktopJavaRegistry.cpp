/*
 * Answers Java calls with C++ handlers held in two maps, one for static and one for instance
 * methods. Both call paths look up the handler first and then go through invoke, which checks the
 * signature, the arguments, the presence of a handler and the returned value, in that order. An
 * object made here pairs a class name with shared state and carries this registry's address as its
 * owner; the address decides whether the registry accepts it back.
 */
#include "engine/java/DesktopJavaRegistry.h"

#include "engine/java/JavaSignature.h"

namespace engine {

struct DesktopJavaRegistry::Object {
    std::string className;
    std::shared_ptr<void> state;
};

namespace {

std::string describe(const JavaMethod& method) {
    return method.className + "." + method.name + method.signature;
}

} // namespace

bool DesktopJavaRegistry::addStatic(const JavaMethod& method, StaticHandler handler) {
    if (!JavaSignature::parse(method.signature)) {
        return false;
    }
    statics_[keyOf(method)] = std::move(handler);
    return true;
}

bool DesktopJavaRegistry::addInstance(const JavaMethod& method, InstanceHandler handler) {
    if (!JavaSignature::parse(method.signature)) {
        return false;
    }
    instances_[keyOf(method)] = std::move(handler);
    return true;
}

JavaObject DesktopJavaRegistry::makeObject(const std::string& className, std::shared_ptr<void> state) const {
    return JavaObject(std::make_shared<Object>(Object{className, std::move(state)}), this);
}

const DesktopJavaRegistry::Object* DesktopJavaRegistry::objectOf(const JavaObject& object) const {
    // The owner is compared before the cast because the handle is untyped: one from another bridge
    // would not point to an Object.
    return object && object.owner() == this ? static_cast<const Object*>(object.handle()) : nullptr;
}

std::shared_ptr<void> DesktopJavaRegistry::stateOf(const JavaObject& object) const {
    const Object* found = objectOf(object);
    return found ? found->state : nullptr;
}

template <class Invoke>
JavaResult DesktopJavaRegistry::invoke(const JavaMethod& method, const std::vector<JavaValue>& arguments,
                                       bool found, Invoke&& handler) {
    // These checks precede the handler test, so a malformed call is Failed even with nothing
    // registered, and NotFound means the call itself was well formed.
    std::optional<JavaSignature> signature = JavaSignature::parse(method.signature);
    if (!signature) {
        return JavaResult::failed(describe(method) + ": signature not supported");
    }
    if (std::string why = signature->mismatch(arguments); !why.empty()) {
        return JavaResult::failed(describe(method) + ": " + why);
    }
    if (!found) {
        return JavaResult::notFound(describe(method) + ": no handler registered");
    }
    JavaValue value = handler();
    // For "()I" the handler must return an int32; an int64 or an empty value fails here.
    if (!JavaSignature::fits(signature->result, value)) {
        return JavaResult::failed(describe(method) + ": the handler returned a value of another type");
    }
    return {JavaCallStatus::Ok, std::move(value), {}};
}

JavaResult DesktopJavaRegistry::callStatic(const JavaMethod& method,
                                           const std::vector<JavaValue>& arguments) {
    auto found = statics_.find(keyOf(method));
    bool exists = found != statics_.end();
    // A copy: the handler may register or replace handlers while it runs.
    StaticHandler handler = exists ? found->second : nullptr;
    // Without a registration the handler is an empty std::function, which would throw if called;
    // invoke returns before reaching it.
    return invoke(method, arguments, exists, [&] { return handler(arguments); });
}

JavaResult DesktopJavaRegistry::callInstance(const JavaObject& target, const JavaMethod& method,
                                             const std::vector<JavaValue>& arguments) {
    const Object* self = objectOf(target);
    if (!self) {
        return JavaResult::failed(describe(method) + ": no object of this registry to call on");
    }
    // Names are compared exactly, so there is no notion of a subclass here.
    if (self->className != method.className) {
        return JavaResult::failed(describe(method) + ": the object is a " + self->className);
    }
    auto found = instances_.find(keyOf(method));
    bool exists = found != instances_.end();
    InstanceHandler handler = exists ? found->second : nullptr;
    return invoke(method, arguments, exists, [&] { return handler(target, arguments); });
}

} // namespace engine
