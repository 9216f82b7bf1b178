// The host's alert dialog: a modal box with one or two buttons, answered from a thread of its own.
#include "desktop/host/DesktopHost.h"
#include "desktop/host/OverlayPanels.h"
#include "engine/actions/Actions.h"
#include "engine/java/DesktopJavaRegistry.h"
#include "engine/scene/SceneController.h"
#include "native/AlertView.h"

namespace {

using overlay_panels::makeFramedBox;
using overlay_panels::makeText;

// Over the advertisements and the leaderboard, but under the video's 60.
constexpr int kAlertZ = 50;
// Automatic answers to a run of two-button dialogs go first, first, first, second, and then the
// pattern starts again.
constexpr int kFirstAnswersBeforeSecond = 3;
const engine::Color4B kInk{20, 20, 20, 255};

/// What the host keeps for one alert object the game made.
struct AlertObject {};

} // namespace

// The object made by createInstance carries no data: showAlertView ignores which object it is
// called on and takes the whole dialog from its arguments. The first handler holds the registry by
// reference, so the registry must outlive it.
void DesktopHost::registerAlerts(engine::DesktopJavaRegistry& registry) {
    registry.addStatic({AlertView::JavaClassName, "createInstance", "()Ljava/lang/Object;"},
                       [this, &registry](const std::vector<engine::JavaValue>& arguments) {
                           log("createInstance", arguments);
                           return engine::JavaValue{registry.makeObject(AlertView::JavaClassName,
                                                                        std::make_shared<AlertObject>())};
                       });
    registry.addInstance({AlertView::JavaClassName, "showAlertView",
                          "(Ljava/lang/String;Ljava/lang/String;ILjava/lang/String;Ljava/lang/String;I)V"},
                         [this](const engine::JavaObject&, const std::vector<engine::JavaValue>& a) {
                             log("showAlertView", a);
                             // The types read here must follow the signature above in order: two
                             // strings, a count, two button texts and the id. std::get throws if
                             // an argument holds another type.
                             showAlert(std::get<std::string>(a[0]), std::get<std::string>(a[1]),
                                       std::get<std::int32_t>(a[2]), std::get<std::string>(a[3]),
                                       std::get<std::string>(a[4]), std::get<std::int32_t>(a[5]));
                             return engine::JavaValue{};
                         });
}

void DesktopHost::showAlert(const std::string& title, const std::string& message, int count,
                            const std::string& first, const std::string& second, int id) {
    if (alert_.view) {
        // One dialog at a time, as on a phone: a new one replaces the old, which is never answered.
        alert_.view->removeFromParent();
    }
    // The old button pointers refer to nodes of the removed dialog, so they are cleared together
    // with the view before anything new is stored.
    alert_ = {};
    // A count other than 2 becomes 1. This keeps the loop below inside the two-element button
    // array and the width division away from zero.
    alert_.count = count == 2 ? 2 : 1;
    alert_.id = id;

    engine::Size screen = engine::SceneController::shared().getVisibleSize();
    engine::Ref<engine::LayerColor> shade =
        engine::LayerColor::create({0, 0, 0, 150}, screen.width, screen.height);
    // 380 high and centred: it starts 190 below the middle of the screen, with 30 left free at
    // each side.
    engine::Rect area{30, screen.height / 2 - 190, screen.width - 60, 380};
    engine::Ref<engine::LayerColor> box = makeFramedBox(area, {250, 250, 250, 255}, {120, 120, 120, 255});
    shade->addChild(box);
    float width = area.size.width;
    if (!title.empty()) {
        engine::Ref<engine::Label> heading = makeText(title, 34, kInk, width - 60);
        heading->setPosition(width / 2, area.size.height - 55);
        box->addChild(heading);
    }
    engine::Ref<engine::Label> body = makeText(message, 28, kInk, width - 40);
    // Without a heading the message moves up by 30: its centre is at 230 instead of 200 in the box
    // of 380.
    body->setPosition(width / 2, area.size.height / 2 + (title.empty() ? 40 : 10));
    box->addChild(body);

    const std::string texts[2] = {first, second};
    // Margins of 20 at both ends and 20 between buttons. In a box 580 wide, two buttons get (580 -
    // 40 - 20) / 2 = 260 each, at 20 and 300; a single one gets 540.
    float buttonWidth = (width - 40 - 20 * (alert_.count - 1)) / alert_.count;
    for (int i = 0; i < alert_.count; ++i) {
        engine::Rect place{20 + i * (buttonWidth + 20), 20, buttonWidth, 90};
        engine::Ref<engine::LayerColor> button =
            makeFramedBox(place, {215, 232, 255, 255}, {60, 110, 200, 255});
        engine::Ref<engine::Label> text = makeText(texts[i], 30, {30, 70, 160, 255}, buttonWidth - 20);
        text->setPosition(buttonWidth / 2, 45);
        button->addChild(text);
        box->addChild(button);
        alert_.buttons[i] = button.get();
    }
    overlay_->root()->addChild(shade, kAlertZ);
    // A view that is not null is what marks a dialog as open, for isAlertShown() and answerAlert()
    // alike.
    alert_.view = shade.get();

    if (!settings_.interactive) {
        // Chosen when the dialog opens and not when the delay ends, so a dialog that is replaced
        // before its answer has still moved the count of first answers.
        int answer = scriptedAnswer(alert_.count);
        shade->runAction(
            engine::Sequence::create({engine::DelayTime::create(kScriptedAnswerSeconds),
                                      engine::CallFunc::create([this, answer] { answerAlert(answer); })}));
    }
}

// Turns the setting into a button index, 0 or 1, and updates the count that the automatic mode
// relies on. Call it once per dialog, since each call moves that count.
int DesktopHost::scriptedAnswer(int count) {
    int answer = 0;
    switch (settings_.alertAnswer) {
    case AlertAnswer::First:
        answer = 0;
        break;
    case AlertAnswer::Second:
        answer = 1;
        break;
    case AlertAnswer::Automatic:
        answer = firstAnswersInARow_ < kFirstAnswersBeforeSecond ? 0 : 1;
        break;
    }
    // A dialog with one button can only be answered with 0, whatever the setting asks for.
    answer = std::min(answer, count - 1);
    // The limited answer is what counts. After three first answers, a one-button dialog still
    // gives 0 and raises the count to 4, so the next two-button dialog under the automatic setting
    // gets 1 and the count returns to 0.
    firstAnswersInARow_ = answer == 0 ? firstAnswersInARow_ + 1 : 0;
    return answer;
}

void DesktopHost::answerAlert(int button) {
    // With no dialog open there is nothing to answer, so a second call for the same dialog has no
    // effect.
    if (!alert_.view) {
        return;
    }
    // Copied out before alert_ is reset, because both the log line and the worker thread need the
    // id afterwards. The worker takes copies and never reads alert_.
    int id = alert_.id;
    alert_.view->removeFromParent();
    alert_ = {};
    log("answer", {std::int32_t{button}, std::int32_t{id}});
    // As the host's user-interface thread would: the native entry point posts the answer onwards.
    startWorker(
        [button, id] { Java_co_jp_malvorin_AlertViewAndroid_onClickCallback(nullptr, nullptr, button, id); });
}
