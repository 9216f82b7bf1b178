/*
 * Drives a button with queued touches and checks the events it reports, its highlight and the
 * picture it draws. The fixture puts three plain-coloured textures in the shared cache, builds the
 * button from their names and records each event its listener hears. Every touch is followed by a
 * frame, because a queued touch is delivered only when the controller steps.
 */
#include "engine/ui/Button.h"

#include "engine/render/RenderFixture.h"
#include "engine/render/TextureCache.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace render_test;

namespace {

/// A 100 x 50 button centred on (200, 300): red normal, green pressed, blue disabled picture.
class ButtonTest : public RenderFixture {
protected:
    // The textures must be in the cache before the button is created, since it looks its pictures
    // up by name and there are no such files. The listener also checks that the sender is the
    // fixture's own button.
    void SetUp() override {
        RenderFixture::SetUp();
        TextureCache::shared().addTexture("btn_normal.png", solidTexture(100, 50, kRed));
        TextureCache::shared().addTexture("btn_pressed.png", solidTexture(100, 50, kGreen));
        TextureCache::shared().addTexture("btn_disabled.png", solidTexture(100, 50, kBlue));
        button = Button::create("btn_normal.png", "btn_pressed.png", "btn_disabled.png");
        ASSERT_TRUE(button);
        button->setPosition(200, 300);
        button->addTouchEventListener([this](Widget* sender, TouchEventType type) {
            EXPECT_EQ(sender, button.get());
            events.push_back(type);
        });
        scene->addChild(button);
    }
    // The button is released before its pictures leave the shared cache, and the cache is emptied
    // of them so that later tests don't find them.
    void TearDown() override {
        button.reset();
        for (const char* name : {"btn_normal.png", "btn_pressed.png", "btn_disabled.png"}) {
            TextureCache::shared().removeTextureForKey(name);
        }
        RenderFixture::TearDown();
    }
    void touch(TouchPhase phase, Vec2 at, int id = 1) {
        controller().queueTouch(phase, id, at);
        step();
    }

    Ref<Button> button;
    std::vector<TouchEventType> events;
};

using E = TouchEventType;
using P = TouchPhase;

// Whether a touch counts is settled where it begins: one that starts outside is never reported,
// even when it slides in and lifts over the button. One that starts inside is followed everywhere,
// and the highlight shows whether the finger is over the button at the moment.
TEST_F(ButtonTest, EndedOnlyWhenTheTouchIsLiftedInsideAndCancelledOtherwise) {
    struct Step {
        P phase;
        Vec2 at;
        bool highlighted; // after the step
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<E> events;
    };
    // The button covers x 150 to 250 and y 275 to 325, so the corner point lies exactly on its
    // upper bounds and still counts as inside.
    const Vec2 inside{200, 300}, nearEdge{249, 324}, corner{250, 325}, outside{400, 300};
    const Case cases[] = {
        {"a tap", {{P::Began, inside, true}, {P::Ended, inside, false}}, {E::Began, E::Ended}},
        {"a tap on the corner", {{P::Began, corner, true}, {P::Ended, corner, false}}, {E::Began, E::Ended}},
        {"a slide off",
         {{P::Began, inside, true}, {P::Moved, outside, false}, {P::Ended, outside, false}},
         {E::Began, E::Moved, E::Cancelled}},
        {"a slide off and back",
         {{P::Began, inside, true},
          {P::Moved, outside, false},
          {P::Moved, nearEdge, true},
          {P::Ended, nearEdge, false}},
         {E::Began, E::Moved, E::Moved, E::Ended}},
        {"a touch from outside sliding in",
         {{P::Began, outside, false}, {P::Moved, inside, false}, {P::Ended, inside, false}},
         {}},
        {"a touch the system cancels",
         {{P::Began, inside, true}, {P::Cancelled, inside, false}},
         {E::Began, E::Cancelled}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        for (const Step& s : c.steps) {
            touch(s.phase, s.at);
            EXPECT_EQ(button->isHighlighted(), s.highlighted) << "after phase " << static_cast<int>(s.phase);
        }
        EXPECT_EQ(events, c.events);
    }
}

// A second listener sits on a node behind the button and hears a touch only if the button lets it
// pass. Brightness changes the look alone, so a button that is not bright still claims its touch.
TEST_F(ButtonTest, OnlyAVisibleEnabledTouchableButtonClaimsAndThenSwallows) {
    Ref<Node> below = Node::create();
    scene->addChild(below, -1);
    int heardBelow = 0;
    Ref<EventListenerTouchOneByOne> listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        ++heardBelow;
        return true;
    };
    controller().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, below);

    struct Case {
        const char* name;
        std::function<void(Button&)> setUp;
        bool claims;
    };
    const Case cases[] = {
        {"as made", [](Button&) {}, true},
        {"disabled", [](Button& b) { b.setEnabled(false); }, false},
        {"touch off", [](Button& b) { b.setTouchEnabled(false); }, false},
        {"hidden", [](Button& b) { b.setVisible(false); }, false},
        {"not bright, still enabled", [](Button& b) { b.setBright(false); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All four switches are turned back on, so a case differs from the default only in what it
        // sets itself.
        button->setEnabled(true);
        button->setTouchEnabled(true);
        button->setVisible(true);
        button->setBright(true);
        c.setUp(*button);
        events.clear();
        heardBelow = 0;
        touch(P::Began, {200, 300});
        touch(P::Ended, {200, 300});
        const std::vector<E> expected = c.claims ? std::vector<E>{E::Began, E::Ended} : std::vector<E>{};
        EXPECT_EQ(events, expected);
        EXPECT_EQ(heardBelow, c.claims ? 0 : 1);
    }
}

TEST_F(ButtonTest, SwitchingTheButtonOffMidTouchCancelsItAndTheRestIsNotReported) {
    for (bool viaTouchEnabled : {false, true}) {
        SCOPED_TRACE(viaTouchEnabled);
        button->setEnabled(true);
        button->setTouchEnabled(true);
        events.clear();
        // Replaces the fixture's listener; if both were called, each event would be recorded
        // twice. The event is stored before the switch is thrown, because the cancel comes in
        // while the Began handler is still running and must land after it in the list.
        button->addTouchEventListener([&](Widget* sender, TouchEventType type) {
            events.push_back(type);
            if (type == E::Began) {
                auto* b = static_cast<Button*>(sender);
                viaTouchEnabled ? b->setTouchEnabled(false) : b->setEnabled(false);
            }
        });
        touch(P::Began, {200, 300});
        touch(P::Moved, {210, 300});
        touch(P::Ended, {210, 300});
        EXPECT_EQ(events, (std::vector<E>{E::Began, E::Cancelled}));
        EXPECT_FALSE(button->isHighlighted());
    }
}

// After the reset the scene holds the last reference, so the removal in the handler drops it while
// the button is still delivering the event. The raw pointer must not be used after that touch. The
// last touch finds no button, so the count stays at two.
TEST_F(ButtonTest, AHandlerMayRemoveTheButtonItActsFor) {
    Button* raw = button.get();
    button.reset(); // only the scene holds it now
    // The fixture's listener compares the sender with the reference just given up, so it has to be
    // replaced here.
    raw->addTouchEventListener([&](Widget* sender, TouchEventType type) {
        events.push_back(type);
        if (type == E::Ended) {
            sender->removeFromParent();
        }
    });
    touch(P::Began, {200, 300});
    touch(P::Ended, {200, 300});
    EXPECT_EQ(events, (std::vector<E>{E::Began, E::Ended}));
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    touch(P::Began, {200, 300});
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(ButtonTest, ThePictureFollowsThePressTheEnabledAndTheBrightState) {
    const SDL_Color dimRed{127, 0, 0, 255};
    struct Case {
        const char* name;
        std::function<void()> act;
        SDL_Color centre;
        SDL_Color justOutside; // 3 points right of the box
    };
    // The cases build on one another and must stay in this order: the touch begun in "pressed" is
    // slid off, brought back and released by the next three.
    const Case cases[] = {
        {"at rest", [] {}, kRed, kBlack},
        {"pressed",
         [&] {
             touch(P::Began, {200, 300});
         },
         kGreen, kBlack},
        {"slid off",
         [&] {
             touch(P::Moved, {400, 300});
         },
         kRed, kBlack},
        {"back on, zooming",
         [&] {
             button->setPressZoomEnabled(true);
             touch(P::Moved, {200, 300});
         },
         kGreen, kGreen},
        {"released",
         [&] {
             touch(P::Ended, {200, 300});
         },
         kRed, kBlack},
        {"disabled", [&] { button->setEnabled(false); }, kBlue, kBlack},
        {"enabled but not bright",
         [&] {
             button->setEnabled(true);
             button->setBright(false);
         },
         dimRed, kBlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        // Some cases only set a state and queue no touch, so a frame is drawn here before the
        // pixels are read.
        step();
        EXPECT_EQ(at(200, 300), c.centre);
        EXPECT_EQ(at(253, 300), c.justOutside);
    }
}

// The box now runs from 100 to 300. The point at 295 is outside the original width, so both the
// colour and the tap there prove the stretch. The failed load returns false and leaves the green
// picture in place.
TEST_F(ButtonTest, ASizeSetOnTheButtonStretchesItsPicturesAndItsTouchArea) {
    button->setContentSize({200, 50});
    EXPECT_TRUE(button->loadTextureNormal("btn_pressed.png")); // a new picture keeps the set size
    EXPECT_FALSE(button->loadTextureNormal("absent.png"));
    step();
    EXPECT_EQ(button->getContentSize(), Size(200, 50));
    EXPECT_EQ(at(295, 300), kGreen);
    touch(P::Began, {295, 300});
    touch(P::Ended, {295, 300});
    EXPECT_EQ(events, (std::vector<E>{E::Began, E::Ended}));
}

} // namespace
