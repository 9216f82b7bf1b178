#pragma once

namespace hanatama {

/// The key of each attack button drawn on it, for a player at a keyboard: the buttons run stop time,
/// small light, nose from left to right, while keys 1, 2, 3 are nose, small light, stop time.
namespace KeyBadges {

static constexpr const char* kName = "hanatama.KeyBadge";

/// Puts a badge on each attack button of the running main scene that has none yet; after each frame.
void attach();

} // namespace KeyBadges

} // namespace hanatama
