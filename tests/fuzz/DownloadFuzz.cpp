// The downloader's transfer writing an arbitrary body: the target holds the whole body after a
// success, its earlier copy after a failure, and no temporary file stays behind either way.
#include "FuzzScratch.h"
#include "engine/io/DownloadTransfer.h"

#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path folder = fuzz::scratch().path() / "download";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string body(fuzz::text(data, size));
    const std::string source = (fuzz::scratch().path() / "body").string();
    fuzz::writeFile("body", body);
    const std::string target = (folder / "target.json").string();
    { std::ofstream(target, std::ios::binary) << "earlier copy"; }

    engine::DownloadLimits limits;
    limits.maxBytes = 512; // small enough that the fuzzer's bodies cross it
    engine::DownloadTransfer transfer({"file://" + source, target, "fuzz"}, limits);
    fuzz::require(transfer.handle() != nullptr, "the transfer sets up");
    const std::optional<engine::DownloadError> error = transfer.finish(curl_easy_perform(transfer.handle()));

    const std::string now = fuzz::readFile(target);
    if (error) {
        fuzz::require(now == "earlier copy", "a failed download leaves the earlier copy");
        fuzz::require(body.size() > 512, "only a body over the limit fails");
    } else {
        fuzz::require(now == body, "a finished download holds the whole body");
    }
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++files;
    }
    fuzz::require(files == 1, "no temporary file stays beside the target");
    return 0;
}
