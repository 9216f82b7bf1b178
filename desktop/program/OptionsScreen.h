#pragma once

#include "PlayerOptions.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/text/Label.h"

#include <array>
#include <functional>
#include <string>

namespace hanatama {

/// The player's options, opened from the pause screen and drawn over it: the music and the effects
/// volumes, each with a − and a + button, and the switches of the danger cue and of reduced motion. A click
/// or a touch presses a button; the keys choose a row (up, down) and change it (left, right; a switch: off,
/// on). Each change is heard and saved at once. It claims every touch, so the pause screen under it stays as
/// it is until it closes.
class OptionsScreen : public engine::Layer {
public:
    static constexpr const char* kName = "hanatama.OptionsScreen";
    /// Before the pause screen's.
    static constexpr int kTouchPriority = -2001;

    enum class Key { Up, Down, Left, Right };

    /// `path` is the options file; `onClose` runs when its close button is pressed.
    static engine::Ref<OptionsScreen> create(std::string path, std::function<void()> onClose) {
        return engine::createInitialized<OptionsScreen>(std::move(path), std::move(onClose));
    }

    void press(Key key);
    const PlayerOptions& options() const { return options_; }

protected:
    OptionsScreen() = default;
    using engine::Layer::init; // the plain init stays reachable beside this one
    bool init(std::string path, std::function<void()> onClose);
    void onExit() override;

private:
    /// A volume row has `percent`, − and +; a switch row has `on` and one button (`plus`) that turns it.
    struct Row {
        int PlayerOptions::*percent = nullptr;
        bool PlayerOptions::*on = nullptr;
        engine::Ref<engine::LayerColor> minus;
        engine::Ref<engine::LayerColor> plus;
        engine::Ref<engine::Label> value;
        float y = 0;
    };

    /// Steps of a volume; a switch goes on for a positive count, off for a negative, over for zero.
    void change(Row& row, int steps);
    void select(std::size_t row);
    void tap(engine::Vec2 point);

    std::string path_;
    std::function<void()> onClose_;
    PlayerOptions options_;
    std::array<Row, 4> rows_{};
    std::size_t selected_ = 0;
    engine::Ref<engine::LayerColor> highlight_;
    engine::Ref<engine::LayerColor> close_;
    engine::Ref<engine::EventListener> listener_;
};

} // namespace hanatama
