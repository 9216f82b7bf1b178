/*
 * Holds the single current bridge in a function-local static, built on first use.
 */
#include "engine/java/JavaBridge.h"

#include "engine/java/DesktopJavaRegistry.h"

namespace engine {

namespace {

std::unique_ptr<JavaBridge>& installed() {
    static std::unique_ptr<JavaBridge> bridge = std::make_unique<DesktopJavaRegistry>();
    return bridge;
}

} // namespace

JavaBridge& javaBridge() {
    return *installed();
}

// Destroys the previous bridge, so fetch javaBridge() again afterwards.
void installJavaBridge(std::unique_ptr<JavaBridge> bridge) {
    installed() = bridge ? std::move(bridge) : std::make_unique<DesktopJavaRegistry>();
}

} // namespace engine
