#pragma once

#include <functional>
#include <string>

namespace engine {

/// What a failed load was for, so a listener can tell a missing screen from a missing sound.
enum class LoadKind { Picture, SpriteFrame, Sheet, Layout, Animation, Sound, FontMap, Font };

struct LoadFailure {
    LoadKind kind;
    /// The name asked for (or the path, where only that is known).
    std::string file;
    /// Names the file and the reason, as the engine's other messages do.
    std::string message;
};

/// Files the engine failed to load where the caller takes no error back (a picture, frame, layout,
/// sheet or animation the game asked for, a sound, the font map, a font face), told to whoever
/// listens: a program can stop on a damaged install instead of running on without a screen. Without
/// a listener each message goes to stderr. Each file of a kind is told once. Any thread may report;
/// the listener runs on the reporting thread, one report at a time, and must not report itself.
class LoadFailures {
public:
    using Listener = std::function<void(const LoadFailure&)>;

    /// Replaces the listener (an empty one restores stderr) and forgets what was told.
    static void setListener(Listener listener);
    static void report(LoadKind kind, const std::string& file, const std::string& message);
};

} // namespace engine
