#include "native/AlertViewManager.h"

#include "native/AlertView.h"

#include <climits>

AlertViewManager* AlertViewManager::getInstance() {
    static AlertViewManager* instance = new AlertViewManager();
    return instance;
}

void AlertViewManager::showAlertView(std::string title, std::string message, Callback callback,
                                     ButtonCount count, std::string firstButtonText,
                                     std::string secondButtonText) {
    int id = -1;
    if (callback) {
        id = nextCallbackId;
        // An id still waiting from an earlier dialog keeps its callback.
        pendingCallbacks.emplace(id, std::move(callback));
        nextCallbackId = id + 1 == INT_MAX ? 0 : id + 1;
    }
    AlertView::showAlertView(title, message, count, firstButtonText, secondButtonText, id);
}

void AlertViewManager::onClickCallback(ButtonType button, int id) {
    if (id < 0) {
        return;
    }
    auto it = pendingCallbacks.find(id);
    if (it == pendingCallbacks.end()) {
        return;
    }
    // A copy runs: the callback may show the next dialog and so change the map; its own entry goes
    // after it returns.
    Callback callback = it->second;
    callback(button);
    pendingCallbacks.erase(id);
}
