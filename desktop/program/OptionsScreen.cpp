/*
 * Shows the player's options as rows of volumes and switches and lets them be changed by touch or
 * by keys. Both ways in, tap and press, end in select and change. A change updates the loaded
 * options and the row's text, then applies and saves them at once, so closing the screen has
 * nothing left to store.
 */
#include "OptionsScreen.h"

#include "MenuButton.h"
#include "TouchClaim.h"
#include "desktop/host/OverlayPanels.h"
#include "engine/scene/SceneController.h"

#include <algorithm>

namespace hanatama {

namespace {

// The game's dialogs: a cream card in an orange frame.
constexpr engine::Color4B kCard{255, 248, 236, 255};
constexpr engine::Color4B kCardFrame{255, 160, 50, 255};
constexpr engine::Color4B kSelected{255, 222, 170, 255};
constexpr engine::Color4B kInk{60, 40, 50, 255};

constexpr float kButtonSide = 76;

std::string percentText(int percent) {
    return std::to_string(percent) + "%";
}

const char* switchText(bool on) {
    return on ? "オン" : "オフ";
}

} // namespace

bool OptionsScreen::init(std::string path, std::function<void()> onClose) {
    if (!Layer::init()) {
        return false;
    }
    setName(kName);
    path_ = std::move(path);
    onClose_ = std::move(onClose);
    // Starts from the file, so the values shown are the ones that change will write back.
    options_ = PlayerOptions::load(path_);
    const engine::Size size = getContentSize();
    const float middle = size.height / 2;
    addChild(engine::LayerColor::create({0, 0, 0, 120}, size.width, size.height));
    addChild(overlay_panels::makeFramedBox({{50, middle - 440}, {size.width - 100, 770}}, kCard, kCardFrame));

    engine::Ref<engine::Label> title = overlay_panels::makeText("オプション", 52, kInk);
    title->setPosition(size.width / 2, middle + 260);
    addChild(title);

    // Added before the rows, so that it lies beneath their names and values.
    highlight_ = engine::LayerColor::create(kSelected, size.width - 132, 110);
    addChild(highlight_);
    const std::array<std::pair<const char*, int PlayerOptions::*>, 2> volumes = {
        {{"音楽", &PlayerOptions::musicPercent}, {"効果音", &PlayerOptions::effectsPercent}}};
    const std::array<std::pair<const char*, bool PlayerOptions::*>, 2> switches = {
        {{"危険の目印", &PlayerOptions::dangerCue}, {"動きを抑える", &PlayerOptions::reducedMotion}}};
    // The volume rows come first, then the switches. Both tables together have four entries, so
    // rows_ must not hold more than that.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        Row& row = rows_[i];
        // Rows are 120 apart: 150 and 30 above the middle, then 90 and 210 below it.
        row.y = middle + 150 - 120 * static_cast<float>(i);
        const bool volume = i < volumes.size();
        // Row 2 becomes switch 0 and row 3 switch 1.
        const std::size_t j = volume ? i : i - volumes.size();
        engine::Ref<engine::Label> name =
            overlay_panels::makeText(volume ? volumes[j].first : switches[j].first, volume ? 40 : 34, kInk);
        name->setPosition(volume ? 170 : 200, row.y);
        addChild(name);
        if (!volume) {
            // A set member pointer in on marks the row as a switch; change and tap tell the two
            // kinds apart by it.
            row.on = switches[j].second;
            row.plus = addMenuButton(*this, {{364, row.y - kButtonSide / 2}, {206, kButtonSide}}, "", 40);
            row.value = overlay_panels::makeText(switchText(options_.*row.on), 40, {255, 255, 255, 255});
            // The text is a child of the button, so 103 is half of the button's 206, not a place
            // on the screen.
            row.value->setPosition(103, kButtonSide / 2);
            row.plus->addChild(row.value);
            continue;
        }
        row.percent = volumes[j].second;
        row.minus =
            addMenuButton(*this, {{270, row.y - kButtonSide / 2}, {kButtonSide, kButtonSide}}, "−", 48);
        row.value = overlay_panels::makeText(percentText(options_.*row.percent), 40, kInk);
        row.value->setPosition(420, row.y);
        addChild(row.value);
        row.plus =
            addMenuButton(*this, {{494, row.y - kButtonSide / 2}, {kButtonSide, kButtonSide}}, "+", 48);
    }
    // Needs the highlight and the rows' heights, so it cannot come earlier.
    select(0);
    close_ = addMenuButton(*this, {{size.width / 2 - 130, middle - 373}, {260, 86}}, "閉じる", 40);
    engine::Ref<engine::Label> hint = overlay_panels::makeText("↑↓ で選び ←→ で変える・Esc で戻る", 24, kInk);
    hint->setPosition(size.width / 2, middle - 411);
    addChild(hint);

    listener_ = claimEveryTouch(kTouchPriority, [this](engine::Vec2 point) { tap(point); });
    return true;
}

void OptionsScreen::onExit() {
    // The listener calls back into this object, so it has to go when the screen leaves.
    engine::SceneController::shared().getEventDispatcher().removeEventListener(listener_.get());
    Layer::onExit();
}

void OptionsScreen::press(Key key) {
    switch (key) {
    case Key::Up:
        // The index is unsigned, so the step up from row 0 is a case of its own and wraps to the
        // last row.
        select(selected_ == 0 ? rows_.size() - 1 : selected_ - 1);
        return;
    case Key::Down:
        select((selected_ + 1) % rows_.size());
        return;
    case Key::Left:
        change(rows_[selected_], -1);
        return;
    case Key::Right:
        change(rows_[selected_], 1);
        return;
    }
}

void OptionsScreen::tap(engine::Vec2 point) {
    if (overlay_panels::contains(close_.get(), point)) {
        if (onClose_) {
            // The callback may take this screen away, so nothing of it is used afterwards.
            onClose_();
        }
        return;
    }
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        Row& row = rows_[i];
        const bool minus = overlay_panels::contains(row.minus.get(), point);
        if (minus || overlay_panels::contains(row.plus.get(), point)) {
            select(i);
            // The switch's one button turns it over.
            change(row, row.on ? 0 : minus ? -1 : 1);
        }
    }
}

void OptionsScreen::select(std::size_t row) {
    selected_ = row;
    // The highlight is 110 high, so 55 below the row's centre centres it; 66 leaves equal margins
    // at both sides.
    highlight_->setPosition(66, rows_[row].y - 55);
}

void OptionsScreen::change(Row& row, int steps) {
    if (row.on) {
        bool& on = options_.*row.on;
        // Steps of 0 turn the switch over, while Left always means off and Right on. Left on a
        // switch that is already off therefore returns without saving.
        const bool changed = steps == 0 ? !on : steps > 0;
        if (changed == on) {
            return;
        }
        on = changed;
        row.value->setString(switchText(on));
    } else {
        int& percent = options_.*row.percent;
        // Clamping makes Right at 100 or Left at 0 yield the same value, which ends the call
        // before the file is written.
        const int changed = std::clamp(percent + steps * PlayerOptions::kStepPercent, 0, 100);
        if (changed == percent) {
            return;
        }
        percent = changed;
        row.value->setString(percentText(percent));
    }
    options_.apply();
    options_.save(path_);
}

} // namespace hanatama
