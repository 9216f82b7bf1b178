#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

#include <string>

namespace hanatama {

/// Short notices over the game in the window: a passing one (the sound switched, where a screenshot
/// went) that goes by itself, and a lasting one (saving fails) until it is taken back. They sit in a
/// node that outlives every scene (the desktop host's overlay), at the top of the screen, claim no
/// touches, and are timed by a frame hook, so a passing notice also goes while
/// the game is paused. Main thread only.
class NoticeBoard {
public:
    static constexpr double kPassingSeconds = 2.5;
    static constexpr const char* kPassingName = "hanatama.PassingNotice";
    static constexpr const char* kLastingName = "hanatama.LastingNotice";

    /// `parent` holds the notices and must outlive the board.
    explicit NoticeBoard(engine::Node* parent);
    ~NoticeBoard();
    NoticeBoard(const NoticeBoard&) = delete;
    NoticeBoard& operator=(const NoticeBoard&) = delete;

    /// Shows `text` for `kPassingSeconds`, in place of the passing notice shown.
    void flash(const std::string& text);
    /// Shows `text` until it is called again; empty takes the lasting notice back.
    void setLasting(const std::string& text);
    /// Leaves the notices out of the next frame drawn (a screenshot's); they are back in the one after.
    void hideInNextFrame() { hideNext_ = true; }

private:
    void tick(double dtSeconds);
    void place();

    engine::Node* parent_;
    engine::Ref<engine::Node> passing_;
    engine::Ref<engine::Node> lasting_;
    std::string lastingText_;
    double passingShownSeconds_ = 0;
    bool hideNext_ = false;
    int frameHookKey_ = 0;
};

} // namespace hanatama
