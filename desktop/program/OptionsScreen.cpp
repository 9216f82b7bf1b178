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

} // namespace

bool OptionsScreen::init(std::string path, std::function<void()> onClose) {
    if (!Layer::init()) {
        return false;
    }
    setName(kName);
    path_ = std::move(path);
    onClose_ = std::move(onClose);
    options_ = PlayerOptions::load(path_);
    const engine::Size size = getContentSize();
    const float middle = size.height / 2;
    addChild(engine::LayerColor::create({0, 0, 0, 120}, size.width, size.height));
    addChild(overlay_panels::makeFramedBox({{50, middle - 270}, {size.width - 100, 540}}, kCard, kCardFrame));

    engine::Ref<engine::Label> title = overlay_panels::makeText("オプション", 52, kInk);
    title->setPosition(size.width / 2, middle + 200);
    addChild(title);

    highlight_ = engine::LayerColor::create(kSelected, size.width - 132, 110);
    addChild(highlight_);
    const std::array<std::pair<const char*, int PlayerOptions::*>, 2> rows = {
        {{"音楽", &PlayerOptions::musicPercent}, {"効果音", &PlayerOptions::effectsPercent}}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Row& row = rows_[i];
        row.percent = rows[i].second;
        row.y = middle + 90 - 130 * static_cast<float>(i);
        engine::Ref<engine::Label> name = overlay_panels::makeText(rows[i].first, 40, kInk);
        name->setPosition(170, row.y);
        addChild(name);
        row.minus =
            addMenuButton(*this, {{270, row.y - kButtonSide / 2}, {kButtonSide, kButtonSide}}, "−", 48);
        row.value = overlay_panels::makeText(percentText(options_.*row.percent), 40, kInk);
        row.value->setPosition(420, row.y);
        addChild(row.value);
        row.plus =
            addMenuButton(*this, {{494, row.y - kButtonSide / 2}, {kButtonSide, kButtonSide}}, "+", 48);
    }
    select(0);
    close_ = addMenuButton(*this, {{size.width / 2 - 130, middle - 205}, {260, 86}}, "閉じる", 40);
    engine::Ref<engine::Label> hint = overlay_panels::makeText("↑↓ で選び ←→ で変える・Esc で戻る", 24, kInk);
    hint->setPosition(size.width / 2, middle - 243);
    addChild(hint);

    listener_ = claimEveryTouch(kTouchPriority, [this](engine::Vec2 point) { tap(point); });
    return true;
}

void OptionsScreen::onExit() {
    engine::SceneController::shared().getEventDispatcher().removeEventListener(listener_.get());
    Layer::onExit();
}

void OptionsScreen::press(Key key) {
    switch (key) {
    case Key::Up:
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
            onClose_();
        }
        return;
    }
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const int steps = overlay_panels::contains(rows_[i].minus.get(), point)  ? -1
                          : overlay_panels::contains(rows_[i].plus.get(), point) ? 1
                                                                                 : 0;
        if (steps != 0) {
            select(i);
            change(rows_[i], steps);
        }
    }
}

void OptionsScreen::select(std::size_t row) {
    selected_ = row;
    highlight_->setPosition(66, rows_[row].y - 55);
}

void OptionsScreen::change(Row& row, int steps) {
    int& percent = options_.*row.percent;
    const int changed = std::clamp(percent + steps * PlayerOptions::kStepPercent, 0, 100);
    if (changed == percent) {
        return;
    }
    percent = changed;
    row.value->setString(percentText(percent));
    options_.apply();
    options_.save(path_);
}

} // namespace hanatama
