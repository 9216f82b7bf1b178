#pragma once

#include "engine/base/Geometry.h"
#include "engine/events/EventListener.h"

#include <functional>

namespace hanatama {

/// Installs a listener at a fixed `priority` that claims every touch, so nothing under a screen hears
/// one, and hands where each one ends to `onTap`. A fixed priority, not the scene graph's: the screen
/// may sit over the host's placeholders, in its overlay, outside the running scene. The caller removes
/// the listener when the screen goes.
engine::Ref<engine::EventListener> claimEveryTouch(int priority, std::function<void(engine::Vec2)> onTap);

} // namespace hanatama
