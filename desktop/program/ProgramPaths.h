#pragma once

#include <string>

namespace hanatama {

/// Where a build keeps what the program reads: the asset tree and the bundled configuration server
/// sit beside the program's folder (build/assets and build/server for build/desktop/hanatama).
struct ProgramPaths {
    std::string assetRoot;
    /// file:// address of the bundled server tree.
    std::string bundledServerUrl;

    static ProgramPaths find();
};

} // namespace hanatama
