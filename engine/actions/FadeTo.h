/*
 * Declares a timed opacity change and two shorthands that fix its end value at 255 or 0. The
 * shorthands add only creation code; starting and updating are inherited from FadeTo.
 */
#pragma once

#include "engine/actions/Action.h"

#include <cstdint>

namespace engine {

/// Fades the node's own opacity to a value (0..255).
class FadeTo : public ActionInterval {
public:
    static Ref<FadeTo> create(double durationSeconds, std::uint8_t opacity) {
        return createInitialized<FadeTo>(durationSeconds, opacity);
    }
    void startWithTarget(Node* target) override;
    void update(double t) override;

protected:
    FadeTo() = default;
    bool init(double durationSeconds, std::uint8_t opacity) {
        setDuration(durationSeconds);
        to_ = opacity;
        return true;
    }

private:
    // Overwritten at each start with the node's current opacity.
    std::uint8_t from_ = 255;
    std::uint8_t to_ = 255;
};

/// Fades to fully opaque.
class FadeIn : public FadeTo {
public:
    static Ref<FadeIn> create(double durationSeconds) { return createInitialized<FadeIn>(durationSeconds); }

protected:
    FadeIn() = default;
    // Sets only the end value: the fade begins at the current opacity, so an opaque node shows no
    // change.
    bool init(double durationSeconds) { return FadeTo::init(durationSeconds, 255); }
};

/// Fades to fully transparent.
class FadeOut : public FadeTo {
public:
    static Ref<FadeOut> create(double durationSeconds) { return createInitialized<FadeOut>(durationSeconds); }

protected:
    FadeOut() = default;
    // Only opacity changes; the node stays in its parent when the fade is over.
    bool init(double durationSeconds) { return FadeTo::init(durationSeconds, 0); }
};

} // namespace engine
