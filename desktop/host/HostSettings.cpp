/*
 * Turns option words into the host's enum values by exact, case-sensitive comparison; an unknown
 * or empty word gives nullopt, and AlertAnswer::Automatic can only come from the default, as no
 * word names it.
 */
#include "desktop/host/HostSettings.h"

std::optional<AlertAnswer> alertAnswerNamed(std::string_view word) {
    if (word == "first") {
        return AlertAnswer::First;
    }
    if (word == "second") {
        return AlertAnswer::Second;
    }
    return std::nullopt;
}

std::optional<VideoOutcome> videoOutcomeNamed(std::string_view word) {
    if (word == "ok") {
        return VideoOutcome::Ok;
    }
    if (word == "none") {
        return VideoOutcome::None;
    }
    if (word == "fail") {
        return VideoOutcome::Fail;
    }
    if (word == "close") {
        return VideoOutcome::Close;
    }
    return std::nullopt;
}
