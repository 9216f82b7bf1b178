/*
 * Keeps the player's options as a small JSON object and hands them to the audio engine and the
 * drawing. `load` starts from the defaults and overwrites a field just when the file has a fitting
 * value for it, so older or partly wrong files still load; `save` writes the five fields under the
 * same keys.
 */
#include "PlayerOptions.h"

#include "WholeFile.h"
#include "engine/audio/AudioEngine.h"
#include "play/DrawingOptions.h"

#include <cstdio>
#include <fstream>
#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <sstream>

namespace hanatama {

namespace {

constexpr const char* kMusic = "musicPercent";
constexpr const char* kEffects = "effectsPercent";
constexpr const char* kDangerCue = "dangerCue";
constexpr const char* kDangerCueOffered = "dangerCueOffered";
constexpr const char* kReducedMotion = "reducedMotion";

void readPercent(const rapidjson::Document& document, const char* name, int& percent) {
    const auto found = document.FindMember(name);
    // A value that fails a test leaves `percent` as it was: 70 is taken, while 150, "70" and 70.0
    // (a double to rapidjson) keep the default.
    if (found != document.MemberEnd() && found->value.IsInt() && found->value.GetInt() >= 0 &&
        found->value.GetInt() <= 100) {
        percent = found->value.GetInt();
    }
}

void readSwitch(const rapidjson::Document& document, const char* name, bool& on) {
    const auto found = document.FindMember(name);
    if (found != document.MemberEnd() && found->value.IsBool()) {
        on = found->value.GetBool();
    }
}

} // namespace

PlayerOptions PlayerOptions::load(const std::string& path) {
    PlayerOptions options;
    std::ifstream in(path, std::ios::binary);
    // No file is the normal case for a new player, so it passes without a message.
    if (!in) {
        return options;
    }
    std::ostringstream text;
    text << in.rdbuf();
    rapidjson::Document document;
    document.Parse(text.str().c_str());
    // An empty file is a parse error too. The object test must come before the reads, because
    // `FindMember` needs an object.
    if (document.HasParseError() || !document.IsObject()) {
        std::fprintf(stderr, "hanatama: %s is not an options file; the options start as new\n", path.c_str());
        return options;
    }
    readPercent(document, kMusic, options.musicPercent);
    readPercent(document, kEffects, options.effectsPercent);
    readSwitch(document, kDangerCue, options.dangerCue);
    readSwitch(document, kDangerCueOffered, options.dangerCueOffered);
    readSwitch(document, kReducedMotion, options.reducedMotion);
    return options;
}

bool PlayerOptions::save(const std::string& path) const {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key(kMusic);
    writer.Int(musicPercent);
    writer.Key(kEffects);
    writer.Int(effectsPercent);
    writer.Key(kDangerCue);
    writer.Bool(dangerCue);
    writer.Key(kDangerCueOffered);
    writer.Bool(dangerCueOffered);
    writer.Key(kReducedMotion);
    writer.Bool(reducedMotion);
    writer.EndObject();
    // `writeWholeFile` answers with the reason of a failure, or an empty string on success.
    if (const std::string why = writeWholeFile(path, std::string(buffer.GetString()) + "\n"); !why.empty()) {
        std::fprintf(stderr, "hanatama: %s: the options %s\n", path.c_str(), why.c_str());
        return false;
    }
    return true;
}

void PlayerOptions::apply() const {
    engine::AudioEngine& audio = engine::AudioEngine::shared();
    // Percent to a factor: 70 becomes 0.7.
    audio.setChannelLevel(engine::AudioChannel::Music, static_cast<float>(musicPercent) / 100.0f);
    audio.setChannelLevel(engine::AudioChannel::Effects, static_cast<float>(effectsPercent) / 100.0f);
    // Filled by position, and both are bools: a changed order in `DrawingOptions` would still
    // build but swap the switches.
    drawingOptions() = {dangerCue, reducedMotion};
}

} // namespace hanatama
