/*
 * Feeds hand-made SDL events to the translator and checks what comes out: touches in design
 * points, calls to the app, saved data, or the request to quit. Touches travel through the
 * controller's dispatcher to a listener that notes them in heard, which the tests read after
 * step(). The translator remembers held touches and the background state between events, so the
 * order of the send() calls matters.
 */
#include "engine/platform/InputTranslator.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/Application.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

struct ProbeApp : Application {
    std::vector<std::string> calls;
    bool onLaunched() override { return true; }
    void onEnterBackground() override { calls.push_back("background"); }
    void onEnterForeground() override { calls.push_back("foreground"); }
};

// Keeps values instead of the Touch pointer, so an entry still tells the place and phase of its
// own moment.
struct Heard {
    std::string phase;
    int id;
    Vec2 at;
};

class Input : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        auto l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this](Touch* t, Event*) {
            heard.push_back({"began", t->getId(), t->getLocation()});
            // Accepts the touch; the tests expect its later phases to arrive at this same
            // listener.
            return true;
        };
        l->onTouchMoved = [this](Touch* t, Event*) {
            heard.push_back({"moved", t->getId(), t->getLocation()});
        };
        l->onTouchEnded = [this](Touch* t, Event*) {
            heard.push_back({"ended", t->getId(), t->getLocation()});
        };
        l->onTouchCancelled = [this](Touch* t, Event*) {
            heard.push_back({"cancelled", t->getId(), t->getLocation()});
        };
        controller().getEventDispatcher().addEventListenerWithFixedPriority(l, 1);
        // A 500 x 500 window on a HiDPI screen (1000 x 1000 pixels), the picture in the middle 500 pixels.
        input.setGeometry({500, 500}, {1000, 1000}, SDL_Rect{250, 0, 500, 1000}, 640);
    }
    // Returns the translator's answer: true to carry on, false when the event asks to quit.
    bool send(SDL_Event e) { return input.handle(e, controller(), &app); }
    static SDL_Event mouseButton(Uint32 type, int x, int y) {
        // Zeroing the event leaves which at 0, which is not SDL_TOUCH_MOUSEID, so it counts as a
        // real mouse.
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event mouseMotion(int x, int y) {
        // The button state stays 0 here, so whether a motion is a drag has to be known from the
        // earlier press.
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        return e;
    }
    // SDL gives finger positions as shares of the window from 0 to 1, not in window units as for
    // the mouse.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }

    InputTranslator input;
    ProbeApp app;
    std::vector<Heard> heard;
};

TEST_F(Input, WindowPositionsBecomeDesignPointsThroughHiDpiAndTheLetterbox) {
    // Window (125, 0) is output pixel (250, 0): the picture's top-left corner.
    EXPECT_EQ(input.toDesign(125, 0), Vec2(0, 1280));
    // Window (375, 500) is pixel (750, 1000), 500 pixels into the picture. At 640 / 500 = 1.28
    // points a pixel that is x = 640, and y is 0 because design points count upwards from the
    // bottom.
    EXPECT_EQ(input.toDesign(375, 500), Vec2(640, 0));
    EXPECT_EQ(input.toDesign(250, 250), Vec2(320, 640));
}

TEST_F(Input, TheLeftMouseButtonIsATouchFromPressToRelease) {
    send(mouseMotion(250, 250)); // moving without a press is no touch
    send(mouseButton(SDL_MOUSEBUTTONDOWN, 250, 250));
    send(mouseMotion(375, 250));
    send(mouseButton(SDL_MOUSEBUTTONUP, 375, 500));
    step();
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].phase, "began");
    EXPECT_EQ(heard[0].at, Vec2(320, 640));
    EXPECT_EQ(heard[1].phase, "moved");
    EXPECT_EQ(heard[1].at, Vec2(640, 640));
    EXPECT_EQ(heard[2].phase, "ended");
    EXPECT_EQ(heard[2].at, Vec2(640, 0));
    for (const Heard& h : heard) {
        EXPECT_EQ(h.id, InputTranslator::kMouseTouchId);
    }
}

TEST_F(Input, SeveralFingersAreSeparateTouchesAndTheMouseCopiesOfThemAreIgnored) {
    send(finger(SDL_FINGERDOWN, 71, 0.5f, 0.5f));
    // A quarter of the width is window x = 125, the picture's left edge, and y = 1 is its bottom,
    // hence (0, 0) below.
    send(finger(SDL_FINGERDOWN, 72, 0.25f, 1.0f));
    SDL_Event synthetic = mouseButton(SDL_MOUSEBUTTONDOWN, 250, 250);
    // SDL marks mouse events it makes up from touches with this id; taking them too would count
    // the first finger twice.
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    send(synthetic);
    send(finger(SDL_FINGERMOTION, 71, 0.75f, 0.5f));
    send(finger(SDL_FINGERUP, 72, 0.25f, 1.0f));
    send(finger(SDL_FINGERUP, 71, 0.75f, 0.5f));
    step();
    ASSERT_EQ(heard.size(), 5u);
    // The ids 71 and 72 come out as 1 and 2, in the order the fingers went down, and stay with
    // their finger until it lifts.
    EXPECT_EQ(heard[0].id, 1);
    EXPECT_EQ(heard[0].at, Vec2(320, 640));
    EXPECT_EQ(heard[1].id, 2);
    EXPECT_EQ(heard[1].at, Vec2(0, 0));
    EXPECT_EQ(heard[2].phase, "moved");
    EXPECT_EQ(heard[2].id, 1);
    EXPECT_EQ(heard[2].at, Vec2(640, 640));
    EXPECT_EQ(heard[3].phase, "ended");
    EXPECT_EQ(heard[3].id, 2);
    EXPECT_EQ(heard[4].id, 1);
}

TEST_F(Input, LosingFocusOrBeingMinimisedGoesToTheBackgroundOnceAndBackOnce) {
    send(window(SDL_WINDOWEVENT_FOCUS_LOST));
    // Minimising can bring both events, in which case the second must not call the app again. The
    // same goes for the repeated focus gain below.
    send(window(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(input.isInBackground());
    send(window(SDL_WINDOWEVENT_RESTORED));
    send(window(SDL_WINDOWEVENT_FOCUS_GAINED));
    send(window(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_EQ(app.calls, (std::vector<std::string>{"background", "foreground"}));
    EXPECT_FALSE(input.isInBackground());
}

TEST_F(Input, GoingToTheBackgroundCommitsWhatWasSaved) {
    testing_support::TempDir dir;
    // A second store reads the file afresh, so the value must have reached the disk. It is
    // declared after dir and therefore destroyed before the folder is.
    KeyValueStore store;
    ASSERT_TRUE(KeyValueStore::shared().open(dir.file("store.sqlite")).ok);
    KeyValueStore::shared().set("PointKey", "120.00");
    send(window(SDL_WINDOWEVENT_FOCUS_LOST)); // no frame runs in between
    // Asked before close(), so a write made by closing cannot be mistaken for the commit.
    EXPECT_FALSE(KeyValueStore::shared().hasPendingWrites());
    KeyValueStore::shared().close();
    ASSERT_TRUE(store.open(dir.file("store.sqlite")).ok);
    EXPECT_EQ(store.getString("PointKey"), "120.00");
}

TEST_F(Input, ATouchHeldWhileTheWindowLosesFocusIsCancelled) {
    send(mouseButton(SDL_MOUSEBUTTONDOWN, 250, 250));
    send(finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
    send(window(SDL_WINDOWEVENT_FOCUS_LOST));
    send(mouseButton(SDL_MOUSEBUTTONUP, 250, 250)); // the release after coming back is no touch
    step();
    // Two began and two cancelled; the late release adds no ended.
    ASSERT_EQ(heard.size(), 4u);
    EXPECT_EQ(heard[2].phase, "cancelled");
    EXPECT_EQ(heard[3].phase, "cancelled");
}

TEST_F(Input, ClosingTheWindowAsksToQuit) {
    EXPECT_TRUE(send(mouseMotion(1, 1)));
    EXPECT_FALSE(send(window(SDL_WINDOWEVENT_CLOSE)));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(send(quit));
}

} // namespace
