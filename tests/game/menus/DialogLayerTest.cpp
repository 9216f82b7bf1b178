/*
 * Tests the tutorial and story dialog, which takes the saved tutorial step, shows that step's
 * group of messages page by page, and on the last tap calls its owner, saves the next step and
 * fades out. The fixture supplies the messages, layout, scene and taps, and each test opens a
 * dialog at a chosen step and runs frames until it accepts a touch. Default messages read as
 * "group-page", so the text on show tells which page is up. Taps made while a page animates are
 * ignored, so waiting for the dialog to become touchable must come before any tap that is meant to
 * count.
 */
#include "menus/DialogLayer.h"

#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/menus/MenusFixture.h"

namespace {

std::string shownText(const DialogLayer& dialog) {
    const engine::Node* node = dialog.getTextNode();
    if (const auto* text = dynamic_cast<const engine::Text*>(node)) {
        return text->getString();
    }
    if (const auto* label = dynamic_cast<const engine::Label*>(node)) {
        return label->getString();
    }
    return "<none>";
}

// Looks at direct children only and wants the whole text to match, so labels nested deeper are not
// found.
bool hasLabel(const engine::Node& parent, const std::string& text) {
    for (const engine::Ref<engine::Node>& child : parent.getChildren()) {
        const auto* label = dynamic_cast<const engine::Label*>(child.get());
        if (label && label->getString() == text) {
            return true;
        }
    }
    return false;
}

class DialogLayerTest : public menus_testing::MenusFixture {
protected:
    /// A dialog at `step` on the scene, its finish call-back counting into `finished`.
    DialogLayer* open(int step) {
        setTutorialStep(step);
        engine::Ref<DialogLayer> dialog = DialogLayer::create();
        EXPECT_TRUE(dialog);
        // Set before the dialog joins the scene, because a dialog without a message finishes by
        // itself within its first frames.
        dialog->finishCallback = [this] {
            ++finished;
            // Records the saved step at the moment of the call, which lets tests check that the
            // owner is told before the step moves on.
            stepSeenByCallback = tutorialStep();
        };
        scene->addChild(dialog);
        return keep(dialog);
    }
    /// Frames until the dialog takes a touch; -1 if it does not within `limit`.
    int framesUntilTouchable(const DialogLayer* dialog, int limit = 600) {
        for (int frame = 1; frame <= limit; ++frame) {
            step();
            if (dialog->isTouchable()) {
                return frame;
            }
        }
        return -1;
    }
    bool onScene(const DialogLayer* dialog) const { return dialog->getParent() == scene.get(); }

    int finished = 0;
    int stepSeenByCallback = -1;
};

TEST_F(DialogLayerTest, TheStepChoosesTheMessageTheEventTheTimingAndTheFrame) {
    struct Case {
        int step;
        int group;
        const char* event;
        float timeUnit;
        bool scenario;
    };
    for (const Case& c :
         {Case{0, 0, "初回チュートリアル", 1.0f, false}, Case{1, 1, "初回クリア後", 0.35f, false},
          Case{2, 2, "初回ショップ遷移", 0.35f, false}, Case{4, 3, "２回目クリア後", 0.35f, false},
          Case{5, 4, "Stage2クリア", 0.35f, true}, Case{18, 17, "Stage15クリア(初ループ)", 0.35f, true},
          Case{33, 32, "Stage30クリア", 0.35f, true}}) {
        SCOPED_TRACE(c.step);
        DialogLayer* dialog = open(c.step);
        // Steps 0 to 2 use the group of the same number. Step 3 has none, so from step 4 on the
        // group is one less than the step: 18 gives group 17.
        EXPECT_EQ(dialog->getMessageIndex(), c.group);
        EXPECT_EQ(dialog->getEventName(), c.event);
        EXPECT_FLOAT_EQ(dialog->getTimeUnit(), c.timeUnit);
        EXPECT_EQ(dialog->isScenarioMode(), c.scenario);
        EXPECT_EQ(shownText(*dialog), std::to_string(c.group) + "-0");
        auto* content = dynamic_cast<engine::Text*>(dialog->findDescendantByName("ContentText"));
        auto* frame = dialog->findDescendantByName("scenario_frame");
        ASSERT_TRUE(content && frame);
        // Exactly one of the two is visible: the layout's own text in tutorial mode, the frame in
        // story mode.
        EXPECT_EQ(content->isVisible(), !c.scenario);
        EXPECT_EQ(frame->isVisible(), c.scenario);
        dialog->removeFromParent();
    }
}

TEST_F(DialogLayerTest, TheFirstDialogFadesInOverTwoSecondsAndRisesOverOneOthersInAThirdOfThat) {
    struct Case {
        int step;
        int notBefore; ///< frames: fade in (2 units), then the text's 1.5-unit fade
        int by;
    };
    // The two fades take 3.5 units. At 60 frames a second that is 210 frames for a unit of 1
    // second and about 73.5 for 0.35, and the ranges leave a few frames of slack around each.
    for (const Case& c : {Case{0, 205, 215}, Case{4, 70, 78}}) {
        SCOPED_TRACE(c.step);
        DialogLayer* dialog = open(c.step);
        const int frames = framesUntilTouchable(dialog);
        EXPECT_GE(frames, c.notBefore);
        EXPECT_LE(frames, c.by);
        EXPECT_EQ(dialog->getTextNode()->getOpacity(), 255);
        dialog->removeFromParent();
    }
}

TEST_F(DialogLayerTest, TapsWhilePagesAnimateSkipNothingAndTheLastPageSavesTheStepAtOnce) {
    DialogLayer* dialog = open(2); // group 2: three pages
    tap(dialog);                   // still fading in
    ASSERT_GT(framesUntilTouchable(dialog), 0);
    EXPECT_EQ(dialog->getPageIndex(), 0);

    tap(dialog);
    EXPECT_FALSE(dialog->isTouchable());
    // These extra taps fall into the page change. Had they been queued up or counted, the dialog
    // would be past page 1 at the next check.
    tap(dialog);
    tap(dialog);
    ASSERT_GT(framesUntilTouchable(dialog), 0);
    EXPECT_EQ(dialog->getPageIndex(), 1);
    EXPECT_EQ(shownText(*dialog), "2-1");

    tap(dialog);
    ASSERT_GT(framesUntilTouchable(dialog), 0);
    EXPECT_EQ(shownText(*dialog), "2-2");
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(tutorialStep(), 2);

    tap(dialog);
    // No frame has run since the tap: the owner is told and the step saved at once, so leaving
    // during the fade-out loses nothing.
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(tutorialStep(), 3);
    EXPECT_TRUE(onScene(dialog)); // fading out over 3 units
    tap(dialog);
    // The fade-out takes 3 × 0.35 = 1.05 seconds. The tap made during it must not finish the
    // dialog a second time.
    seconds(1.2);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(onScene(dialog));
}

TEST_F(DialogLayerTest, ItTakesEveryTouchWhileItExists) {
    int presses = 0;
    engine::Ref<engine::Button> below = engine::Button::create("btn_retry.png");
    below->setPosition(320, 568);
    below->addTouchEventListener([&](engine::Widget*, engine::TouchEventType type) {
        presses += type == engine::TouchEventType::Ended;
    });
    scene->addChild(below);
    DialogLayer* dialog = open(4);
    // The dialog is still fading in and does not react yet, but it must already keep the touch
    // from the button beneath.
    tap(below);
    ASSERT_GT(framesUntilTouchable(dialog), 0);
    // This tap does reach the dialog and ends its only page, hence one finish and still no press.
    tap(below);
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(finished, 1);
    seconds(1.2);
    tap(below);
    EXPECT_EQ(presses, 1);
}

TEST_F(DialogLayerTest, TheOwnerHearsBeforeTheStepMovesOnSoTheFirstGameKnowsItIsTheFirst) {
    DialogLayer* dialog = open(0); // group 0: one page
    ASSERT_GT(framesUntilTouchable(dialog), 0);
    tap(dialog);
    EXPECT_EQ(finished, 1);
    // The owner still sees step 0 inside the call-back; step 1 is saved only after it returns.
    // Swapping the two would make the first game look like a later one.
    EXPECT_EQ(stepSeenByCallback, 0);
    EXPECT_EQ(tutorialStep(), 1);
}

TEST_F(DialogLayerTest, AStepWithoutItsMessageClosesAtOnceStillSavingAndTellingTheOwner) {
    const std::vector<std::vector<std::string>> all = defaultMessages();
    const std::vector<std::vector<std::string>> twoGroups(all.begin(), all.begin() + 2);
    std::vector<std::vector<std::string>> emptyGroup = all;
    emptyGroup[1].clear();
    struct Case {
        const char* name;
        int step;
        std::vector<std::vector<std::string>> messages;
        // Three units of fade-out: 1.05 seconds at the usual unit of 0.35, but 3 seconds at step
        // 0, whose unit is 1 second.
        double fadeSeconds;
    };
    for (const Case& c :
         {Case{"step 3 has no group", 3, all, 1.05}, Case{"past the last group", 34, all, 1.05},
          Case{"far past it", 120, all, 1.05}, Case{"no messages at all", 0, {}, 3.0},
          Case{"fewer groups than steps", 4, twoGroups, 1.05}, Case{"an empty group", 1, emptyGroup, 1.05}}) {
        SCOPED_TRACE(c.name);
        finished = 0;
        setMessages(c.messages);
        DialogLayer* dialog = open(c.step);
        // No tap is made: two frames are enough for the dialog to finish by itself. The step still
        // goes up by one, so a missing message cannot hold the player at the same step.
        step(2);
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(stepSeenByCallback, c.step);
        EXPECT_EQ(tutorialStep(), c.step + 1);
        seconds(c.fadeSeconds + 0.1);
        EXPECT_FALSE(onScene(dialog));
        EXPECT_EQ(finished, 1);
    }
}

TEST_F(DialogLayerTest, AShortGroupShowsTheFirstPageThatItHasAndNoExtrasOfMissingPages) {
    setMessages({{"only page"}});
    DialogLayer* dialog = open(0);
    ASSERT_GT(framesUntilTouchable(dialog), 0);
    EXPECT_EQ(shownText(*dialog), "only page");
    // This label belongs to the fourth page, which the group here does not have.
    EXPECT_FALSE(hasLabel(*dialog, "30秒間で"));
    tap(dialog);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(tutorialStep(), 1);
}

TEST_F(DialogLayerTest, ALayoutWithoutItsTextClosesInTutorialModeAndStillTellsTheStoryInScenarioMode) {
    // The layout must be replaced before the dialog is opened. It keeps the touch hint but has no
    // ContentText, the node that tutorial mode shows its message in.
    writeFile("DialogLayer.csb",
              R"({"format": "layout", "version": 1, "root": {"name": "DialogLayer", "type": "node",
        "children": [{"name": "TouchText", "type": "text", "text": "touch"}]}})");
    DialogLayer* tutorial = open(4);
    step(2);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(tutorialStep(), 5);
    seconds(1.2);
    EXPECT_FALSE(onScene(tutorial));

    finished = 0;
    DialogLayer* story = open(18);
    ASSERT_GT(framesUntilTouchable(story), 0);
    EXPECT_EQ(shownText(*story), "17-0");
    tap(story);
    // Comes while the page is changing and is ignored, so the dialog stops at page 1 of three.
    tap(story); // group 17: three pages
    ASSERT_GT(framesUntilTouchable(story), 0);
    EXPECT_EQ(shownText(*story), "17-1");
    EXPECT_EQ(finished, 0);
}

TEST_F(DialogLayerTest, TutorialPagesBringTheirExtrasWithThem) {
    std::vector<std::vector<std::string>> messages = defaultMessages();
    // Four pages are needed here, as the extra label comes only with page index 3. The loop below
    // checks that the earlier pages do not show it.
    messages[0] = {"a", "b", "c", "d"};
    setMessages(messages);
    DialogLayer* first = open(0);
    for (int page = 0; page < 3; ++page) {
        ASSERT_GT(framesUntilTouchable(first), 0);
        EXPECT_FALSE(hasLabel(*first, "30秒間で"));
        tap(first);
    }
    ASSERT_GT(framesUntilTouchable(first), 0);
    EXPECT_EQ(first->getPageIndex(), 3);
    EXPECT_TRUE(hasLabel(*first, "30秒間で"));
    // Taken off the scene so that it does not catch the taps meant for the next dialog.
    first->removeFromParent();

    DialogLayer* shop = open(2);
    for (int page = 0; page < 2; ++page) {
        ASSERT_GT(framesUntilTouchable(shop), 0);
        tap(shop);
    }
    ASSERT_GT(framesUntilTouchable(shop), 0);
    // Counts sprites that are direct children of the dialog: the third page of the shop group must
    // have brought exactly one picture.
    int pictures = 0;
    for (const engine::Ref<engine::Node>& child : shop->getChildren()) {
        pictures += dynamic_cast<engine::Sprite*>(child.get()) != nullptr;
    }
    EXPECT_EQ(pictures, 1);
}

} // namespace
