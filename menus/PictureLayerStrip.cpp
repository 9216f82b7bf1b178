/*
 * Runs the detail panel as a cycle of free scrolling and snapping. A scroll event starts a
 * per-frame watch in update; once the strip rests and touching is false, scrollViewStopped sets
 * currentIndex and moveScrollView slides the container to that kind. The end of the slide turns
 * the arrows on, fills the texts and starts the flip. The steps share currentIndex, counted from
 * 1, and the details map, whose statuses change as kinds are shown. That map must be filled before
 * createStrip, which makes no picture for a kind missing from it.
 */
#include "core/Common.h"
#include "core/Enums.h"
#include "core/LayoutNodeNames.h"
#include "engine/actions/Actions.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "menus/DetailEnemy.h"
#include "menus/LibraryEnemy.h"
#include "menus/PictureLayer.h"

#include <cmath>
#include <cstdio>
#include <string>

// The detail panel: the strip of every kind, its snapping, and the texts of the kind in the middle.

namespace {

/// Tag of the strip's snapping move.
constexpr int kSnapTag = 42;
constexpr float kStripHeight = 480;

// The format must take exactly one int; the longest result of "No.%d" is 14 characters, well
// inside the buffer.
std::string formatted(const char* format, int value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

void PictureLayer::createStrip() {
    engine::Node* holder =
        detailFrame ? detailFrame->findDescendantByName(LayoutNodeName::scrollviewNode) : nullptr;
    if (!holder) {
        return;
    }
    const float width = detailFrame->getContentSize().width;
    constexpr int count = Common::enemyAllCount;
    constexpr float radius = Common::enemyRadius;
    // The side margins let the first and last pictures reach the centre. With a radius of 90 and
    // 35 kinds the sum is 6300 + 1800 + width - 280, or width + 7820, so the strip can travel 7820
    // points: exactly 34 spacings of 230.
    const float contentWidth = 2 * radius * count + (count + 1) * 50 + 2 * (width * 0.5f - (radius + 50));
    engine::Ref<engine::Node> content = engine::Node::create();
    content->setContentSize({contentWidth, kStripHeight});
    engine::Ref<engine::ScrollView> view = engine::ScrollView::create({width, kStripHeight}, content);
    view->setDirection(engine::ScrollDirection::Horizontal);
    view->setBounceEnabled(false);
    view->setPosition(0, -kStripHeight / 2);
    view->setDelegate(this);
    holder->addChild(view);
    scrollView = view.get();
    for (int kind = 1; kind <= count; ++kind) {
        auto it = details.find(kind);
        if (it == details.end()) {
            continue;
        }
        engine::Ref<DetailEnemy> picture = DetailEnemy::create(kind);
        if (!picture) {
            continue;
        }
        picture->setPosition(width * 0.5f + kStripSpacing * (kind - 1), kStripHeight / 2);
        if (it->second.discoveryStatus == Enums::Undiscovered) {
            picture->setColor({0, 0, 0});
        }
        scrollView->getContainer()->addChild(picture);
        detailEnemies.push_back(picture.get());
    }
}

engine::Vec2 PictureLayer::stripOffset() const {
    return scrollView ? scrollView->getContentOffset() : engine::Vec2();
}

// Pictures sit at half the view's width plus 230 per step, so the width cancels out: kind 1 needs
// an offset of 0, kind 3 needs -460.
float PictureLayer::calculateDetailEnemyOriginX() const {
    return -kStripSpacing * static_cast<float>(currentIndex - 1);
}

// An open panel slides to currentIndex, with the arrows off until the slide's callback turns them
// on; a closed one jumps there before it becomes visible.
void PictureLayer::setDetatil(bool show) {
    if (show && detailShown) {
        moveScrollView();
        setArrowButtonTouchEnabled(false);
    } else if (show && scrollView) {
        scrollView->setContentOffset({calculateDetailEnemyOriginX(), stripOffset().y}, false);
        // Opening watches the strip even when it was already in place, so the texts always follow.
        scrollViewDidScroll(scrollView);
    }
    setArrowButtonVisible();
    if (blind) {
        blind->setVisible(show);
    }
    detailLayer->setVisible(show);
    detailShown = show;
}

void PictureLayer::setArrowButtonVisible() {
    if (leftArrow) {
        leftArrow->setVisible(currentIndex != 1);
    }
    if (rightArrow) {
        rightArrow->setVisible(currentIndex != Common::enemyAllCount);
    }
}

void PictureLayer::setArrowButtonTouchEnabled(bool enabled) {
    for (engine::Button* arrow : {leftArrow, rightArrow}) {
        if (arrow) {
            arrow->setTouchEnabled(enabled);
        }
    }
}

void PictureLayer::moveScrollView() {
    setArrowButtonVisible();
    if (!scrollView) {
        return;
    }
    // An action of the container, not a move of the view: the snap does not start another watch.
    engine::Node* container = scrollView->getContainer();
    // Dropping an earlier snap keeps two moves from pulling at the container together, and its
    // callback from running.
    container->stopActionByTag(kSnapTag);
    engine::Ref<engine::Sequence> snap = engine::Sequence::create(
        {engine::MoveTo::create(0.3, {calculateDetailEnemyOriginX(), container->getPositionY()}),
         engine::CallFunc::create([this] {
             setArrowButtonTouchEnabled(true);
             resetEnemyDetailData();
             startDetailEnemyFlipAnimation();
         })});
    snap->setTag(kSnapTag);
    container->runAction(snap);
}

void PictureLayer::scrollViewDidScroll(engine::ScrollView* view) {
    if (!scrolling) {
        scrolling = true;
        // A finger takes the strip from a snap still under way.
        view->getContainer()->stopActionByTag(kSnapTag);
        // NAN equals nothing, so the first update cannot take the start of a scroll for its stop;
        // that needs two frames with the same x.
        lastOffset = {NAN, NAN};
        scheduleUpdate();
        setArrowButtonTouchEnabled(false);
    }
    // Reaching the far end, -7820 for 35 kinds, selects the last kind at once, without waiting for
    // the strip to rest.
    if (view->getContentOffset().x == -kStripSpacing * (Common::enemyAllCount - 1)) {
        currentIndex = Common::enemyAllCount;
        setArrowButtonTouchEnabled(true);
        setArrowButtonVisible();
        resetEnemyDetailData();
    }
}

void PictureLayer::update(float) {
    const engine::Vec2 offset = stripOffset();
    if (offset.x == lastOffset.x && !touching) {
        unscheduleUpdate();
        scrollViewStopped();
        scrolling = false;
        // The snap's callback starts the new flip 0.3 s later, so this stops only flips begun
        // before the scroll ended.
        stopAllDetailEnemyFlipAnimation();
    }
    lastOffset = offset;
}

// Offsets run from 0 downwards, so the absolute value is the distance scrolled. With a width of
// 640 and an offset of -300 the centre is at 620: kind 1 at 320 is 300 away, kind 2 at 550 is 70
// away, within 140, and is chosen.
void PictureLayer::scrollViewStopped() {
    const float centre = std::fabs(stripOffset().x) + detailFrame->getContentSize().width * 0.5f;
    // Every kind, the last included: releasing the strip near its end snaps there too.
    for (DetailEnemy* picture : detailEnemies) {
        if (std::fabs(centre - picture->getPositionX()) < kSnapDistance) {
            currentIndex = picture->getKindNumber();
            moveScrollView();
            return;
        }
    }
}

void PictureLayer::resetEnemyDetailData() {
    auto it = details.find(currentIndex);
    if (it == details.end()) {
        return;
    }
    // Taken by reference so that the status change below lands in the map and later calls find the
    // kind already seen.
    Structs::EnemyDetailStructure& detail = it->second;
    if (detail.discoveryStatus == Enums::NewDiscovery) {
        if (newImage) {
            newImage->setVisible(true);
        }
        detail.discoveryStatus = Enums::Discovered;
        // The roaming creature loses its badge too; it is matched by designNumber, not by its
        // place on the strip.
        for (const engine::Ref<engine::Node>& child : backImage->getChildren()) {
            auto* creature = dynamic_cast<LibraryEnemy*>(child.get());
            if (creature && child->getName() == Common::libraryEnemyName &&
                creature->getKindNumber() == detail.designNumber) {
                creature->setNewBudge(false);
            }
        }
    } else if (newImage) {
        newImage->setVisible(false);
    }
    const bool found =
        detail.discoveryStatus == Enums::NewDiscovery || detail.discoveryStatus == Enums::Discovered;
    if (detail.discoveryStatus != Enums::Undiscovered && !found) {
        return;
    }
    if (textNumber) {
        textNumber->setString(formatted("No.%d", currentIndex));
    }
    if (textName) {
        textName->setString(found ? detail.name : "??");
    }
    if (descriptionLabel) {
        descriptionLabel->setString(found ? detail.description : "??");
        if (found) {
            descriptionLabel->setAlignment(engine::TextHAlignment::Left, engine::TextVAlignment::Top);
        } else {
            descriptionLabel->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
        }
    }
    if (textCount) {
        textCount->setString(formatted("%d", detail.ateCount));
    }
}

// An undiscovered kind stays still. Kinds count from 1 and the vector from 0, so kind 5 is at
// position 4, provided createStrip skipped no kind before it.
void PictureLayer::startDetailEnemyFlipAnimation() {
    auto it = details.find(currentIndex);
    if (it == details.end() || it->second.discoveryStatus == Enums::Undiscovered) {
        return;
    }
    if (currentIndex >= 1 && static_cast<std::size_t>(currentIndex) <= detailEnemies.size()) {
        detailEnemies[static_cast<std::size_t>(currentIndex - 1)]->setFlipAnimation(true);
    }
}

void PictureLayer::stopAllDetailEnemyFlipAnimation() {
    // The last kind's picture stops like the others.
    for (DetailEnemy* picture : detailEnemies) {
        picture->setFlipAnimation(false);
    }
}
