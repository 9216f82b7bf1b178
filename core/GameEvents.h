#pragma once

/// What the game tells an onlooker as it happens: a game started, a stage cleared, the time up, the
/// game's score banked into the saved points, the result screen shown. Nobody listens by default;
/// the game works the same either way. Main thread only.
class GameEvents {
public:
    virtual ~GameEvents() = default;

    virtual void onGameStarted() = 0;
    virtual void onStageCleared() = 0;
    virtual void onTimeUp() = 0;
    virtual void onBanked(double points) = 0;
    virtual void onResultScreenShown() = 0;

    /// The one listener from here on.
    static void listen(GameEvents* listener) { slot() = listener; }
    /// None from here on, if `listener` is still the one.
    static void stopListening(const GameEvents* listener) {
        if (slot() == listener) {
            slot() = nullptr;
        }
    }
    /// Calls `event` on the listener, if there is one.
    template <class Event> static void tell(Event event) {
        if (GameEvents* listener = slot()) {
            event(*listener);
        }
    }

private:
    static GameEvents*& slot() {
        static GameEvents* listener = nullptr;
        return listener;
    }
};
