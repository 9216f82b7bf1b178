#pragma once

#include "ReplayFile.h"

#include <cstdint>

namespace hanatama {

/// What a game starts from, read at its start (see GameManager::gameResetCallback): the saved
/// values, the run's process-wide values, the random source, the clock and the screen. The points
/// gained and spent before it are the caller's to fill in.
ReplayStart captureGameStart();

/// Puts a recorded start back, on a store that holds no values of another player: the saved values,
/// the run's values, the random source, and a clock fixed at the recorded moment in its time zone.
void restoreGameStart(const ReplayStart& start);

/// The configuration the game plays with: the two files the splash screen parsed, as kept in the
/// data folder.
std::uint64_t configurationHash();
/// The two CSV tables of the asset tree.
std::uint64_t tablesHash();

} // namespace hanatama
