// The leaderboard's top ten, drawn over the game until a click.
#include "desktop/host/DesktopHost.h"
#include "desktop/host/OverlayPanels.h"
#include "engine/scene/SceneController.h"

#include <cstdio>

namespace {

using overlay_panels::makeFramedBox;
using overlay_panels::makeText;

// Covers the advertisements, while an alert or a video still appears on top of it.
constexpr int kLeaderboardZ = 40;
const engine::Color4B kInk{240, 240, 240, 255};

std::string row(std::size_t rank, const Leaderboard::Entry& entry) {
    char text[160];
    // The rank is padded to two places, so 1 to 9 take as much room as 10. A longer text would be
    // cut to fit the buffer, still ending in a zero byte.
    std::snprintf(text, sizeof text, "%2zu.  %lld 点   ステージ %d   %d 匹", rank,
                  static_cast<long long>(entry.score), entry.stage, entry.eaten);
    return text;
}

} // namespace

void DesktopHost::showLeaderboard(std::int64_t score, int stage, int eaten) {
    // Removes a board that is still open, so there is at most one and leaderboardView_ never loses
    // track of a node.
    closeLeaderboard();
    engine::Size screen = engine::SceneController::shared().getVisibleSize();
    engine::Ref<engine::LayerColor> shade =
        engine::LayerColor::create({0, 0, 0, 170}, screen.width, screen.height);
    engine::Rect area{30, screen.height / 2 - 430, screen.width - 60, 860};
    engine::Ref<engine::LayerColor> board = makeFramedBox(area, {25, 45, 80, 255}, {230, 190, 60, 255});
    shade->addChild(board);

    float x = area.size.width / 2;
    // The cursor for the lines, counted from the bottom of the board. The heading stands at 860 -
    // 60 = 800, the first row at 730, and each further row is 52 lower, which puts a tenth at 262.
    float y = area.size.height - 60;
    // Holds y by reference: each call draws at the current height and then moves it down by the
    // gap, so the order of the calls is the order on screen.
    auto line = [&](const std::string& text, float size, float gap) {
        engine::Ref<engine::Label> label = makeText(text, size, kInk, area.size.width - 40);
        label->setPosition(x, y);
        board->addChild(label);
        y -= gap;
    };
    line("リーダーボード  トップ10", 40, 70);
    const std::vector<Leaderboard::Entry>& top = leaderboard_.top();
    if (top.empty()) {
        line("まだスコアがありません", 30, 52);
    }
    for (std::size_t i = 0; i < top.size(); ++i) {
        line(row(i + 1, top[i]), 28, 52);
    }
    // The footer starts at a fixed height, however many rows came before: the best values at 150,
    // the player's own at 106 and the closing hint at 62.
    y = 150;
    const Leaderboard::Entry& best = leaderboard_.best();
    char bests[160];
    std::snprintf(bests, sizeof bests, "ベスト  %lld 点 / ステージ %d / %d 匹",
                  static_cast<long long>(best.score), best.stage, best.eaten);
    line(bests, 26, 44);
    char mine[160];
    std::snprintf(mine, sizeof mine, "あなた  %lld 点 / ステージ %d / %d 匹", static_cast<long long>(score),
                  stage, eaten);
    line(mine, 26, 44);
    line("クリックで閉じる", 24, 0);

    overlay_->root()->addChild(shade, kLeaderboardZ);
    leaderboardView_ = shade.get();
}

void DesktopHost::closeLeaderboard() {
    // Does nothing when no board is open, which is why showLeaderboard() can call it first.
    if (leaderboardView_) {
        leaderboardView_->removeFromParent();
        leaderboardView_ = nullptr;
    }
}
