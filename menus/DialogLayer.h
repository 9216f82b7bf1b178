#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Label;
class Text;
} // namespace engine

/// One tutorial or story message, paged through by touch. Which message follows from the saved
/// tutorial step; the texts come from the remote configuration. Closing the last page moves the step
/// on by one, tells the owner and fades the dialog away. A step without a message (or a layout without
/// its text) closes at once, the same way, so an owner waiting for the call-back is never stranded.
class DialogLayer : public engine::Layer {
public:
    static engine::Ref<DialogLayer> create() { return engine::createInitialized<DialogLayer>(); }

    /// Animates the current page in, then lets a touch advance.
    void dispText();
    /// Goes to the next page; false when there is none.
    bool hiddenText();

    /// Run once when the last page is closed, while the saved step is still the dialog's own: the first
    /// game's intro reads step 0 and so starts with the first-play sound. The next step is saved right
    /// after it returns, in the same frame.
    std::function<void()> finishCallback;

    bool isTouchable() const { return canTouch; }
    int getPageIndex() const { return pageIndex; }
    int getMessageIndex() const { return messageIndex; }
    float getTimeUnit() const { return timeUnit; }
    bool isScenarioMode() const { return scenarioMode; }
    const std::string& getEventName() const { return eventName; }
    /// The node that shows the page: the scenario label or the layout's "ContentText"; null when there
    /// is nothing to show.
    engine::Node* getTextNode() const;
    /// Pages of the dialog's message group; empty when the step has none.
    const std::vector<std::string>& getPages() const;

protected:
    DialogLayer() = default;
    bool init() override;

private:
    void onTouchEnded();
    /// Saves the next step, tells the owner, fades out and removes the dialog.
    void close();
    void showExtras();
    void setPageText(const std::string& text);

    bool canTouch = false;
    int pageIndex = 0;
    int messageIndex = 0;
    float timeUnit = 0; ///< seconds
    bool scenarioMode = false;
    int tutorialStep = 0;
    bool closed = false;
    engine::Text* contentText = nullptr;
    engine::Text* touchText = nullptr;
    engine::Label* scenarioLabel = nullptr;
    std::string eventName;
    std::vector<std::vector<std::string>> messages;
};
