/*
 * Shows one tutorial or story message page by page and swallows touches meanwhile. init picks the
 * message from the saved tutorial step, prepares one of two text displays and fades the layer in;
 * from then on action call-backs drive it. dispText brings a page in and then sets canTouch, a
 * touch makes hiddenText fade the page out and call dispText again, and running out of pages leads
 * to close. close starts the fade-out, runs the owner's call-back and then saves the next step, in
 * that order.
 */
#include "menus/DialogLayer.h"

#include "core/Common.h"
#include "core/LayoutNodeNames.h"
#include "core/UDManager.h"
#include "engine/actions/Actions.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneController.h"
#include "engine/text/Label.h"
#include "engine/ui/Text.h"
#include "native/NativeCodeLauncher.h"

#include <array>

namespace {

constexpr const char* kScreenName = "チュートリアル";

/// Analytics names of the message groups, by group.
constexpr std::array<const char*, 33> kEventNames = {
    "初回チュートリアル", "初回クリア後",  "初回ショップ遷移",
    "２回目クリア後",     "Stage2クリア",  "Stage3クリア",
    "Stage4クリア",       "Stage5クリア",  "Stage6クリア",
    "Stage7クリア",       "Stage8クリア",  "Stage9クリア",
    "Stage10クリア",      "Stage11クリア", "Stage12クリア",
    "Stage13クリア",      "Stage14クリア", "Stage15クリア(初ループ)",
    "Stage16クリア",      "Stage17クリア", "Stage18クリア",
    "Stage19クリア",      "Stage20クリア", "Stage21クリア",
    "Stage22クリア",      "Stage23クリア", "Stage24クリア",
    "Stage25クリア",      "Stage26クリア", "Stage27クリア",
    "Stage28クリア",      "Stage29クリア", "Stage30クリア"};

/// The message group of a tutorial step; -1 for the steps no owner opens a dialog at (3, and past the
/// last group).
int messageIndexForStep(int step) {
    if (step >= 0 && step <= 2) {
        return step;
    }
    // Step 3 has no group, so the later steps sit one lower: step 4 gives group 3, and step 33
    // gives 32, the last index of kEventNames.
    if (step >= 4 && step <= 33) {
        return step - 1;
    }
    return -1;
}

// getPages returns a reference, so its empty answer needs an object that outlives the call.
const std::vector<std::string> kNoPages;

} // namespace

bool DialogLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    NativeCodeLauncher* native = NativeCodeLauncher::getInstance();
    native->sendScreenTracking(kScreenName);
    native->showRectangle(false);
    messages = native->getAdJson().tutorialMessages;

    tutorialStep = UDManager::getTutorialFlag();
    // Scales the fades and moves: at step 0 the layer fades in over 2 s and a page over 1.5 s, at
    // later steps over 0.7 s and 0.525 s.
    timeUnit = tutorialStep == 0 ? 1.0f : 0.35f;
    messageIndex = messageIndexForStep(tutorialStep);
    if (messageIndex >= 0) {
        eventName = kEventNames[static_cast<std::size_t>(messageIndex)];
    }
    // From step 5 on, the text goes to a label built below instead of the layout's ContentText.
    // getTextNode and setPageText branch on this flag, so it has to be set before either is
    // called.
    scenarioMode = tutorialStep > 4;

    const std::vector<std::string>& pages = getPages();
    const std::string firstPage = pages.empty() ? std::string() : pages.front();

    engine::Ref<engine::Node> layout = engine::LayoutLoader::load("DialogLayer.csb");
    engine::Sprite* scenarioFrame = nullptr;
    if (layout) {
        addChild(layout);
        contentText = dynamic_cast<engine::Text*>(layout->findDescendantByName(LayoutNodeName::ContentText));
        touchText = dynamic_cast<engine::Text*>(layout->findDescendantByName(LayoutNodeName::TouchText));
        scenarioFrame =
            dynamic_cast<engine::Sprite*>(layout->findDescendantByName(LayoutNodeName::scenario_frame));
    }
    if (contentText) {
        contentText->setString(firstPage);
        contentText->setOpacity(0);
        contentText->setFontName(Common::standardFontName);
        contentText->setFontSize(30);
    }
    if (scenarioMode) {
        if (contentText) {
            contentText->setVisible(false);
        }
        engine::Ref<engine::Label> label =
            engine::Label::createWithTTF("", Common::chutorialFontName, 30, {640 - 160, 420},
                                         engine::TextHAlignment::Left, engine::TextVAlignment::Top);
        label->setTextColor({20, 20, 1, 255});
        label->setAdditionalKerning(1);
        label->setString(firstPage);
        label->setLineHeight(55);
        // The box hangs from its top-left corner at (80, 801): it spans x 80 to 560 and reaches
        // down to y 381, before dispText lifts it by 30. At 55 points a line, seven lines (385)
        // fit into its height of 420.
        label->setAnchorPoint({0, 1});
        label->setPosition(80, 1136 - 335);
        addChild(label);
        scenarioLabel = label.get();
    } else if (scenarioFrame) {
        scenarioFrame->setVisible(false);
    }

    Common::SetCascadeOpacityEnabled(this, true);
    setOpacity(0);
    if (touchText) {
        touchText->setFontName(Common::chutorialFontName);
    }

    engine::Ref<engine::EventListenerTouchOneByOne> listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Claims every touch, even while canTouch is false, so that nothing behind the dialog reacts
    // during a page change or the closing fade.
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    listener->onTouchEnded = [this](engine::Touch*, engine::Event*) { onTouchEnded(); };
    engine::SceneController::shared().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener,
                                                                                                  this);
    // The name is empty when the step has no group. A group without texts in the configuration is
    // still tracked, although the dialog then closes at once.
    if (!eventName.empty()) {
        native->sendEventTracking(kScreenName, eventName, 1, kScreenName);
    }

    if (pages.empty() || !getTextNode()) {
        // Nothing to show: close on the first frame, once the owner has set its call-back.
        runAction(engine::CallFunc::create([this] { close(); }));
        return true;
    }
    runAction(engine::Sequence::create(
        {engine::FadeIn::create(2 * timeUnit), engine::CallFunc::create([this] { dispText(); })}));
    return true;
}

const std::vector<std::string>& DialogLayer::getPages() const {
    // A group beyond the end of the configured messages counts as a step without a message: init
    // gets an empty list and closes the dialog.
    if (messageIndex < 0 || static_cast<std::size_t>(messageIndex) >= messages.size()) {
        return kNoPages;
    }
    return messages[static_cast<std::size_t>(messageIndex)];
}

engine::Node* DialogLayer::getTextNode() const {
    if (scenarioMode) {
        return scenarioLabel;
    }
    return contentText;
}

void DialogLayer::setPageText(const std::string& text) {
    // Neither pointer is tested: init starts the paging only after getTextNode has found the node
    // for the current mode.
    if (scenarioMode) {
        scenarioLabel->setString(text);
    } else {
        contentText->setString(text);
    }
}

void DialogLayer::dispText() {
    engine::Node* text = getTextNode();
    // The spawn lasts as long as its longer part, the fade of 1.5 time units, so touches count
    // only once the page is fully visible.
    text->runAction(
        engine::Sequence::create({engine::Spawn::create({engine::MoveBy::create(timeUnit, {0, 30}),
                                                         engine::FadeIn::create(1.5 * timeUnit)}),
                                  engine::CallFunc::create([this] {
                                      canTouch = true;
                                      if (touchText) {
                                          touchText->runAction(Common::fadeInOutAnimation());
                                      }
                                  })}));
    showExtras();
}

void DialogLayer::showExtras() {
    // Page indexes start at 0, so this is the third page of step 2, and the case below is the
    // fourth page of step 0. Both extras are children of the layer, not of the text node, so they
    // stay in place while the text moves.
    if (tutorialStep == 2 && pageIndex == 2) {
        engine::Ref<engine::Sprite> picture = engine::Sprite::create("deadly3_normal.png");
        if (picture) {
            picture->setPosition(320, 380);
            picture->setOpacity(0);
            addChild(picture);
            picture->runAction(
                engine::Sequence::create({engine::DelayTime::create(1.0), engine::FadeIn::create(0.5)}));
        }
    }
    if (tutorialStep == 0 && pageIndex == 3) {
        const float fontSize = contentText ? contentText->getFontSize() : 30;
        engine::Ref<engine::Label> label =
            engine::Label::createWithSystemFont("30秒間で", Common::standardFontName, fontSize);
        label->setTextColor({255, 0, 0, 255});
        label->setOpacity(0);
        label->setPosition(getContentSize().width * 0.5f, 530);
        addChild(label);
        label->runAction(engine::Sequence::create(
            {engine::DelayTime::create(1.5 * timeUnit), engine::FadeIn::create(0.5 * timeUnit)}));
    }
}

bool DialogLayer::hiddenText() {
    // The index moves on before the test and stays there when no page is left. With three pages
    // the third touch makes it 3, the result is false, and onTouchEnded closes the dialog.
    pageIndex += 1;
    const std::vector<std::string>& pages = getPages();
    if (static_cast<std::size_t>(pageIndex) >= pages.size()) {
        return false;
    }
    // Stays off until the next page has faded in; a touch in between would skip a page and start a
    // second fade on the same text.
    canTouch = false;
    if (touchText) {
        touchText->stopAllActions();
        touchText->runAction(engine::FadeOut::create(0.2));
    }
    const std::string next = pages[static_cast<std::size_t>(pageIndex)];
    engine::Node* text = getTextNode();
    text->runAction(engine::Sequence::create(
        {engine::FadeOut::create(1.5 * timeUnit), engine::CallFunc::create([this, text, next] {
             setPageText(next);
             // Takes back the lift of dispText while the text is invisible; without this each page
             // would end 30 points higher than the one before.
             text->setPositionY(text->getPositionY() - 30);
             dispText();
         })}));
    return true;
}

void DialogLayer::onTouchEnded() {
    if (!canTouch) {
        return;
    }
    if (!hiddenText()) {
        close();
    }
}

void DialogLayer::close() {
    if (closed) {
        return;
    }
    closed = true;
    canTouch = false;
    // Ends a layer fade that may still be running and would work against the fade-out. It has to
    // come before the next runAction, which it would otherwise stop too.
    stopAllActions();
    runAction(
        engine::Sequence::create({engine::FadeOut::create(3 * timeUnit), engine::RemoveSelf::create()}));
    // Counted from the step read in init, so a step that the call-back itself saves under this key
    // is overwritten below.
    const int nextStep = tutorialStep + 1;
    if (finishCallback) {
        finishCallback();
    }
    UDManager::setDataInt(UDManager::TutorialFlagKey, nextStep);
}
