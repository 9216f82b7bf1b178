#include "NoticeBoard.h"

#include "core/Common.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/SceneController.h"
#include "engine/text/Label.h"

#include <algorithm>
#include <utility>

namespace hanatama {

namespace {

constexpr float kWidth = 600;
constexpr float kFrame = 4;
constexpr float kPadding = 12;
constexpr float kGap = 8;
/// At the top of the screen: over the banner, or the status bar's empty upper half without one.
constexpr float kTopInset = 12;
constexpr double kFadeSeconds = 0.4;
constexpr int kNoticeZ = 2'000'000; // above the host's dialogs, its video and the pause screen

constexpr engine::Color4B kCream{255, 248, 236, 255};
constexpr engine::Color4B kInk{74, 48, 60, 255};
constexpr engine::Color4B kPink{236, 112, 160, 255};
constexpr engine::Color4B kWarning{214, 64, 64, 255};

/// A cream card with a coloured frame, as the game's dialogs are; its anchor is its top centre.
engine::Ref<engine::Node> makeNotice(const std::string& text, engine::Color4B frame, const char* name) {
    engine::Ref<engine::Label> label =
        engine::Label::createWithTTF(text, Common::standardBoldFontName, 26,
                                     {kWidth - 2 * (kFrame + kPadding), 0}, engine::TextHAlignment::Center);
    label->setTextColor(kInk);
    const float height = label->getContentSize().height + 2 * (kFrame + kPadding);

    engine::Ref<engine::Node> notice = engine::Node::create();
    notice->setName(name);
    notice->setContentSize({kWidth, height});
    notice->setAnchorPoint({0.5f, 1});
    notice->setCascadeOpacityEnabled(true);
    engine::Ref<engine::LayerColor> outer = engine::LayerColor::create(frame, kWidth, height);
    outer->setCascadeOpacityEnabled(true);
    engine::Ref<engine::LayerColor> inner =
        engine::LayerColor::create(kCream, kWidth - 2 * kFrame, height - 2 * kFrame);
    inner->setPosition(kFrame, kFrame);
    outer->addChild(inner);
    notice->addChild(outer);
    label->setPosition(kWidth / 2, height / 2);
    notice->addChild(label);
    return notice;
}

void takeAway(engine::Ref<engine::Node>& notice) {
    if (notice) {
        notice->removeFromParent();
        notice.reset();
    }
}

} // namespace

NoticeBoard::NoticeBoard(engine::Node* parent) : parent_(parent) {
    frameHookKey_ = engine::SceneController::shared().addFrameHook([this](double dt) { tick(dt); });
}

NoticeBoard::~NoticeBoard() {
    engine::SceneController::shared().removeFrameHook(frameHookKey_);
    takeAway(passing_);
    takeAway(lasting_);
}

void NoticeBoard::flash(const std::string& text) {
    takeAway(passing_);
    passing_ = makeNotice(text, kPink, kPassingName);
    parent_->addChild(passing_, kNoticeZ);
    passingShownSeconds_ = 0;
    place();
}

void NoticeBoard::setLasting(const std::string& text) {
    if (text == lastingText_) {
        return;
    }
    lastingText_ = text;
    takeAway(lasting_);
    if (!text.empty()) {
        lasting_ = makeNotice(text, kWarning, kLastingName);
        parent_->addChild(lasting_, kNoticeZ);
    }
    place();
}

void NoticeBoard::tick(double dtSeconds) {
    // Hooks run before the frame is drawn: this frame is drawn as set here.
    const bool hidden = std::exchange(hideNext_, false);
    if (passing_) {
        passingShownSeconds_ += dtSeconds;
        const double left = kPassingSeconds - passingShownSeconds_;
        if (left <= 0) {
            takeAway(passing_);
            place();
        } else {
            passing_->setOpacity(static_cast<std::uint8_t>(255 * std::min(1.0, left / kFadeSeconds)));
        }
    }
    for (engine::Node* notice : {lasting_.get(), passing_.get()}) {
        if (notice) {
            notice->setVisible(!hidden);
        }
    }
}

void NoticeBoard::place() {
    // The lasting notice keeps the top place; a passing one shows under it.
    const engine::Size visible = engine::SceneController::shared().getVisibleSize();
    float top = visible.height - kTopInset;
    for (engine::Node* notice : {lasting_.get(), passing_.get()}) {
        if (notice) {
            notice->setPosition(visible.width / 2, top);
            top -= notice->getContentSize().height + kGap;
        }
    }
}

} // namespace hanatama
