/*
 * Checks how actions spend time when frames of 1/60 s are stepped by hand: when the first step
 * falls, where leftover time goes in sequences and repeats, and when an action reads its starting
 * value. The tests start actions on nodes of the running scene, call step with a number of frames
 * and compare the nodes' properties. Values on the way are compared with a tolerance, while end
 * values often have to match exactly, because an action must land on its target without rounding
 * drift.
 */
#include "engine/actions/Actions.h"
#include "support/EngineFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

using namespace engine;

namespace {

class ActionTiming : public testing_support::EngineFixture {};

TEST_F(ActionTiming, AnActionTakesItsFirstStepInTheNextFrameAndEndsExactlyOnItsValue) {
    Ref<Node> n = addNode();
    n->runAction(MoveTo::create(0.1, {60, 30}));
    EXPECT_EQ(n->getPosition(), Vec2(0, 0)); // nothing until a frame runs
    step();
    EXPECT_NEAR(n->getPositionX(), 10, 1e-3);
    EXPECT_NEAR(n->getPositionY(), 5, 1e-3);
    // 0.1 s is six frames of (10, 5) each. After five the action still runs; the sixth lands on
    // the target and takes it off the node in the same frame.
    step(4);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    step();
    EXPECT_EQ(n->getPosition(), Vec2(60, 30));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTiming, ActionsStartedInsideAFrameWaitForTheNextOne) {
    Ref<Node> n = addNode();
    Ref<Node> other = addNode();
    n->runAction(CallFunc::create([&] { other->runAction(MoveBy::create(1.0 / 6.0, {10, 0})); }));
    step();
    EXPECT_EQ(other->getPositionX(), 0); // started during this frame: no step yet
    step();
    // 1/6 s is ten frames, so one frame of the 10 points is 1.
    EXPECT_NEAR(other->getPositionX(), 1, 1e-3);
}

TEST_F(ActionTiming, ASequenceHandsLeftoverTimeToTheNextAction) {
    Ref<Node> n = addNode();
    std::vector<Ref<FiniteTimeAction>> moves;
    for (int i = 0; i < 8; ++i) {
        // A move of 0.02 s is slightly longer than a frame. If the rest of a frame were lost when
        // a move ends, each would need two frames and the whole sequence sixteen.
        moves.push_back(MoveBy::create(0.02, {1, 0}));
    }
    n->runAction(Sequence::create(moves));
    step(9); // 0.15 s: seven moves done and half of the eighth
    EXPECT_NEAR(n->getPositionX(), 7.5, 1e-3);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    step(); // 0.1667 s: past 0.16 s, so done in ten frames, not eight moves of a frame each
    EXPECT_EQ(n->getPositionX(), 8);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTiming, SpawnRepeatAndRepeatForeverKeepTheClock) {
    struct Case {
        const char* name;
        // The factory gets the counter by reference, because callbacks inside the action count
        // into it long after make has returned.
        std::function<Ref<Action>(int& calls)> make;
        int frames;
        float expectedX;
        int expectedCalls;
        bool done;
    };
    const Case cases[] = {
        {"spawn ends each child on its own time",
         [](int&) {
             // After six frames the first child is complete at x 10 while the second is half way
             // up, so the spawn as a whole is not done.
             return Spawn::create({MoveBy::create(0.1, {10, 0}), MoveBy::create(0.2, {0, 10})});
         },
         6, 10, 0, false},
        {"repeat carries the half frame of each 0.025 s cycle",
         [](int&) {
             // Three frames are 0.05 s, exactly two cycles of 0.025 s: x 20. Restarting only at
             // frame borders would give less.
             return Repeat::create(MoveBy::create(0.025, {10, 0}), 4);
         },
         3, 20, 0, false},
        {"repeat ends on its last cycle's end value",
         [](int&) {
             return Repeat::create(MoveBy::create(0.025, {10, 0}), 4);
         },
         6, 40, 0, true},
        {"repeat forever restarts as often as the frame covers",
         [](int& calls) {
             // Six frames are 0.1 s, or four cycles: 40 points and four calls, with some frames
             // finishing one cycle and starting the next.
             return RepeatForever::create(
                 Sequence::create({MoveBy::create(0.025, {10, 0}), CallFunc::create([&calls] { ++calls; })}));
         },
         6, 40, 4, false},
        {"a delay holds the call back for its whole length",
         [](int& calls) {
             // Five frames are 0.083 s, still short of the delay; the next case runs the sixth,
             // which reaches 0.1 s.
             return Sequence::create({DelayTime::create(0.1), CallFunc::create([&calls] { ++calls; })});
         },
         5, 0, 0, false},
        {"the call comes on the frame the delay ends",
         [](int& calls) {
             return Sequence::create({DelayTime::create(0.1), CallFunc::create([&calls] { ++calls; })});
         },
         6, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Node> n = addNode();
        int calls = 0;
        n->runAction(c.make(calls));
        step(c.frames);
        EXPECT_NEAR(n->getPositionX(), c.expectedX, 1e-3);
        EXPECT_EQ(calls, c.expectedCalls);
        EXPECT_EQ(n->getNumberOfRunningActions() == 0, c.done);
        // The endless repeat would otherwise stay in the scene with a reference to this pass's
        // calls, which ends here.
        n->removeFromParent();
    }
}

TEST_F(ActionTiming, EaseCurvesBendTheTimeAsGamesExpect) {
    struct Case {
        const char* name;
        std::function<Ref<FiniteTimeAction>(Ref<FiniteTimeAction>)> wrap;
        double expectedAtQuarter;
    };
    const double pi = std::numbers::pi;
    // The curves are taken at t = 0.25. In-out gives 0.5 * (2t)^2 = 0.125, out gives the square
    // root 0.5, sine in about 0.076 and sine in-out about 0.146, so the node should stand near x
    // 125, 500, 76 and 146.
    const Case cases[] = {
        {"in-out rate 2", [](auto a) { return EaseInOut::create(a, 2); }, 0.5 * 0.5 * 0.5},
        {"out rate 2", [](auto a) { return EaseOut::create(a, 2); }, 0.5},
        {"sine in", [](auto a) { return EaseSineIn::create(a); }, 1 - std::cos(0.25 * pi / 2)},
        {"sine in-out", [](auto a) { return EaseSineInOut::create(a); }, 0.5 * (1 - std::cos(0.25 * pi))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Node> n = addNode();
        n->runAction(c.wrap(MoveTo::create(1.0, {1000, 0})));
        // 15 of 60 frames are the quarter; the 45 after it complete the second, where every curve
        // has to give the full 1000.
        step(15);
        EXPECT_NEAR(n->getPositionX(), 1000 * c.expectedAtQuarter, 0.1);
        step(45);
        EXPECT_EQ(n->getPositionX(), 1000);
        n->removeFromParent();
    }
}

TEST_F(ActionTiming, PropertyActionsReadTheirStartWhenTheyStartAndEndOnTheirTarget) {
    Ref<Node> n = addNode();
    n->setRotation(350);
    n->setOpacity(0);
    // The rotation waits behind a delay: it must turn from where the node is then, the short way.
    n->runAction(Sequence::create({DelayTime::create(0.1), RotateTo::create(0.1, 10)}));
    n->runAction(FadeIn::create(0.1));
    n->runAction(ScaleTo::create(0.1, 2, 3));
    n->runAction(TintTo::create(0.1, {0, 128, 255}));
    step(5);
    // Set just before the sixth frame, in which the delay ends. A rotation that had read 350 when
    // the sequence was started would pass 360 half way, not 355.
    n->setRotation(340);
    step();
    EXPECT_EQ(n->getOpacity(), 255);
    EXPECT_EQ(n->getScaleX(), 2);
    EXPECT_EQ(n->getScaleY(), 3);
    EXPECT_EQ(n->getColor(), (Color3B{0, 128, 255}));
    step(3);
    EXPECT_NEAR(n->getRotation(), 355, 1e-3); // 340 → 370 the short way, half done
    step(3);
    // The turn runs towards 370 but must finish on the 10 that was asked for.
    EXPECT_EQ(n->getRotation(), 10);
}

TEST_F(ActionTiming, MovesKeepWhatOthersDidToTheNodeMeanwhile) {
    Ref<Node> n = addNode();
    n->runAction(MoveTo::create(0.1, {60, 0}));
    n->runAction(MoveBy::create(0.1, {0, 30}));
    step(3);
    // Three frames bring the node to (30, 15) and the push to (35, 15). The remaining halves add
    // (30, 15), giving (65, 30). A move that wrote absolute positions would wipe out the push and
    // the other move's share.
    n->setPosition(n->getPosition() + Vec2(5, 0)); // a push, as a collision gives
    step(3);
    EXPECT_NEAR(n->getPositionX(), 65, 1e-3);
    EXPECT_NEAR(n->getPositionY(), 30, 1e-3);
}

} // namespace
