/*
 * Derives the asset folder and the bundled server's address from the place of the running
 * executable.
 */
#include "ProgramPaths.h"

#include <filesystem>

namespace hanatama {

ProgramPaths ProgramPaths::find() {
    std::error_code ec;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Two steps up from the executable; if the link cannot be read, the current directory stands
    // in for the build folder.
    const std::filesystem::path build =
        ec ? std::filesystem::current_path() : program.parent_path().parent_path();
    return {(build / "assets").string(), "file://" + (build / "server").string()};
}

} // namespace hanatama
