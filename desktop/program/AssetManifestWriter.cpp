// asset-manifest ROOT: writes ROOT/manifest.txt, the sizes and hashes of every file of the asset tree
// that hanatama checks at start. Run by the build once every generator has made its part.
#include "AssetManifest.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: asset-manifest ASSET_ROOT\n");
        return 2;
    }
    std::string error;
    if (!hanatama::writeAssetManifest(argv[1], error)) {
        std::fprintf(stderr, "asset-manifest: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
