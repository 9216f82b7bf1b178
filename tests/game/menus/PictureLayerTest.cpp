/*
 * Drives the picture book through real touches and stepped frames, and checks its box of roaming
 * creatures, its detail strip and what it writes to the store. Statuses and eaten counts are
 * recorded before the book is created, then the book is opened and given time to settle. The box
 * and the strip are two views of the same kinds: a tap on a creature or on an arrow picks the
 * current kind, and the texts, badges and flipping picture follow it. What has been seen stays in
 * the book until it is left by the back or retry button. The last two tests use a creature and a
 * strip picture on their own.
 */
#include "menus/PictureLayer.h"

#include "core/Enums.h"
#include "core/GameManager.h"
#include "core/UDManager.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/menus/MenusFixture.h"
#include "menus/DetailEnemy.h"
#include "menus/LibraryEnemy.h"

#include <map>

namespace {

// Some expectations below are written out for 35 kinds, such as "No.35" and "11%", and need
// changing if this count does.
constexpr int kAll = Common::enemyAllCount;

class PictureLayerTest : public menus_testing::MenusFixture {
protected:
    // The detail table must hold one entry per kind before a test starts, because the tests look
    // up names and descriptions in it by kind number.
    void SetUp() override {
        MenusFixture::SetUp();
        runWeightlessPhysicsScene();
        gm().loadGameData();
        ASSERT_EQ(gm().enemyDetails.size(), static_cast<std::size_t>(kAll));
    }

    // Ten eaten per kind number, so kind 7 shows a count of 70 and kind 2 a count of 20.
    static void record(const std::map<int, int>& statuses) { recordBook(statuses, 10); }
    // Call record() first, so that the book is created from the statuses under test. The returned
    // pointer stays valid after the book removes itself from the scene, because keep() holds a
    // reference until TearDown.
    PictureLayer* open() {
        engine::Ref<PictureLayer> book = PictureLayer::create();
        EXPECT_TRUE(book);
        book->backCallback = [this] { ++backs; };
        book->retryCallback = [this] { ++retries; };
        scene->addChild(book, 6);
        seconds(0.6);
        return keep(book);
    }
    // Picks the creatures out of the box picture's children by type, since other nodes may sit
    // there too. The pointers are not owned and last only as long as those children do.
    static std::vector<LibraryEnemy*> creatures(const PictureLayer* book) {
        std::vector<LibraryEnemy*> found;
        for (const engine::Ref<engine::Node>& child : book->getBackImage()->getChildren()) {
            if (auto* creature = dynamic_cast<LibraryEnemy*>(child.get())) {
                found.push_back(creature);
            }
        }
        return found;
    }
    /// Lets the strip come to rest at `x` and waits for its snap.
    void restStripAt(PictureLayer* book, float x) {
        // Setting the offset only places the strip; the snap happens during the 48 frames that
        // follow.
        book->getScrollView()->setContentOffset({x, 0});
        seconds(0.8);
    }
    /// Opens the panel the way the arrows' owner does, and waits for it to settle.
    void openPanelAt(PictureLayer* book, int kind) {
        // The panel opens on kind 1, so kind 3 takes two taps on the right arrow. This works only
        // on a book whose strip has not been moved yet. A failed assertion here leaves just this
        // helper, and the calling test goes on.
        book->setDetatil(true);
        seconds(0.8);
        for (int i = 1; i < kind; ++i) {
            tap(book->getRightArrow());
            seconds(0.4);
        }
        ASSERT_EQ(book->getCurrentIndex(), kind);
    }
    // Offsets grow to the left: kind 1 rests at 0 and kind 3 at minus two spacings.
    static float offsetOf(int kind) { return -PictureLayer::kStripSpacing * (kind - 1); }
    // Kinds count from 1 and the pictures from 0, so kind 35 is at index 34.
    static bool flipping(const PictureLayer* book, int kind) {
        return book->getDetailEnemies()[static_cast<std::size_t>(kind - 1)]->isFlipping();
    }

    // How often the book has called back, counted by the callbacks set in open().
    int backs = 0;
    int retries = 0;
};

TEST_F(PictureLayerTest, TheBoxHoldsTheFoundKindsTheStripAllOfThemAndTheGaugeTheFoundShare) {
    record({{1, 2}, {5, 4}, {35, 4}, {20, 2}});
    PictureLayer* book = open();
    std::map<int, bool> badges;
    for (LibraryEnemy* creature : creatures(book)) {
        EXPECT_EQ(creature->getName(), Common::libraryEnemyName);
        // A creature may have no badge node at all, which counts the same as a hidden one.
        badges[creature->getKindNumber()] = creature->getNewBadge() && creature->getNewBadge()->isVisible();
        const engine::Vec2 p = creature->getPosition();
        EXPECT_TRUE(p.x >= 0 && p.x <= 640 && p.y >= 0 && p.y <= 900) << creature->getKindNumber();
    }
    // Comparing whole maps also catches a creature of a kind that was not found, or a found kind
    // that is missing.
    EXPECT_EQ(badges, (std::map<int, bool>{{1, true}, {5, false}, {20, true}, {35, false}}));
    ASSERT_EQ(book->getDetailEnemies().size(), static_cast<std::size_t>(kAll));
    for (int kind = 1; kind <= kAll; ++kind) {
        const DetailEnemy* picture = book->getDetailEnemies()[static_cast<std::size_t>(kind - 1)];
        EXPECT_EQ(picture->getKindNumber(), kind);
        // An undiscovered kind keeps its place in the strip but is tinted black.
        const bool silhouette = picture->getColor() == engine::Color3B{0, 0, 0};
        EXPECT_EQ(silhouette, kind != 1 && kind != 5 && kind != 20 && kind != 35) << kind;
    }
    EXPECT_NE(book->findDescendantByName("Library"), nullptr);
    bool gaugeText = false;
    for (const engine::Ref<engine::Node>& child : book->findDescendantByName("Library")->getChildren()) {
        auto* label = dynamic_cast<engine::Label*>(child.get());
        // 4 / 35 is 11.4 percent, shown without its fraction. The label is recognised by its text
        // among the children of the "Library" node.
        gaugeText = gaugeText || (label && label->getString() == "11%"); // 4 of 35
    }
    EXPECT_TRUE(gaugeText);
    EXPECT_FALSE(book->isDetailShown());
}

TEST_F(PictureLayerTest, EveryKindFoundRoamsForAMinuteWithoutLeavingTheBox) {
    std::map<int, int> all;
    for (int kind = 1; kind <= kAll; ++kind) {
        all[kind] = 4;
    }
    record(all);
    PictureLayer* book = open();
    ASSERT_EQ(creatures(book).size(), static_cast<std::size_t>(kAll));
    std::map<int, engine::Vec2> start;
    for (LibraryEnemy* creature : creatures(book)) {
        start[creature->getKindNumber()] = creature->getPosition();
    }
    int moved = 0;
    for (int second = 0; second < 60; ++second) {
        seconds(1);
        for (LibraryEnemy* creature : creatures(book)) {
            // Positions are sampled once a second, and the first creature outside the limits ends
            // the test with its kind and place. The lower limit is 60 rather than 0.
            const engine::Vec2 p = creature->getPosition();
            ASSERT_TRUE(p.x > 0 && p.x < 640 && p.y > 60 && p.y < 900)
                << "kind " << creature->getKindNumber() << " at " << p.x << ", " << p.y << " after " << second
                << " s";
        }
    }
    for (LibraryEnemy* creature : creatures(book)) {
        // Compared with where each one started, so a creature that stays stuck for the whole
        // minute is noticed even though it never left the box.
        moved += creature->getPosition() != start[creature->getKindNumber()];
    }
    EXPECT_EQ(moved, kAll);
}

TEST_F(PictureLayerTest, WithNothingFoundTheBoxIsEmptyAndTheGaugeShowsNoneOfItsPicture) {
    record({});
    PictureLayer* book = open();
    EXPECT_TRUE(creatures(book).empty());
    engine::Node* root = book->findDescendantByName("Library");
    int gaugePictures = 0;
    bool zeroText = false;
    for (const engine::Ref<engine::Node>& child : root->getChildren()) {
        // The gauge's picture is recognised by its z-order of 100. With nothing found there must
        // be no such child, not merely an empty one.
        gaugePictures += child->getLocalZOrder() == 100;
        auto* label = dynamic_cast<engine::Label*>(child.get());
        zeroText = zeroText || (label && label->getString() == "0%");
    }
    EXPECT_EQ(gaugePictures, 0);
    EXPECT_TRUE(zeroText);
}

TEST_F(PictureLayerTest, ATouchOnACreatureOpensItsKindButItsOuterRimDoesNot) {
    record({{7, 2}});
    PictureLayer* book = open();
    ASSERT_EQ(creatures(book).size(), 1u);
    LibraryEnemy* creature = creatures(book).front();
    const engine::Size size = creature->getContentSize();
    // The touch rectangle reaches 0.3 of the width to each side of the centre, so a point at 0.35
    // is still on the picture but outside the rectangle. Positions are in the parent's space and
    // have to be converted to world space for a touch.
    tapAt(creature->getParent()->convertToWorldSpace(creature->getPosition() +
                                                     engine::Vec2(size.width * 0.35f, 0)));
    EXPECT_FALSE(book->isDetailShown());

    // The position is read afresh, as the creature may have moved during the frames of the first
    // tap.
    tapAt(creature->getParent()->convertToWorldSpace(creature->getPosition()));
    ASSERT_TRUE(book->isDetailShown());
    EXPECT_EQ(book->getCurrentIndex(), 7);
    // The creature's badge goes as soon as its kind is opened, while the panel's own mark stays
    // visible until the panel closes.
    EXPECT_FALSE(creature->getNewBadge()->isVisible());
    seconds(0.8);
    EXPECT_EQ(book->getNumberText()->getString(), "No.7");
    EXPECT_EQ(book->getNameText()->getString(), gm().getEnemyDetailStructure(7).name);
    EXPECT_EQ(book->getDescriptionLabel()->getString(), gm().getEnemyDetailStructure(7).description);
    EXPECT_EQ(book->getCountText()->getString(), "70");
    EXPECT_TRUE(book->getNewImage()->isVisible());
    EXPECT_TRUE(flipping(book, 7));

    tapAt({320, 1100}); // outside the frame
    EXPECT_FALSE(book->isDetailShown());
    EXPECT_FALSE(book->getNewImage()->isVisible());
}

TEST_F(PictureLayerTest, TheBookFollowsItsLayerWhereverTheLayerSits) {
    record({{9, 4}});
    engine::Ref<PictureLayer> book = PictureLayer::create();
    // (1136 - 900) / 2 = 118. The layer is moved before it joins the scene, so touches have to be
    // matched against the shifted box and not against fixed screen coordinates.
    book->setPosition(0, 118); // a taller screen centres the 900-point box
    scene->addChild(book);
    seconds(0.6);
    LibraryEnemy* creature = creatures(book).front();
    tapAt(creature->getParent()->convertToWorldSpace(creature->getPosition()));
    EXPECT_TRUE(book->isDetailShown());
    EXPECT_EQ(book->getCurrentIndex(), 9);
}

TEST_F(PictureLayerTest, TheStripSnapsToTheFirstKindWithinReachOfItsCentreTheLastKindIncluded) {
    record({{1, 4}, {12, 4}, {34, 4}, {35, 4}});
    PictureLayer* book = open();
    openPanelAt(book, 1);
    struct Case {
        const char* name;
        float x;
        int kind;
    };
    // The strip takes the first kind within reach, not strictly the nearest. 100 points past kind
    // 11 still returns to 11 and 150 goes on to 12, so the reach lies between the two. The same
    // 150 past kind 34 must give 35, which has no kind after it.
    for (const Case& c :
         {Case{"kind 1", offsetOf(1), 1}, Case{"just past kind 11", offsetOf(11) - 100, 11},
          Case{"closer to kind 12", offsetOf(11) - 150, 12}, Case{"kind 34", offsetOf(34), 34},
          Case{"past the reach of kind 34", offsetOf(34) - 150, 35},
          Case{"just short of the end", offsetOf(35) + 1, 35}, Case{"the end", offsetOf(35), 35},
          Case{"back to the start", 0, 1}}) {
        SCOPED_TRACE(c.name);
        restStripAt(book, c.x);
        EXPECT_EQ(book->getCurrentIndex(), c.kind);
        // The snap has to end exactly on the kind's resting place, not just near it.
        EXPECT_FLOAT_EQ(book->getScrollView()->getContentOffset().x, offsetOf(c.kind));
        EXPECT_EQ(book->getNumberText()->getString(), "No." + std::to_string(c.kind));
        EXPECT_FALSE(book->isScrolling());
        // Touch comes back on the arrow once the strip rests, even at kind 1, where the arrow is
        // hidden: visibility and touch are separate states.
        EXPECT_TRUE(book->getLeftArrow()->isTouchEnabled());
    }
}

TEST_F(PictureLayerTest, AFingerDraggingTheStripLeavesItOnTheNearestKind) {
    record({{1, 4}, {2, 4}, {3, 4}});
    PictureLayer* book = open();
    openPanelAt(book, 1);
    const engine::Vec2 from = centreOf(book->getScrollView());
    const engine::Vec2 to = from - engine::Vec2(250, 0); // a little past kind 2
    // The touches are queued one by one instead of through drag(), so that the book can be
    // examined while the finger is still down. Twenty moves cover the 250 points at 12.5 a frame.
    controller().queueTouch(engine::TouchPhase::Began, ++touchId, from);
    step();
    for (int i = 1; i <= 20; ++i) {
        controller().queueTouch(engine::TouchPhase::Moved, touchId, from + (to - from) * (i / 20.0f));
        step();
    }
    seconds(0.5); // held still: no glide
    // Kind 2 is already near the middle, yet the current kind must not change until the finger
    // lifts.
    EXPECT_EQ(book->getCurrentIndex(), 1);
    controller().queueTouch(engine::TouchPhase::Ended, touchId, to);
    seconds(2);
    EXPECT_EQ(book->getCurrentIndex(), 2);
    EXPECT_FLOAT_EQ(book->getScrollView()->getContentOffset().x, offsetOf(2));
    EXPECT_EQ(book->getNameText()->getString(), gm().getEnemyDetailStructure(2).name);
}

TEST_F(PictureLayerTest, ArrowsStepThroughTheKindsAndHideAtBothEnds) {
    record({{1, 4}});
    PictureLayer* book = open();
    openPanelAt(book, 1);
    EXPECT_FALSE(book->getLeftArrow()->isVisible());
    EXPECT_TRUE(book->getRightArrow()->isVisible());
    EXPECT_EQ(book->getNameText()->getString(), gm().getEnemyDetailStructure(1).name);
    tap(book->getRightArrow());
    seconds(0.4);
    EXPECT_EQ(book->getCurrentIndex(), 2);
    EXPECT_TRUE(book->getLeftArrow()->isVisible());
    // An undiscovered kind hides its name and description, but its eaten count is still shown: 2 *
    // 10 = 20.
    EXPECT_EQ(book->getNameText()->getString(), "??");
    EXPECT_EQ(book->getDescriptionLabel()->getString(), "??");
    EXPECT_EQ(book->getCountText()->getString(), "20");

    tap(book->getLeftArrow());
    seconds(0.4);
    EXPECT_EQ(book->getCurrentIndex(), 1);
    EXPECT_FALSE(book->getLeftArrow()->isVisible());
    // Thirty-five taps from kind 1: the first 34 reach kind 35 and the last falls on the hidden
    // arrow, which must not carry the book past the end.
    for (int kind = 2; kind <= kAll + 1; ++kind) {
        tap(book->getRightArrow());
        seconds(0.4);
    }
    EXPECT_EQ(book->getCurrentIndex(), kAll);
    EXPECT_FALSE(book->getRightArrow()->isVisible());
    EXPECT_EQ(book->getNumberText()->getString(), "No.35");
}

TEST_F(PictureLayerTest, OnlyTheKindInTheMiddleFlipsTheLastOneIncluded) {
    record({{33, 4}, {34, 4}, {35, 4}});
    PictureLayer* book = open();
    book->setDetatil(true);
    // Starts at the end and walks back, so each stop also shows whether the picture just left has
    // ceased to flip.
    restStripAt(book, offsetOf(35));
    EXPECT_TRUE(flipping(book, 35));
    restStripAt(book, offsetOf(34));
    EXPECT_TRUE(flipping(book, 34));
    EXPECT_FALSE(flipping(book, 35));
    restStripAt(book, offsetOf(33));
    int flippers = 0;
    // Counts over the whole strip, so a picture left flipping anywhere is caught, not only the
    // neighbours.
    for (const DetailEnemy* picture : book->getDetailEnemies()) {
        flippers += picture->isFlipping();
    }
    EXPECT_EQ(flippers, 1);
}

TEST_F(PictureLayerTest, ANewKindLosesItsBadgesWhenSeenAndIsStoredAsSeenOnlyWhenLeaving) {
    record({{3, 2}, {4, 2}});
    PictureLayer* book = open();
    UDManager* ud = UDManager::shareUDManager();
    LibraryEnemy* three = nullptr;
    for (LibraryEnemy* creature : creatures(book)) {
        if (creature->getKindNumber() == 3) {
            three = creature;
        }
    }
    ASSERT_NE(three, nullptr);
    // Reaching kind 3 by the arrows passes kinds 1 and 2 but never shows kind 4, which serves as
    // the control.
    openPanelAt(book, 3);
    EXPECT_FALSE(three->getNewBadge()->isVisible());
    EXPECT_TRUE(book->getNewImage()->isVisible());
    // The book's own status has changed while the stored one has not, so until the player leaves,
    // the store still calls kind 3 new.
    EXPECT_EQ(book->getDiscoveryStatus(3), Enums::Discovered);
    EXPECT_EQ(book->getDiscoveryStatus(4), Enums::NewDiscovery);
    EXPECT_EQ(UDManager::getDataInt(ud->getEnemyDiscoveryKey(3), 0), Enums::NewDiscovery);

    // A tap outside the frame closes the panel first; the next tap then goes to the back button.
    tapAt({320, 1100});
    tap(book->getBackButton());
    EXPECT_EQ(backs, 1);
    // Leaving writes what was seen: kind 3 becomes discovered, and kind 4, never looked at, stays
    // new for the next visit.
    EXPECT_EQ(UDManager::getDataInt(ud->getEnemyDiscoveryKey(3), 0), Enums::Discovered);
    EXPECT_EQ(UDManager::getDataInt(ud->getEnemyDiscoveryKey(4), 0), Enums::NewDiscovery);
    seconds(0.6);
    // The book takes itself out of the scene after the back button. It can still be asked for its
    // parent because open() kept a reference.
    EXPECT_EQ(book->getParent(), nullptr);
}

TEST_F(PictureLayerTest, RetryStoresWhatWasSeenAndLeavesTheLayerToItsHost) {
    record({{6, 2}});
    PictureLayer* book = open();
    openPanelAt(book, 6);
    tapAt({320, 1100});
    tap(book->getRetryButton());
    EXPECT_EQ(retries, 1);
    EXPECT_EQ(UDManager::getDataInt(UDManager::shareUDManager()->getEnemyDiscoveryKey(6), 0),
              Enums::Discovered);
    seconds(0.6);
    // Unlike the back button, retry only stores and calls back; the layer is still in the scene
    // after the same wait, and removing it is up to whoever set the callback.
    EXPECT_EQ(book->getParent(), scene.get());
}

TEST_F(PictureLayerTest, ACreatureBreathesWandersAndTellsItsTouchRectangle) {
    engine::Ref<LibraryEnemy> creature = LibraryEnemy::create(4);
    ASSERT_TRUE(creature);
    creature->setPosition(300, 400);
    scene->addChild(creature);
    const engine::Size size = creature->getContentSize();
    // The rectangle is centred on the position and spans 0.6 of the content size, hence 0.3 to
    // each side. The two points at 0.29 and 0.31 of the width test just inside and just outside
    // its edge.
    EXPECT_EQ(creature->getRect(), engine::Rect(300 - size.width * 0.3f, 400 - size.height * 0.3f,
                                                size.width * 0.6f, size.height * 0.6f));
    EXPECT_TRUE(creature->isTouchPoint({300 + size.width * 0.29f, 400}));
    EXPECT_FALSE(creature->isTouchPoint({300 + size.width * 0.31f, 400}));
    EXPECT_EQ(creature->getNewBadge(), nullptr);
    // The badge node does not exist until this is called; passing false creates it hidden.
    creature->setNewBudge(false);
    ASSERT_NE(creature->getNewBadge(), nullptr);
    EXPECT_FALSE(creature->getNewBadge()->isVisible());

    step(2);
    EXPECT_FALSE(creature->isReadyToMove());
    // Long enough for the creature to have wandered off. The distance is measured in a straight
    // line from where it was put, and the scale range allows for the breathing.
    seconds(5.1);
    const engine::Vec2 moved = creature->getPosition();
    const float distance = std::hypot(moved.x - 300, moved.y - 400);
    EXPECT_GE(distance, 29);
    EXPECT_LE(distance, 71);
    EXPECT_GT(creature->getScale(), 0.59f);
    EXPECT_LT(creature->getScale(), 0.73f);
}

TEST_F(PictureLayerTest, AStripPictureFlipsOnceHoweverOftenItIsAsked) {
    engine::Ref<DetailEnemy> picture = DetailEnemy::create(8);
    ASSERT_TRUE(picture);
    scene->addChild(picture);
    picture->setFlipAnimation(true);
    // Asking again while the picture already flips must not stack a second action, which would
    // make the count below 2. One request to stop is then enough to end it.
    picture->setFlipAnimation(true);
    step();
    EXPECT_EQ(picture->getNumberOfRunningActions(), 1u);
    picture->setFlipAnimation(false);
    step();
    EXPECT_EQ(picture->getNumberOfRunningActions(), 0u);
}

} // namespace
