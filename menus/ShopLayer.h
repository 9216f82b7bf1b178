#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

#include <array>
#include <functional>

namespace engine {
class Button;
class Text;
} // namespace engine

/// The upgrade shop over the result screen: four upgrades bought with the saved points, the shop step
/// of the tutorial, sharing, back to the result and a direct retry.
class ShopLayer : public engine::Layer {
public:
    /// The four upgrades, in the order of the rows.
    enum Upgrade { BodySize, MoveSpeed, GrowSpeed, SpecialAttack, UpgradeCount };

    static engine::Ref<ShopLayer> create() { return engine::createInitialized<ShopLayer>(); }

    /// Refreshes every level and cost text, every button state, the tutorial locks and the points.
    void updateStatusButton();
    /// Enabled and bright follow `on`; the button's "Text_Level" and "Text_Score" (those it has) take
    /// the default font colour when on, white when off.
    static void setButtonEnabled(engine::Button* button, bool on);

    /// Back to the result layer; run at once, while the shop fades out.
    std::function<void()> backCallback;
    /// A new game; run at once, while the shop fades out.
    std::function<void()> retryCallback;

    engine::Button* getUpgradeButton(Upgrade upgrade) const;
    engine::Text* getLevelText(Upgrade upgrade) const { return levelTexts[upgrade]; }
    engine::Text* getCostText(Upgrade upgrade) const { return costTexts[upgrade]; }
    engine::Button* getBackButton() const { return backButton; }
    engine::Button* getRetryButton() const { return retryButton; }
    engine::Button* getTwitterButton() const { return twitterButton; }
    engine::Text* getPointText() const { return pointText; }

protected:
    ShopLayer() = default;
    bool init() override;

private:
    /// The refresh as it looks at a given tutorial step.
    void updateStatusButton(int tutorialStep);
    void purchase(Upgrade upgrade);
    void leave(const std::function<void()>& callback);
    /// Pays the tutorial bonus when the shop's dialog closes.
    void finishTutorialDialog();

    engine::Button*& buttonSlot(Upgrade upgrade);

    engine::Text* pointText = nullptr;
    engine::Button* twitterButton = nullptr;
    engine::Button* bodySizeButton = nullptr;
    engine::Button* moveSpeedButton = nullptr;
    engine::Button* growSpeedButton = nullptr;
    engine::Button* specialAttackButton = nullptr;
    engine::Button* backButton = nullptr;
    engine::Button* retryButton = nullptr;
    /// "Text_Level" and "Text_Score" of each upgrade's button, in row order.
    std::array<engine::Text*, UpgradeCount> levelTexts{};
    std::array<engine::Text*, UpgradeCount> costTexts{};
    bool leaving = false;
};
