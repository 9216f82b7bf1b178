// The leaderboard: the games kept, the rank of the latest, and its top ten drawn over the game until
// a click.
#include "core/Common.h"
#include "core/UDManager.h"
#include "desktop/host/DesktopHost.h"
#include "desktop/host/OverlayPanels.h"
#include "engine/scene/SceneController.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

namespace {

using overlay_panels::makeFramedBox;
using overlay_panels::makeText;

constexpr int kLeaderboardZ = 40;
const engine::Color4B kInk{240, 240, 240, 255};
const engine::Color4B kHeading{230, 190, 60, 255};

// Columns of a row: the right edge of each text in the board's space, so the numbers line up.
struct Column {
    float right;
    std::string text;
};

// Scores as the game shows them, in myriad units, so a long one keeps to its column.
std::vector<Column> columnsOf(std::size_t rank, const Leaderboard::Entry& entry) {
    // These right edges are repeated in the heading row of showLeaderboard, so a column moved here
    // must move there too.
    return {{60, std::to_string(rank) + "."},
            {220, Common::digitOmission(static_cast<double>(entry.score), true) + " 点"},
            {330, std::to_string(entry.stage)},
            {425, std::to_string(entry.eaten) + " 匹"},
            {565, entry.date}};
}

std::string today() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // A local date such as 2024/03/09 takes 10 characters and a terminator, so it fits in 16.
    char text[16];
    std::strftime(text, sizeof text, "%Y/%m/%d", &local);
    return text;
}

// As the ranking call converts its score: truncated, held inside the 64-bit range.
std::int64_t scoreOf(double score) {
    // Written as a negated test so that NaN, which fails the comparison, gives 0 along with zero
    // and negative scores.
    if (!(score > 0)) {
        return 0;
    }
    // The limit is just below 2^63, about 9.223e18, because converting a double of that size or
    // more to the 64-bit type is undefined. Smaller scores lose their fraction: 1234.9 becomes
    // 1234.
    if (score >= 9.2e18) {
        return std::numeric_limits<std::int64_t>::max();
    }
    return static_cast<std::int64_t>(std::trunc(score));
}

} // namespace

// The rows come from leaderboard_, while the three arguments fill only the footer.
void DesktopHost::showLeaderboard(std::int64_t score, int stage, int eaten) {
    // An open board goes first, since leaderboardView_ can keep track of just one.
    closeLeaderboard();
    engine::Size screen = engine::SceneController::shared().getVisibleSize();
    engine::Ref<engine::LayerColor> shade =
        engine::LayerColor::create({0, 0, 0, 170}, screen.width, screen.height);
    engine::Rect area{30, screen.height / 2 - 430, screen.width - 60, 860};
    engine::Ref<engine::LayerColor> board = makeFramedBox(area, {25, 45, 80, 255}, {230, 190, 60, 255});
    shade->addChild(board);

    float x = area.size.width / 2;
    // A cursor that both lambdas move down. It starts at 800, the title takes it to 736 and the
    // headings to 684, so ten rows run from 684 to 216.
    float y = area.size.height - 60;
    auto line = [&](const std::string& text, float size, float gap) {
        engine::Ref<engine::Label> label = makeText(text, size, kInk, area.size.width - 40);
        label->setPosition(x, y);
        board->addChild(label);
        y -= gap;
    };
    auto row = [&](const std::vector<Column>& columns, engine::Color4B ink) {
        for (const Column& column : columns) {
            engine::Ref<engine::Label> label = makeText(column.text, 24, ink);
            // With the anchor at the right middle, the x set below is the text's right edge.
            label->setAnchorPoint({1, 0.5f});
            label->setPosition(column.right, y);
            board->addChild(label);
        }
        y -= 52;
    };
    line("リーダーボード  トップ10", 40, 64);
    const std::vector<Leaderboard::Entry>& top = leaderboard_.top();
    if (top.empty()) {
        line("まだスコアがありません", 30, 52);
    } else {
        row({{60, "順位"}, {220, "スコア"}, {330, "ステージ"}, {425, "食べた"}, {565, "日付"}}, kHeading);
    }
    for (std::size_t i = 0; i < top.size(); ++i) {
        row(columnsOf(i + 1, top[i]), kInk);
    }
    // The footer keeps its place however many rows there are: its lines sit at 150, 110 and 54,
    // below a tenth row at 216.
    y = 150;
    char highScore[96], records[128];
    std::snprintf(highScore, sizeof highScore, "ハイスコア  %s 点",
                  Common::digitOmission(static_cast<double>(score), true).c_str());
    std::snprintf(records, sizeof records, "最高ステージ %d  /  これまでに %d 匹", stage, eaten);
    line(highScore, 26, 40);
    line(records, 26, 56);
    line("クリックで閉じる", 24, 0);

    overlay_->root()->addChild(shade, kLeaderboardZ);
    // A bare pointer: the overlay's root keeps the view alive, so closeLeaderboard must clear it
    // on removal.
    leaderboardView_ = shade.get();
}

void DesktopHost::recordGame(double score, int stage, int eaten) {
    const int rank = leaderboard_.recordGame({scoreOf(score), stage, eaten, today()});
    hostLog_.append({{"recordedGame", scoreOf(score)}, {"rank", static_cast<std::int32_t>(rank)}});
    // The rank is logged whatever it is, but zero or less leaves the stored rank as it was.
    if (rank > 0) {
        UDManager::setDataInt(UDManager::SelfRankKey, rank);
    }
}

void DesktopHost::closeLeaderboard() {
    if (leaderboardView_) {
        leaderboardView_->removeFromParent();
        leaderboardView_ = nullptr;
    }
}
