/*
 * Carries the play field from one stage to the next and manages the background pictures that make
 * the zoom look endless. Each stage halves the scale of objectLayer, while pictures are added at
 * matching powers of two so that they come out at natural size on their stage. A change also
 * scales down the enemies already there and then creates new ones. A separate pass hides pictures
 * that lie wholly behind an opaque one.
 */
#include "core/Common.h"
#include "core/GameManager.h"
#include "creatures/Enemy.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/Ease.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/ImageView.h"
#include "play/MainGameLayer.h"
#include "sound/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

/// Pictures 0 … 11 are made up front; 12 … 14 fade in when their stage is reached.
constexpr int kUpFrontPictures = 12;

// Node name, counted from 0; the image file is counted from 1, so the node BG0 shows BG1.png.
std::string pictureName(int index) {
    return "BG" + std::to_string(index);
}

} // namespace

void MainGameLayer::chanegeStage() {
    if (gameOverStarted) {
        return; // a stage cleared in the last 0.2 s: no new enemies, zoom or sound under the result
    }
    SoundManager::getInstance()->PlaySE(SoundManager::StageExpansionSE, SEType::Normal, true);
    GameManager* gm = GameManager::getInstance();
    stageCount += 1;
    Common::MaxStage = std::max(Common::MaxStage, stageCount);
    // The best of the run: a later game that starts lower keeps what an earlier one reached.
    Common::ArrivedMaxStage = std::max(
        {Common::ArrivedMaxStage, gm->stageNumber + GameManager::getSumSkipStageCount(), Common::MaxStage});
    // Computed from the stage count rather than from the current scale, so a zoom cut short adds
    // no error: stage 3 always aims at 0.125.
    targetScale = static_cast<float>(std::pow(0.5, stageCount));
    // Stays true until the callback at the end of the zoom clears it.
    gm->stageChanging = true;

    // A change during the zoom of the one before replaces that zoom, whose end would clear the flag early.
    objectLayer->stopAllActionsByTag(StageZoomTag);
    // Needs the scale before the new zoom starts; after an interrupted zoom this is a value
    // between two stages.
    objectLayer->noteStageZoom(objectLayer->getScale(), targetScale);
    engine::Ref<engine::Sequence> zoom = engine::Sequence::create(
        {engine::EaseInOut::create(engine::ScaleTo::create(Common::stageScaleOutDuration, targetScale),
                                   ObjectLayer::StageZoomEaseRate),
         engine::CallFunc::create([] { GameManager::getInstance()->stageChanging = false; })});
    zoom->setTag(StageZoomTag);
    objectLayer->runAction(zoom);

    if (advanceProgressBarCallback) {
        advanceProgressBarCallback(stageCount, Common::stageScaleOutDuration);
    }

    const int r = stageCount % Common::roopMaxStage;
    if (r >= kUpFrontPictures) {
        // The field's target scale is 0.5 to the power of stageCount, so this factor brings the
        // picture to natural size when the zoom ends.
        addBackgroundImage(r, static_cast<float>(std::pow(2.0, stageCount)));
    } else if (r == 0) {
        // The cycle starts over with the whole up-front set. Picture i is 2^i times natural size
        // at the end of this zoom and reaches natural size i stages later: picture 2 goes from 4
        // to 2 to 1.
        for (int i = 0; i < kUpFrontPictures; ++i) {
            addBackgroundImage(i, static_cast<float>(std::pow(2.0, stageCount + i)));
        }
    }

    // Devaluing may remove older enemies, so the list is taken first.
    std::vector<engine::Ref<engine::Node>> children = objectLayer->getChildren();
    // The copied list holds a reference to each child, so an enemy removed during the loop stays
    // valid until the loop is done.
    for (const engine::Ref<engine::Node>& child : children) {
        if (child->getName() == Common::EnemyName) {
            if (auto* enemy = dynamic_cast<Enemy*>(child.get())) {
                enemy->enemyScaleDown();
            }
        }
    }
    // Comes after the loop, so the new enemies are not scaled down by the change that brought
    // them.
    createEnemy();
}

void MainGameLayer::hideCoveredBackgroundImages() {
    // The pictures sit below z 0, so they lead the children in drawing order.
    std::vector<engine::ImageView*> pictures;
    for (const engine::Ref<engine::Node>& child : objectLayer->getChildren()) {
        if (child->getLocalZOrder() >= 0) {
            break;
        }
        if (auto* picture = dynamic_cast<engine::ImageView*>(child.get())) {
            pictures.push_back(picture);
        }
    }
    // The visible area is converted into the space of objectLayer, because the bounding boxes
    // below are in that space. At a field scale of 0.5 the area is twice as wide and high there.
    const engine::Vec2 low = objectLayer->convertToNodeSpace(convertToWorldSpace({0, 0}));
    const engine::Vec2 high = objectLayer->convertToNodeSpace(
        convertToWorldSpace({getContentSize().width, Common::gameScreenHeight}));
    bool covered = false;
    // Walks from the frontmost picture to the rearmost. The first one that covers the area stays
    // visible itself and hides those behind it; a picture is shown again once nothing covers it.
    for (auto it = pictures.rbegin(); it != pictures.rend(); ++it) {
        engine::ImageView* picture = *it;
        picture->setVisible(!covered);
        // A picture that is still fading in, or has no opaque texture, lets the ones behind show
        // through and so cannot cover them.
        if (covered || picture->getOpacity() < 255 || !picture->getPictureSprite() ||
            !picture->getPictureSprite()->getTexture() ||
            !picture->getPictureSprite()->getTexture()->isOpaque()) {
            continue;
        }
        const engine::Rect box = picture->getBoundingBox();
        covered = box.minX() <= low.x && box.minY() <= low.y && box.maxX() >= high.x && box.maxY() >= high.y;
    }
}

void MainGameLayer::addBackgroundImage(int index, float scale) {
    engine::Ref<engine::ImageView> picture =
        engine::ImageView::create("BG" + std::to_string(index + 1) + ".png");
    // Returning before the removal below keeps the old pictures when the new image cannot be
    // loaded.
    if (!picture) {
        return;
    }
    picture->setName(pictureName(index));
    picture->setScale(scale);
    picture->setAnchorPoint({0.5f, 0.5f});
    picture->setPosition(getContentSize().width * 0.5f, Common::gameScreenHeight * 0.5f);
    if (index < kUpFrontPictures) {
        // Lower indexes lie in front: picture 0 at -10, picture 11 at -21. The smaller, nearer
        // stages thus cover the middle of the larger ones.
        objectLayer->addChild(picture, -10 - index);
        return;
    }
    // The two pictures before this one stay as backdrop during the fade-in: index 12 removes 0 to
    // 9 and keeps 10 and 11.
    for (int i = 0; i <= index - 3; ++i) {
        if (engine::Node* old = objectLayer->getChildByName(pictureName(i))) {
            old->removeFromParent();
        }
    }
    picture->setOpacity(0);
    objectLayer->addChild(picture, -10);
    picture->runAction(engine::FadeIn::create(0.5));
}
