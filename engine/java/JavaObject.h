#pragma once

#include <memory>

namespace engine {

/// A Java object handed out by a bridge: a global reference on a real VM, the host's own state on the
/// desktop. Copies share it; the last copy lets it go. Only the bridge that made it can call on it.
class JavaObject {
public:
    JavaObject() = default;
    JavaObject(std::shared_ptr<void> handle, const void* owner) : handle_(std::move(handle)), owner_(owner) {}

    explicit operator bool() const { return handle_ != nullptr; }
    void* handle() const { return handle_.get(); }
    /// The bridge that made it, so a bridge can refuse objects of another one.
    const void* owner() const { return owner_; }
    /// Copies of one handle are equal; two handles of the same Java object need not be.
    friend bool operator==(const JavaObject& a, const JavaObject& b) { return a.handle_ == b.handle_; }

private:
    std::shared_ptr<void> handle_;
    const void* owner_ = nullptr;
};

} // namespace engine
