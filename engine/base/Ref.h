#pragma once

#include <cassert>
#include <cstddef>
#include <type_traits>
#include <utility>

namespace engine {

/// Base of every reference-counted engine object. A new object starts with no reference; the first
/// Ref<T> to it takes one, and the object deletes itself when the last reference goes.
class RefCounted {
public:
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;

    void retain() { ++refCount_; }
    void release() {
        assert(refCount_ > 0);
        if (--refCount_ == 0) {
            delete this;
        }
    }
    int referenceCount() const { return refCount_; }

protected:
    RefCounted() = default;
    virtual ~RefCounted() = default;

private:
    int refCount_ = 0;
};

/// An owning, intrusive pointer. Copying retains, destruction releases.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    /// Takes a reference to the object (a fresh one or one owned elsewhere). Explicit, so a raw pointer
    /// never turns into an owner unnoticed.
    explicit Ref(T* object) : ptr_(object) {
        if (ptr_) {
            ptr_->retain();
        }
    }
    Ref(const Ref& other) : Ref(other.ptr_) {}
    Ref(Ref&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(Ref<U>&& other)
    noexcept : ptr_(other.detach()) {}
    ~Ref() { reset(); }

    Ref& operator=(Ref other) noexcept {
        std::swap(ptr_, other.ptr_);
        return *this;
    }

    void reset() {
        if (T* p = std::exchange(ptr_, nullptr)) {
            p->release();
        }
    }
    /// Hands the reference to the caller, who must release it.
    T* detach() { return std::exchange(ptr_, nullptr); }

    T* get() const { return ptr_; }
    T* operator->() const { return ptr_; }
    T& operator*() const { return *ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }
    operator T*() const { return ptr_; }

private:
    T* ptr_ = nullptr;
};

/// Two-phase creation: construct, then `init(args...)`; a failed init destroys the object and yields null.
/// T's constructor and init may be protected: a class derived here reaches them, so game and engine
/// classes keep their constructors out of reach and `T::create(...)` stays the one way to make a T.
template <class T, class... Args> Ref<T> createInitialized(Args&&... args) {
    struct Made final : T {
        bool initialize(Args&&... a) { return this->init(std::forward<Args>(a)...); }
    };
    Made* made = new Made();
    Ref<T> object(static_cast<T*>(made));
    if (!made->initialize(std::forward<Args>(args)...)) {
        return nullptr;
    }
    return object;
}

/// Two-phase creation through a public initialiser other than `init` (`initWithFile`, ...):
/// `initialize(T&)` returning false destroys the object and yields null.
template <class T, class Initialize> Ref<T> createInitializedWith(Initialize&& initialize) {
    struct Made final : T {};
    Ref<T> object(static_cast<T*>(new Made()));
    if (!initialize(*object)) {
        return nullptr;
    }
    return object;
}

} // namespace engine
