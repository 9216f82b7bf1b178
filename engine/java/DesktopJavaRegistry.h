#pragma once

#include "engine/java/JavaBridge.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>

namespace engine {

/// The bridge without a VM: C++ handlers registered under (class, method, signature) stand in for the
/// Java host. It checks arguments and results against the signature just as the VM would, so code
/// that works here passes the same values on a phone. Main thread only.
class DesktopJavaRegistry final : public JavaBridge {
public:
    using StaticHandler = std::function<JavaValue(const std::vector<JavaValue>& arguments)>;
    using InstanceHandler =
        std::function<JavaValue(const JavaObject& self, const std::vector<JavaValue>& arguments)>;

    /// Replaces an earlier handler of the same method. False for a signature the bridge cannot carry.
    bool addStatic(const JavaMethod& method, StaticHandler handler);
    bool addInstance(const JavaMethod& method, InstanceHandler handler);

    /// An object of the named class for a handler to return; instance calls on it reach the handlers of
    /// that class, which get the state back through stateOf.
    JavaObject makeObject(const std::string& className, std::shared_ptr<void> state = nullptr) const;
    /// Null for an object this registry did not make.
    std::shared_ptr<void> stateOf(const JavaObject& object) const;

    JavaResult callStatic(const JavaMethod& method, const std::vector<JavaValue>& arguments) override;
    JavaResult callInstance(const JavaObject& target, const JavaMethod& method,
                            const std::vector<JavaValue>& arguments) override;

private:
    using Key = std::tuple<std::string, std::string, std::string>;
    struct Object;

    static Key keyOf(const JavaMethod& method) { return {method.className, method.name, method.signature}; }
    const Object* objectOf(const JavaObject& object) const;
    template <class Invoke>
    JavaResult invoke(const JavaMethod& method, const std::vector<JavaValue>& arguments, bool found,
                      Invoke&& handler);

    std::map<Key, StaticHandler> statics_;
    std::map<Key, InstanceHandler> instances_;
};

} // namespace engine
