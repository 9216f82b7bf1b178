// Runs a fuzz target's entry point on files, without libFuzzer: the regression run of the normal
// suite. Arguments are files or folders (read recursively); "--suffix=.x" keeps only the files of
// the folders that follow whose names end so. A path that does not exist is skipped.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

void runFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::fprintf(stderr, "replay %s (%zu bytes)\n", path.c_str(), bytes.size());
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

} // namespace

int main(int argc, char** argv) {
    std::string suffix;
    int count = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--suffix=", 0) == 0) {
            suffix = arg.substr(9);
            continue;
        }
        const std::filesystem::path path(arg);
        if (!std::filesystem::exists(path)) {
            continue; // a target's crash folder appears with its first crash
        }
        if (!std::filesystem::is_directory(path)) {
            runFile(path);
            ++count;
            continue;
        }
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
            const std::string name = entry.path().filename().string();
            const bool wanted =
                suffix.empty() || (name.size() >= suffix.size() &&
                                   name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0);
            if (entry.is_regular_file() && wanted && name != "README.md") {
                files.push_back(entry.path());
            }
        }
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            runFile(file);
            ++count;
        }
    }
    std::printf("%d inputs replayed\n", count);
    return 0;
}
