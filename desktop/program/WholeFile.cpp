/*
 * Writes through a sibling `.part` file and reports failure as text instead of throwing a
 * filesystem error.
 */
#include "WholeFile.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace hanatama {

std::string writeWholeFile(const std::string& path, std::string_view bytes) {
    const std::string partial = path + ".part";
    std::error_code ec;
    {
        // The block closes the stream before the rename. A failed open also shows at the flush, so
        // one check covers both.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            std::filesystem::remove(partial, ec);
            return "cannot be written";
        }
    }
    std::filesystem::rename(partial, path, ec);
    if (ec) {
        // Built before the removal, which overwrites `ec`.
        const std::string why = "cannot be written (" + ec.message() + ")";
        std::filesystem::remove(partial, ec);
        return why;
    }
    return {};
}

} // namespace hanatama
