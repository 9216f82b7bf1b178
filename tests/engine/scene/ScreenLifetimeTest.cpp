/*
 * Drives a small layer that takes itself out of the scene from inside one of its own handlers, and
 * checks that it can go on using its members until the frame ends. The scene holds the one lasting
 * reference, so the removal would destroy the layer at once if the engine did not keep it for a
 * while. What the layer sees goes into a record that the test body owns, which can still be read
 * after the layer's destructor ran. One test fires the removal within frames, the other between
 * them.
 */
#include "engine/actions/CallFunc.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneController.h"
#include "engine/ui/Button.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

/// What a screen saw of itself while closing.
struct CloseRecord {
    // Copied from the screen's own counter, so a second close would show here as 2.
    int closes = 0;
    bool aliveAfterRemoval = false;
    std::string titleAfterRemoval;
    // Set by the destructor, which lets the test learn of the release without touching the screen
    // itself.
    bool destroyed = false;
};

/// A screen as the game writes them: a layer with members and a close button, closing itself from
/// one of its own handlers and going on with its members afterwards.
class Screen : public Layer {
public:
    static Ref<Screen> create(CloseRecord* record) { return createInitialized<Screen>(record); }
    // Writes through the record, so the record has to live at least as long as the screen.
    ~Screen() override { record_->destroyed = true; }

    // Removes first and works on afterwards: the lines below read and write members, which would
    // be freed memory if the removal dropped the last reference at once.
    void close() {
        removeFromParent();
        // Everything below touches the screen after it left the tree.
        record_->aliveAfterRemoval = !record_->destroyed;
        // The counter goes up before it is printed, so the first close gives "shop screen #1".
        record_->titleAfterRemoval = title_ + " #" + std::to_string(++closes_);
        record_->closes = closes_;
        // May allocate in the vector's own storage, so memory the screen owns is exercised as well
        // as the object itself.
        history_.push_back(closes_);
    }
    void update(float) override {
        // Compares for equality, so the close comes on the second update and on no later one.
        if (++updates_ == 2) {
            close();
        }
    }
    Button* closeButton() const { return button_; }

protected:
    Screen() = default;
    using Layer::init;
    bool init(CloseRecord* record) {
        if (!Layer::init()) {
            return false;
        }
        record_ = record;
        title_ = "shop screen";
        Ref<Button> button = Button::create();
        button->setContentSize({100, 100});
        // The button case of the first test sends its touches to this very point.
        button->setPosition(320, 568);
        button->addTouchEventListener([this](Widget*, TouchEventType type) {
            // A press and its release arrive as separate calls; acting on the release alone gives
            // one close per tap.
            if (type == TouchEventType::Ended) {
                close();
            }
        });
        button_ = button.get();
        addChild(button);
        return true;
    }

private:
    CloseRecord* record_ = nullptr;
    std::string title_;
    std::vector<int> history_;
    int closes_ = 0;
    int updates_ = 0;
    Button* button_ = nullptr;
};

class ScreenLifetimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The controller is shared by the whole process, so whatever an earlier test left in it
        // goes first.
        controller().reset();
        scene = createSceneWithPhysics();
        // Without gravity the two balls of the contact case stay at one height and run straight
        // into each other.
        getPhysicsWorld(scene.get())->setGravity({0, 0});
        controller().runWithScene(scene);
    }
    void TearDown() override {
        scene.reset();
        controller().reset();
    }
    static SceneController& controller() { return SceneController::shared(); }
    /// A screen that the scene holds the only reference to.
    Screen* addScreen(CloseRecord& record) {
        Ref<Screen> made = Screen::create(&record);
        scene->addChild(made);
        // The local reference ends here, so the raw pointer is good only while the scene holds the
        // child or the engine keeps a removed one.
        return made.get();
    }
    // Each frame is given a fixed sixtieth of a second, so the frame counts in the cases do not
    // depend on the machine's speed.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            controller().stepFrame(1.0 / 60.0);
        }
    }

    Ref<Scene> scene;
};

/// Two balls inside the screen that meet after a few frames; the screen hears the contact.
void closeOnContact(Screen& screen) {
    // The centres start 100 apart and the radii add up to 40, which leaves a gap of 60. The balls
    // close it at 600 a second, or 10 a frame, so they touch after about six frames, well within
    // the 30 allowed.
    for (float x : {100.0f, 200.0f}) {
        Ref<Node> ball = Node::create();
        ball->setPosition(x, 300);
        Ref<PhysicsBody> body = PhysicsBody::createCircle(20);
        body->setContactTestBitmask(1);
        body->setVelocity({x < 150 ? 300.0f : -300.0f, 0});
        ball->setPhysicsBody(body);
        // The balls belong to the screen, so its close takes both bodies out of the tree while
        // their contact is still being reported.
        screen.addChild(ball);
    }
    auto listener = EventListenerPhysicsContact::create();
    listener->onContactBegin = [&screen](PhysicsContact&) {
        screen.close();
        return true;
    };
    SceneController::shared().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, &screen);
}

TEST_F(ScreenLifetimeTest, a_screen_closing_itself_from_its_own_handler_lives_until_the_frame_is_drawn) {
    struct Case {
        const char* trigger;
        std::function<void(Screen&)> arm;
        int frames; // enough for the trigger to fire
    };
    const std::vector<Case> cases = {
        {"its button",
         [](Screen&) {
             // Both phases wait in the queue before the frame starts, so a single frame handles
             // the whole tap.
             SceneController::shared().queueTouch(TouchPhase::Began, 1, {320, 568});
             SceneController::shared().queueTouch(TouchPhase::Ended, 1, {320, 568});
         },
         1},
        {"an action's call-back", [](Screen& s) { s.runAction(CallFunc::create([&s] { s.close(); })); }, 2},
        {"a contact handler", closeOnContact, 30},
        {"a custom-event handler from a posted task",
         [](Screen& s) {
             auto listener = EventListenerCustom::create("reward", [&s](EventCustom*) { s.close(); });
             SceneController::shared().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener,
                                                                                                   &s);
             // Posted instead of dispatched here, so that the event fires inside the next frame;
             // the test below covers the dispatch between frames.
             MainThreadQueue::shared().post(
                 [] { SceneController::shared().getEventDispatcher().dispatchCustomEvent("reward"); });
         },
         1},
        {"its per-frame update", [](Screen& s) { s.scheduleUpdate(); }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trigger);
        CloseRecord record;
        c.arm(*addScreen(record));
        // Stops right after the frame in which the close happened, so the checks below see the
        // state that very frame left. A trigger that does not fire runs out of frames and fails on
        // the count.
        for (int i = 0; i < c.frames && record.closes == 0; ++i) {
            step();
        }
        EXPECT_EQ(record.closes, 1);
        EXPECT_TRUE(record.aliveAfterRemoval);
        EXPECT_EQ(record.titleAfterRemoval, "shop screen #1");
        EXPECT_TRUE(record.destroyed) << "released once the frame was drawn";
        EXPECT_EQ(scene->getChildrenCount(), 0u);
        // A listener, action or update that outlived the screen would get its chance in these
        // frames.
        step(2); // nothing of the screen runs again
        EXPECT_EQ(record.closes, 1);
    }
}

TEST_F(ScreenLifetimeTest, a_node_removed_between_frames_lives_until_the_next_frame_ends) {
    struct Case {
        const char* trigger;
        std::function<void(Screen&)> remove;
        // The host's removal does not go through close(), so the record keeps its defaults there
        // and the member checks are skipped.
        bool byItself; // closes from its handler and goes on using its members
    };
    const std::vector<Case> cases = {
        {"its own custom-event handler",
         [](Screen& s) {
             auto listener = EventListenerCustom::create("reward", [&s](EventCustom*) { s.close(); });
             EventDispatcher& events = SceneController::shared().getEventDispatcher();
             events.addEventListenerWithSceneGraphPriority(listener, &s);
             // Dispatched directly, with no frame running, so the screen has to last from here
             // through the next step.
             events.dispatchCustomEvent("reward");
         },
         true},
        {"the host, outside any handler", [](Screen& s) { s.getParent()->removeAllChildren(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trigger);
        CloseRecord record;
        c.remove(*addScreen(record));
        EXPECT_EQ(scene->getChildrenCount(), 0u);
        // Already out of the tree but not yet destroyed, because no frame has ended since.
        EXPECT_FALSE(record.destroyed);
        EXPECT_EQ(record.closes, c.byItself ? 1 : 0);
        if (c.byItself) {
            EXPECT_TRUE(record.aliveAfterRemoval);
            EXPECT_EQ(record.titleAfterRemoval, "shop screen #1");
        }
        step();
        EXPECT_TRUE(record.destroyed) << "released at the end of the next frame";
    }
}

} // namespace
