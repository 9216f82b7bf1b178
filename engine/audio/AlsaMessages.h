#pragma once

namespace engine {

/// ALSA reports every device it fails to open on stderr, and SDL tries it on machines without sound;
/// once SDL has loaded it, this drops those reports for the rest of the process. Nothing when SDL
/// did not load ALSA.
void silenceAlsaMessages();

} // namespace engine
