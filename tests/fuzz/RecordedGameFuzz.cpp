// The replay reader on arbitrary bytes, whole and with a right checksum appended (so the fuzzer gets
// past it): anything it accepts writes back to the same replay, and its steps run through frames.
#include "Fnv1a.h"
#include "FuzzScratch.h"
#include "ReplayFile.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneController.h"

namespace {

// Enough steps to see every kind of record; a whole game would take longer than a run may.
constexpr std::size_t kStepsPlayed = 600;

void check(std::string_view bytes) {
    const hanatama::ReplayReadResult read = hanatama::decodeReplay(bytes);
    if (!read.error.empty()) {
        fuzz::require(read.replay == hanatama::Replay{}, "a refused file yields no replay");
        return;
    }
    const hanatama::ReplayReadResult again = hanatama::decodeReplay(hanatama::encodeReplay(read.replay));
    fuzz::require(again.error.empty(), "an accepted replay written again is accepted");
    fuzz::require(again.replay == read.replay, "an accepted replay written again reads the same");

    engine::SceneController& controller = engine::SceneController::shared();
    controller.reset();
    controller.runWithScene(engine::Scene::create());
    for (std::size_t i = 0; i < read.replay.steps.size() && i < kStepsPlayed; ++i) {
        for (const hanatama::ReplayTouch& t : read.replay.steps[i].touches) {
            controller.queueTouch(t.phase, t.id, t.at);
        }
        controller.stepFrame(read.replay.steps[i].dtSeconds);
    }
    controller.reset();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::text(data, size);
    check(bytes);
    std::string signed_(bytes);
    const std::uint64_t sum = hanatama::fnv1a(bytes);
    for (int i = 0; i < 8; ++i) {
        signed_.push_back(static_cast<char>(sum >> (8 * i)));
    }
    check(signed_);
    return 0;
}
