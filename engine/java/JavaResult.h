#pragma once

#include "engine/java/JavaValue.h"

#include <string>

namespace engine {

enum class JavaCallStatus {
    Ok,
    /// No such class or method: nothing was called.
    NotFound,
    /// The call could not be made or Java threw; the exception has been cleared.
    Failed,
};

/// What a call gave back. The *Or readers yield the caller's default unless the call succeeded with a
/// value of that type.
struct JavaResult {
    JavaCallStatus status = JavaCallStatus::NotFound;
    JavaValue value;
    /// Why it was not found or failed, for diagnostics.
    std::string message;

    bool ok() const { return status == JavaCallStatus::Ok; }
    std::int32_t intOr(std::int32_t fallback) const { return read(fallback); }
    std::int64_t longOr(std::int64_t fallback) const { return read(fallback); }
    bool boolOr(bool fallback) const { return read(fallback); }
    std::string stringOr(std::string fallback) const { return read(std::move(fallback)); }
    /// Empty unless the call returned a non-null object.
    JavaObject object() const { return read(JavaObject{}); }

    static JavaResult notFound(std::string why) { return {JavaCallStatus::NotFound, {}, std::move(why)}; }
    static JavaResult failed(std::string why) { return {JavaCallStatus::Failed, {}, std::move(why)}; }

private:
    template <class T> T read(T fallback) const {
        const T* held = std::get_if<T>(&value);
        return ok() && held ? *held : fallback;
    }
};

} // namespace engine
