#pragma once

#include <string>

namespace demo {

/// Writes "demo_tap.wav", a soft 0.15 s blip (mono, 16 bit), into `folder`. False with a message on
/// stderr when it cannot be written.
bool writeDemoSound(const std::string& folder);

/// Writes "demo_orbit.ssbp": one endless animation, "demo_orbit/anime_1", of two small balls (frames of
/// the demo sheet) circling the middle and pulsing. False with a message on stderr on failure.
bool writeDemoAnimation(const std::string& folder);

} // namespace demo
