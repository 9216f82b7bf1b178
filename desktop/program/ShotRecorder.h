#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Node;
}

namespace hanatama {

/// Decides when a screenshot is due: every screen as it opens (a new scene or a game screen over it,
/// once its fade-in is over), every stage change once its zoom is over, and the time-up. Files are
/// named in order, "001-MainGameScene.png". It only looks at the tree; the run draws and saves.
class ShotRecorder {
public:
    explicit ShotRecorder(std::string folder) : folder_(std::move(folder)) {}

    /// After each frame, with that frame's game events.
    void afterFrame(std::uint64_t frame, bool stageChanged, bool timeUp);
    /// The next frame must be drawn: a shot is due after it.
    bool isShotDue(std::uint64_t nextFrame) const;
    /// Paths of the shots due at this frame, which has just been drawn; forgets them.
    std::vector<std::string> takeDue(std::uint64_t frame);

    /// The kind of a screen node by its class name, or empty for the engine's own nodes.
    static std::string screenName(const engine::Node* node);

private:
    void schedule(std::uint64_t frame, const std::string& what);

    struct Pending {
        std::uint64_t frame;
        std::string what;
    };
    std::string folder_;
    int count_ = 0;
    std::vector<Pending> pending_;
    std::vector<const engine::Node*> known_;
    const engine::Node* scene_ = nullptr;
};

} // namespace hanatama
