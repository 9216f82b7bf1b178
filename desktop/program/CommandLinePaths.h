#pragma once

#include "CommandLine.h"

#include <string>

namespace hanatama {

/// Makes the folders a run writes into (--data-dir, --shots, the folder of --screenshot) and checks
/// that --summary names a file it can write. The first refusal as "<option> <value>: <reason>", or
/// empty: a path the run could not use is a wrong argument, found before anything runs.
std::string prepareCommandLinePaths(const ProgramOptions& options);

} // namespace hanatama
