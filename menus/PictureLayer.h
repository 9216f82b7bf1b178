#pragma once

#include "core/Structs.h"
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/ui/ScrollViewDelegate.h"

#include <functional>
#include <map>
#include <vector>

namespace engine {
class Button;
class EventListenerTouchOneByOne;
class ImageView;
class Label;
class ScrollView;
class Sprite;
class Text;
class Touch;
} // namespace engine

class DetailEnemy;

/// The picture book: every kind ever eaten roams as a live creature in a box with the found-share
/// gauge; touching one opens the detail panel, a strip of all 35 kinds that scrolls and snaps, with the
/// number, name, description and eaten count of the kind in the middle. New kinds wear a badge until
/// seen; leaving by retry or back stores that they were seen.
class PictureLayer : public engine::Layer, public engine::ScrollViewDelegate {
public:
    static engine::Ref<PictureLayer> create() { return engine::createInitialized<PictureLayer>(); }

    /// Distance between two kinds on the strip, points.
    static constexpr float kStripSpacing = 2 * 90 + 50;
    /// A strip stopping this close to a kind's picture snaps to it.
    static constexpr float kSnapDistance = 90 + 50;

    void deployEnemy();
    void setDetatil(bool show);
    /// Snaps the strip to currentIndex over 0.3 s, then fills the texts and starts its flip.
    void moveScrollView();
    /// The strip's x offset that centres currentIndex.
    float calculateDetailEnemyOriginX() const;
    void setArrowButtonVisible();
    void setArrowButtonTouchEnabled(bool enabled);
    void resetEnemyDetailData();
    void startDetailEnemyFlipAnimation();
    void stopAllDetailEnemyFlipAnimation();
    /// Picks the kind nearest to the strip's centre and snaps to it.
    void scrollViewStopped();
    void removeNewDiscover();

    void scrollViewDidScroll(engine::ScrollView* view) override;
    void scrollViewDidZoom(engine::ScrollView*) override {}
    /// Watches the strip for its stop while scrolling.
    void update(float dtSeconds) override;

    std::function<void()> backCallback;
    std::function<void()> retryCallback;

    int getCurrentIndex() const { return currentIndex; }
    bool isDetailShown() const { return detailShown; }
    bool isScrolling() const { return scrolling; }
    engine::Node* getBackImage() const { return backImage; }
    engine::ScrollView* getScrollView() const { return scrollView; }
    engine::Button* getLeftArrow() const { return leftArrow; }
    engine::Button* getRightArrow() const { return rightArrow; }
    engine::Button* getRetryButton() const { return retryButton; }
    engine::Button* getBackButton() const { return backButton; }
    engine::Button* getTwitterButton() const { return twitterButton; }
    engine::Text* getNumberText() const { return textNumber; }
    engine::Text* getNameText() const { return textName; }
    engine::Text* getCountText() const { return textCount; }
    engine::Label* getDescriptionLabel() const { return descriptionLabel; }
    engine::ImageView* getNewImage() const { return newImage; }
    engine::Sprite* getDetailFrame() const { return detailFrame; }
    const std::vector<DetailEnemy*>& getDetailEnemies() const { return detailEnemies; }
    /// The layer's copy of a kind's status (seen kinds turn 4 here before they are stored).
    int getDiscoveryStatus(int kind) const;

protected:
    PictureLayer() = default;
    bool init() override;

private:
    void createObject();
    void createGauge(engine::Node* root);
    void createDetailPanel();
    void attachButtons(engine::Node* root);
    void createWalls();
    void createStrip();
    bool onTouchBegan(engine::Touch* touch);
    void onTouchEnded();
    engine::Vec2 stripOffset() const;

    int currentIndex = 1;
    bool touching = false;
    bool scrolling = false;
    bool detailShown = false;
    /// Owned by the strip's content, in kind order.
    std::vector<DetailEnemy*> detailEnemies;
    std::map<int, Structs::EnemyDetailStructure> details;
    engine::Vec2 lastOffset;
    engine::Node* blind = nullptr;
    engine::Node* backImage = nullptr;
    engine::Button* retryButton = nullptr;
    engine::Button* backButton = nullptr;
    engine::Button* twitterButton = nullptr;
    engine::Node* detailLayer = nullptr;
    engine::Sprite* detailFrame = nullptr;
    engine::Text* textNumber = nullptr;
    engine::Text* textName = nullptr;
    engine::ImageView* newImage = nullptr;
    engine::Text* textCount = nullptr;
    engine::Button* leftArrow = nullptr;
    engine::Button* rightArrow = nullptr;
    engine::ScrollView* scrollView = nullptr;
    engine::Label* descriptionLabel = nullptr;
    engine::EventListenerTouchOneByOne* touchListener = nullptr;
};
