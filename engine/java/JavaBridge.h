#pragma once

#include "engine/java/JavaMethod.h"
#include "engine/java/JavaResult.h"

#include <memory>
#include <vector>

namespace engine {

/// Looks up Java methods by class, name and JNI signature and calls them. Every call looks its method
/// up again; nothing is cached. Arguments must match the signature (Z bool, I int32, J int64,
/// Ljava/lang/String; string, other objects JavaObject; monostate for null), or the call fails
/// without reaching Java.
class JavaBridge {
public:
    virtual ~JavaBridge() = default;

    virtual JavaResult callStatic(const JavaMethod& method, const std::vector<JavaValue>& arguments) = 0;
    /// Calls an instance method of method.className on target, which must be an object of that class
    /// handed out by this bridge.
    virtual JavaResult callInstance(const JavaObject& target, const JavaMethod& method,
                                    const std::vector<JavaValue>& arguments) = 0;
};

/// The bridge the game calls through: until the host installs one, an empty desktop registry, so
/// every lookup is "not found" and every caller takes its default. Main thread only.
JavaBridge& javaBridge();
/// Installs the host's bridge (a JniBridge on a phone, a filled DesktopJavaRegistry on the desktop);
/// null puts the empty registry back.
void installJavaBridge(std::unique_ptr<JavaBridge> bridge);

} // namespace engine
