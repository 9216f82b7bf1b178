#pragma once

#include "engine/java/JavaBridge.h"

#include <memory>

namespace engine {

/// The bridge in a browser: the page's host script answers the calls a VM would, through one function,
/// `Module.host.answer(request)`. Asked `{list: true}` it lists the methods it answers (class, method,
/// JNI signature, whether on an instance); each becomes a handler of a desktop registry, which checks
/// the arguments and the result against the signature as the VM would. A call asks
/// `{class, method, signature, arguments, object}`; an object the script returns (`{object: id}`)
/// carries the script's id into later instance calls on it. Main thread only.
std::unique_ptr<JavaBridge> makeScriptJavaBridge();

} // namespace engine
