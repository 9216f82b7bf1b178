#pragma once

#include "engine/actions/Action.h"

#include <cstdint>

namespace engine {

/// Fades the node's own opacity to a value (0..255).
class FadeTo : public ActionInterval {
public:
    static Ref<FadeTo> create(double durationSeconds, std::uint8_t opacity) {
        return Ref<FadeTo>::adopt(new FadeTo(durationSeconds, opacity));
    }
    void startWithTarget(Node* target) override;
    void update(double t) override;

protected:
    FadeTo(double d, std::uint8_t opacity) : ActionInterval(d), to_(opacity) {}

private:
    std::uint8_t from_ = 255;
    std::uint8_t to_;
};

/// Fades to fully opaque.
class FadeIn : public FadeTo {
public:
    static Ref<FadeIn> create(double durationSeconds) {
        return Ref<FadeIn>::adopt(new FadeIn(durationSeconds));
    }

private:
    explicit FadeIn(double d) : FadeTo(d, 255) {}
};

/// Fades to fully transparent.
class FadeOut : public FadeTo {
public:
    static Ref<FadeOut> create(double durationSeconds) {
        return Ref<FadeOut>::adopt(new FadeOut(durationSeconds));
    }

private:
    explicit FadeOut(double d) : FadeTo(d, 0) {}
};

} // namespace engine
