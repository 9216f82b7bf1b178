#pragma once

#include <functional>
#include <map>
#include <string>

/// The native side of the host's alert dialogs: hands the texts to the host through AlertView and,
/// when the host reports the tapped button, calls the dialog's callback on the main thread, once.
/// Main thread only.
class AlertViewManager {
public:
    /// The tapped button as the host reports it.
    enum ButtonType : int {
        First = 0,
        Second = 1,
    };
    /// The number of buttons of a dialog.
    enum ButtonCount : int {
        One = 1,
        Two = 2,
    };
    using Callback = std::function<void(ButtonType)>;

    /// Made on first use, never destroyed.
    static AlertViewManager* getInstance();

    /// An empty callback shows the dialog under id -1, whose answer is ignored.
    void showAlertView(std::string title, std::string message, Callback callback, ButtonCount count,
                       std::string firstButtonText, std::string secondButtonText);
    /// Runs and forgets the callback of dialog id; unknown and negative ids are ignored.
    void onClickCallback(ButtonType button, int id);

    /// The id of the next dialog with a callback: counts up from 0 and wraps after 2147483646.
    int nextCallbackId = 0;
    std::map<int, Callback> pendingCallbacks;

private:
    AlertViewManager() = default;
};
