/*
 * Runs a notice board on an engine scene and looks its notices up there by node name. The board
 * puts two kinds of notice into the scene: a passing one that fades and goes after a fixed time,
 * and a lasting one that stays until an empty text takes it back. Time moves only through step(),
 * so each expectation depends on how many frames were stepped before it.
 */
#include "NoticeBoard.h"

#include "engine/text/Label.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using hanatama::NoticeBoard;

// The passing time as frames at 60 a second; the cast drops any part of a frame.
constexpr int kPassingFrames = static_cast<int>(NoticeBoard::kPassingSeconds * 60);

class NoticeBoardTest : public testing_support::EngineFixture {
protected:
    /// How many notices of that name the scene holds.
    std::size_t count(const char* name) const {
        std::size_t n = 0;
        for (const auto& child : scene->getChildren()) {
            // Looking up by name gives one node and would not show a second of the same name, so
            // the children are counted; the comparison adds 1 or 0.
            n += child->getName() == name;
        }
        return n;
    }
    /// The text of the notice of that name; empty when none shows.
    std::string textOf(const char* name) const {
        if (engine::Node* notice = scene->getChildByName(name)) {
            for (const auto& child : notice->getChildren()) {
                if (auto* label = dynamic_cast<engine::Label*>(child.get())) {
                    return label->getString();
                }
            }
        }
        return {};
    }
};

TEST_F(NoticeBoardTest, APassingNoticeTakesThePlaceOfTheLastAndGoesByItselfAlsoWhilePaused) {
    NoticeBoard board(scene.get());
    board.flash("サウンド オフ");
    EXPECT_EQ(textOf(NoticeBoard::kPassingName), "サウンド オフ");
    step(30);
    board.flash("サウンド オン");
    EXPECT_EQ(count(NoticeBoard::kPassingName), 1u);
    EXPECT_EQ(textOf(NoticeBoard::kPassingName), "サウンド オン");

    controller().pause();
    // The time must run from the second notice: counted from the first, 30 frames earlier, it
    // would have ended 24 frames before this point. Six frames are left here, and the 7 steps
    // further down go one past the end.
    step(kPassingFrames - 6);
    const engine::Node* fading = scene->getChildByName(NoticeBoard::kPassingName);
    ASSERT_NE(fading, nullptr) << "shown for its whole time, counted from the second notice";
    EXPECT_LT(fading->getOpacity(), 255) << "fades before it goes";
    EXPECT_GT(fading->getOpacity(), 0);
    step(7);
    EXPECT_EQ(count(NoticeBoard::kPassingName), 0u);
}

TEST_F(NoticeBoardTest, ALastingNoticeStaysOnTopAboveAPassingOneUntilItIsTakenBack) {
    NoticeBoard board(scene.get());
    board.flash("サウンド オフ");
    board.setLasting("記録を保存できません\n/home/player/.local/share/hanatama/");
    const engine::Node* lasting = scene->getChildByName(NoticeBoard::kLastingName);
    const engine::Node* passing = scene->getChildByName(NoticeBoard::kPassingName);
    ASSERT_NE(lasting, nullptr);
    ASSERT_NE(passing, nullptr);
    // Both hang from their top edge.
    const float lastingBottom = lasting->getPositionY() - lasting->getContentSize().height;
    // y grows upwards, so a notice's bottom is its y less its height, and a smaller y is lower on
    // the screen.
    EXPECT_LE(lasting->getPositionY(), controller().getVisibleSize().height);
    EXPECT_LT(passing->getPositionY(), lastingBottom) << "the passing notice shows under the lasting one";

    step(kPassingFrames + 60);
    EXPECT_EQ(count(NoticeBoard::kPassingName), 0u);
    board.setLasting("記録を保存できません\n/home/player/.local/share/hanatama/");
    EXPECT_EQ(count(NoticeBoard::kLastingName), 1u) << "the same text again changes nothing";
    board.setLasting("");
    EXPECT_EQ(count(NoticeBoard::kLastingName), 0u);
}

TEST_F(NoticeBoardTest, NoticesAreLeftOutOfTheNextFrameAloneAndComeBackInTheOneAfter) {
    NoticeBoard board(scene.get());
    board.setLasting("記録を保存できません");
    board.flash("サウンド オン");
    // Hiding changes visibility alone: the notices stay children of the scene, and the lookups
    // below rely on finding them.
    board.hideInNextFrame();
    step();
    for (const char* name : {NoticeBoard::kLastingName, NoticeBoard::kPassingName}) {
        EXPECT_FALSE(scene->getChildByName(name)->isVisible()) << name;
    }
    step();
    for (const char* name : {NoticeBoard::kLastingName, NoticeBoard::kPassingName}) {
        EXPECT_TRUE(scene->getChildByName(name)->isVisible()) << name;
    }
}

} // namespace
