#pragma once

#include <string>

namespace hanatama {

/// What the player chose on the options screen. The host keeps it in a file of its own in the data
/// folder, beside the save and not among the game's saved keys, so the game's own data stays as it is.
/// Every option starts as the game plays without it.
struct PlayerOptions {
    static constexpr const char* kFileName = "options.json";
    static constexpr int kStepPercent = 10;

    /// 0..100 each; the game's sound switch still silences both.
    int musicPercent = 100;
    int effectsPercent = 100;
    /// A mark on every creature larger than the player.
    bool dangerCue = false;
    /// The first pause has pointed the player to the danger cue.
    bool dangerCueOffered = false;
    /// The field drawn without its shake.
    bool reducedMotion = false;

    /// A missing or unreadable file, and each field that is missing or out of range, reads as the
    /// default.
    static PlayerOptions load(const std::string& path);
    /// Written aside and renamed over the file; false (the file as it was) when it cannot be.
    bool save(const std::string& path) const;
    /// The audio engine's music and effects levels and the field's drawing.
    void apply() const;

    bool operator==(const PlayerOptions&) const = default;
};

} // namespace hanatama
