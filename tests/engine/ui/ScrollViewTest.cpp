/*
 * Tests a horizontal scroll view from set and animated offsets to drags, flicks and the buttons
 * inside it. Queued touches are handled as frames are stepped, the view moves its container, and a
 * delegate probe records each offset reported. Offsets are zero or negative while content is
 * scrolled leftwards, so a finger moving left lowers them. A second fixture adds two buttons to
 * the container to show how a touch is shared between a button and the view.
 */
#include "engine/ui/ScrollView.h"

#include "engine/render/RenderFixture.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace render_test;

namespace {

/// Notes every offset it is told about.
struct DelegateProbe : ScrollViewDelegate {
    // Reads the offset back from the view, so what is stored is the value after clamping, not the
    // one asked for.
    void scrollViewDidScroll(ScrollView* view) override { offsets.push_back(view->getContentOffset()); }
    std::vector<Vec2> offsets;
};

/// A horizontal view of 300 x 200 with its corner at (100, 100) over a container 1000 wide: the offset
/// runs from -700 to 0.
class ScrollViewTest : public RenderFixture {
protected:
    // The lower limit is the view's width less the container's, 300 - 1000 = -700. Bounce is off,
    // so offsets are cut at both ends unless a test turns it on. The view is given the probe's
    // address, so the probe has to outlive its use.
    void SetUp() override {
        RenderFixture::SetUp();
        view = ScrollView::create({300, 200});
        view->setAnchorPoint({0, 0});
        view->setPosition(100, 100);
        view->setDirection(ScrollDirection::Horizontal);
        view->setBounceEnabled(false);
        view->setInnerContainerSize({1000, 200});
        view->setDelegate(&probe);
        scene->addChild(view);
    }
    void TearDown() override {
        view.reset();
        RenderFixture::TearDown();
    }
    // The touch is handled in the first frame; further frames pass without input, which is how a
    // test makes the finger rest or lets a glide run on.
    void touch(TouchPhase phase, Vec2 at, int frames = 1) {
        controller().queueTouch(phase, 1, at);
        step(frames);
    }
    float offsetX() const { return view->getContentOffset().x; }

    Ref<ScrollView> view;
    DelegateProbe probe;
};

using P = TouchPhase;

TEST_F(ScrollViewTest, AnOffsetSetAtOnceStaysInRangeAndIsToldOnlyWhenItMoves) {
    struct Case {
        Vec2 asked;
        Vec2 kept;
    };
    // The container is exactly as high as the view, so the vertical range is empty and -240 is
    // brought back to 0.
    for (const Case& c : {Case{{-250, 0}, {-250, 0}}, Case{{50, 0}, {0, 0}}, Case{{-2000, 0}, {-700, 0}},
                          Case{{-100, -240}, {-100, 0}}, Case{{-700, 0}, {-700, 0}}}) {
        probe.offsets.clear();
        // Worked out before the call, because each case starts from the offset the last one left.
        const bool moves = view->getContentOffset() != c.kept;
        view->setContentOffset(c.asked);
        EXPECT_EQ(view->getContentOffset(), c.kept);
        EXPECT_EQ(view->getContainer()->getPosition(), c.kept);
        EXPECT_EQ(probe.offsets, moves ? std::vector<Vec2>{c.kept} : std::vector<Vec2>{});
    }
}

// At 60 frames a second, 0.3 s is 18 frames of 600 / 18 = 33.3 points: frame 3 stands at -200. The
// steps may be off by a rounding error, but the end must be exact, and no report follows once it
// is reached.
TEST_F(ScrollViewTest, AnAnimatedOffsetMovesEvenlyFromTheNextFrameAndLandsExactly) {
    view->setContentOffset({-100, 0});
    probe.offsets.clear();
    view->setContentOffsetInDuration({-700, 0}, 0.3f); // 18 frames
    EXPECT_EQ(offsetX(), -100);
    for (int frame = 1; frame <= 18; ++frame) {
        step();
        EXPECT_NEAR(offsetX(), -100 - 600.0f * frame / 18, 1e-3) << "frame " << frame;
    }
    EXPECT_EQ(offsetX(), -700);
    EXPECT_EQ(probe.offsets.size(), 18u);
    EXPECT_FALSE(view->isScrolling());
    step(10);
    EXPECT_EQ(probe.offsets.size(), 18u);
}

// Once the threshold is passed, the 8 points used up by it are not lost: the finger has gone from
// 350 to 250 and the offset is -100. The next move asks for -1250 and is cut to -700. Moving on to
// -950 changes nothing, so the delegate hears of two offsets only. The five still frames before
// the release leave no speed to glide on.
TEST_F(ScrollViewTest, AFingerDragsTheContentPastAShortThresholdAndStopsExactlyAtTheEnd) {
    touch(P::Began, {350, 200});
    EXPECT_TRUE(view->isDragging());
    touch(P::Moved, {342, 210}); // 8 points along: not yet a drag
    EXPECT_EQ(offsetX(), 0);
    EXPECT_FALSE(view->isTouchMoved());
    touch(P::Moved, {250, 210}); // the content follows the finger from where it went down
    EXPECT_EQ(offsetX(), -100);
    EXPECT_EQ(view->getContentOffset().y, 0); // across the direction nothing moves
    touch(P::Moved, {-900, 200});
    EXPECT_EQ(offsetX(), -700);
    touch(P::Moved, {-950, 200}, 5); // held at the end, then still
    touch(P::Ended, {-950, 200}, 60);
    EXPECT_EQ(offsetX(), -700);
    EXPECT_FALSE(view->isDragging());
    EXPECT_FALSE(view->isScrolling());
    EXPECT_EQ(probe.offsets, (std::vector<Vec2>{{-100, 0}, {-700, 0}}));
}

// The finger pulls 100 points beyond the start and the content yields 50. The frame that handles
// the release still counts as scrolling; 12 more bring the offset back to exactly 0.
TEST_F(ScrollViewTest, WithBounceAPullPastTheEndGivesHalfWayAndSpringsBack) {
    view->setBounceEnabled(true);
    touch(P::Began, {150, 200});
    touch(P::Moved, {250, 200}, 3);
    EXPECT_EQ(offsetX(), 50);
    touch(P::Ended, {250, 200});
    EXPECT_TRUE(view->isScrolling());
    step(12); // 0.2 s
    EXPECT_EQ(offsetX(), 0);
    EXPECT_FALSE(view->isScrolling());
}

TEST_F(ScrollViewTest, AFlickGlidesOnAndComesToRestWhileAReleaseAtRestDoesNot) {
    touch(P::Began, {390, 200});
    for (float x = 360; x >= 240; x -= 30) {
        touch(P::Moved, {x, 200}); // 30 points a frame: 1800 points a second
    }
    const float released = offsetX();
    touch(P::Ended, {240, 200});
    step(3);
    const float gliding = offsetX();
    // The release itself runs one frame and step(3) three more, in which the content must glide
    // over 50 points further.
    EXPECT_LT(gliding, released - 50);
    step(120);
    EXPECT_FALSE(view->isScrolling());
    const float rest = offsetX();
    EXPECT_LT(rest, gliding);
    step(10);
    EXPECT_EQ(offsetX(), rest);

    touch(P::Began, {300, 200});
    touch(P::Moved, {200, 200}, 10); // then the finger stays
    touch(P::Ended, {200, 200}, 10);
    // The finger moved 100 points and then stayed for the other nine frames, so the drag is all
    // that counts. The limit covers a glide that came to rest less than 100 points from the end.
    EXPECT_EQ(offsetX(), std::max(-700.0f, rest - 100));
}

// The first move is 50 points, enough to scroll and call the delegate, which drops the last
// reference to the view during its own callback. The later touches find no view, so one call is
// all there is.
TEST_F(ScrollViewTest, ADelegateMayRemoveTheViewFromInsideADrag) {
    struct Remover : ScrollViewDelegate {
        void scrollViewDidScroll(ScrollView* v) override {
            ++calls;
            v->removeFromParent();
        }
        int calls = 0;
    } remover;
    view->setDelegate(&remover);
    view.reset(); // only the scene holds it now
    touch(P::Began, {350, 200});
    touch(P::Moved, {300, 200});
    touch(P::Moved, {250, 200});
    touch(P::Ended, {250, 200});
    EXPECT_EQ(remover.calls, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// Adds one button within the visible part and one beyond it; both write to the same list, so a
// test must know which of them can be reached.
class ScrollViewWithButton : public ScrollViewTest {
protected:
    void SetUp() override {
        ScrollViewTest::SetUp();
        TextureCache::shared().addTexture("sv_button.png", solidTexture(80, 60, kRed));
        button = Button::create("sv_button.png");
        button->setPosition(150, 100); // (250, 200) on screen while the offset is 0
        button->addTouchEventListener([this](Widget*, TouchEventType type) { events.push_back(type); });
        view->getContainer()->addChild(button);
        offscreen = Button::create("sv_button.png");
        offscreen->setPosition(500, 100); // (600, 200): right of the view, cut away
        offscreen->addTouchEventListener([this](Widget*, TouchEventType type) { events.push_back(type); });
        view->getContainer()->addChild(offscreen);
    }
    // The buttons are let go before their shared texture leaves the cache and before the base
    // fixture releases the view.
    void TearDown() override {
        button.reset();
        offscreen.reset();
        TextureCache::shared().removeTextureForKey("sv_button.png");
        ScrollViewTest::TearDown();
    }
    Ref<Button> button;
    Ref<Button> offscreen;
    std::vector<TouchEventType> events;
};

using E = TouchEventType;

// A move of 5 points is below the threshold and goes to the button as usual. At 40 points the view
// takes the touch over, and the button gets Cancelled in place of a second Moved and hears nothing
// more.
TEST_F(ScrollViewWithButton, ADragThatBeginsOnAButtonScrollsAndCancelsTheButton) {
    touch(P::Began, {250, 200});
    touch(P::Moved, {245, 200});
    EXPECT_EQ(offsetX(), 0);
    touch(P::Moved, {210, 200});
    EXPECT_EQ(offsetX(), -40);
    touch(P::Moved, {150, 200});
    touch(P::Ended, {150, 200});
    EXPECT_EQ(events, (std::vector<E>{E::Began, E::Moved, E::Cancelled}));
    EXPECT_EQ(offsetX(), -100);
}

// The touch drifts 5 points along and 2 across, too little for a drag, so the button keeps it to
// the end.
TEST_F(ScrollViewWithButton, ATapOnAButtonPressesItWithoutScrolling) {
    touch(P::Began, {250, 200});
    touch(P::Moved, {255, 202});
    touch(P::Ended, {255, 202});
    EXPECT_EQ(events, (std::vector<E>{E::Began, E::Moved, E::Ended}));
    EXPECT_EQ(offsetX(), 0);
    EXPECT_TRUE(probe.offsets.empty());
}

TEST_F(ScrollViewWithButton, WhatTheViewCutsAwayIsNeitherDrawnNorTouchable) {
    step();
    EXPECT_EQ(at(250, 200), kRed);
    EXPECT_EQ(at(600, 200), kBlack); // the second button lies outside the view
    touch(P::Began, {600, 200});
    touch(P::Ended, {600, 200});
    EXPECT_TRUE(events.empty());
    // The first button moves to x = -50 and out of the view, so both the red pixel and the events
    // can only come from the second.
    view->setContentOffset({-300, 0}); // now it is inside, at (300, 200)
    step();
    EXPECT_EQ(at(300, 200), kRed);
    touch(P::Began, {300, 200});
    touch(P::Ended, {300, 200});
    EXPECT_EQ(events, (std::vector<E>{E::Began, E::Ended}));
}

// The listener belongs to the scene, behind the view. It hears all three phases although the view
// scrolls by 50 in the meantime, so the view follows a touch without swallowing it.
TEST_F(ScrollViewWithButton, TheLayerUnderTheViewStillHearsTheDrag) {
    std::vector<std::string> heard;
    Ref<EventListenerTouchOneByOne> listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        heard.push_back("began");
        return true;
    };
    listener->onTouchMoved = [&](Touch*, Event*) { heard.push_back("moved"); };
    listener->onTouchEnded = [&](Touch*, Event*) { heard.push_back("ended"); };
    controller().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, scene);
    touch(P::Began, {150, 150}); // on the view, not on a button
    touch(P::Moved, {100, 150});
    touch(P::Ended, {100, 150});
    EXPECT_EQ(heard, (std::vector<std::string>{"began", "moved", "ended"}));
    EXPECT_EQ(offsetX(), -50);
}

} // namespace
