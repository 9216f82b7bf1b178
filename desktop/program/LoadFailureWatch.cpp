/*
 * Sorts the engine's failed loads by kind: some are only printed, others also set a flag that
 * stays set, which hasFailed reports.
 */
#include "LoadFailureWatch.h"

#include "engine/io/LoadFailures.h"

#include <cstdio>

namespace hanatama {

LoadFailureWatch::LoadFailureWatch() {
    // The listener captures this object's address, so the object must stay in place while
    // registered, and the destructor has to replace the listener.
    engine::LoadFailures::setListener([this](const engine::LoadFailure& failure) {
        switch (failure.kind) {
        case engine::LoadKind::Sound:
        case engine::LoadKind::FontMap:
        case engine::LoadKind::Font:
            std::fprintf(stderr, "hanatama: %s\n", failure.message.c_str());
            return;
        case engine::LoadKind::Picture:
        case engine::LoadKind::SpriteFrame:
        case engine::LoadKind::Sheet:
        case engine::LoadKind::Layout:
        case engine::LoadKind::Animation:
            std::fprintf(stderr, "hanatama: the install is damaged, the run ends: %s\n",
                         failure.message.c_str());
            failed_ = true;
            return;
        }
    });
}

LoadFailureWatch::~LoadFailureWatch() {
    engine::LoadFailures::setListener({});
}

} // namespace hanatama
