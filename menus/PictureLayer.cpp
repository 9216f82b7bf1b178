/*
 * Builds and runs the picture book, a box where the found enemy kinds wander as sprites, with a
 * percentage gauge and a detail panel for one kind at a time. createObject assembles it in a fixed
 * order, because later steps use nodes and data that earlier ones stored. Touches then drive it:
 * one on a creature opens the panel for its kind, the arrows step through the kinds, and one
 * outside the panel closes it. currentIndex, detailShown and the details table are shared by these
 * paths. Both ways out, retry and back, first settle the new discoveries through
 * removeNewDiscover.
 */
#include "menus/PictureLayer.h"

#include "core/Common.h"
#include "core/Enums.h"
#include "core/GameManager.h"
#include "core/LayoutNodeNames.h"
#include "creatures/PhysicsObject.h"
#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneController.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "menus/LibraryEnemy.h"
#include "native/NativeCodeLauncher.h"
#include "sound/SoundManager.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr const char* kScreenName = "Library";
/// Tag of the delayed end of a touch.
constexpr int kTouchReleaseTag = 41;

// Gives null for a null root, an unknown name or a node of another type. Lookups can therefore be
// chained, as with the parts of detailFrame, and only the result needs a check.
template <class T> T* find(engine::Node* root, const char* name) {
    return root ? dynamic_cast<T*>(root->findDescendantByName(name)) : nullptr;
}

void playTap() {
    SoundManager::getInstance()->PlaySE(SoundManager::ButtonTapSE, SEType::Normal, true);
}

} // namespace

bool PictureLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    createObject();
    return true;
}

// The order matters: backImage must be set before creatures and walls are added to it, the detail
// panel must exist before attachButtons looks for the arrows in it, details must be filled before
// deployEnemy reads it, and createWalls needs the buttons that attachButtons finds.
void PictureLayer::createObject() {
    NativeCodeLauncher::getInstance()->sendScreenTracking(kScreenName);
    engine::Ref<engine::Node> root = engine::LayoutLoader::load("Library.csb");
    if (!root) {
        // An empty node stands in for a layout that fails to load, so the lookups below give null
        // and the remaining steps still have a parent to add to.
        root = engine::Node::create();
    }
    addChild(root);
    blind = find<engine::Node>(root, LayoutNodeName::Blind);
    if (blind) {
        blind->setVisible(false);
    }
    backImage = find<engine::Node>(root, LayoutNodeName::BackImage);
    // Falls back to the root so that backImage is never null; deployEnemy, createWalls and
    // onTouchBegan use it unchecked.
    if (!backImage) {
        backImage = root.get();
    }
    createGauge(root);
    createDetailPanel();

    GameManager* gm = GameManager::getInstance();
    details.clear();
    // Kinds are numbered from 1 up to and including enemyAllCount, here and in every other loop
    // over them.
    for (int kind = 1; kind <= Common::enemyAllCount; ++kind) {
        details[kind] = gm->getEnemyDetailStructure(kind);
    }
    deployEnemy();

    engine::Ref<engine::EventListenerTouchOneByOne> listener = engine::EventListenerTouchOneByOne::create();
    // Touches are passed on, so this listener only watches and does not keep them from other
    // listeners.
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) { return onTouchBegan(touch); };
    listener->onTouchMoved = [this](engine::Touch*, engine::Event*) { touching = true; };
    listener->onTouchEnded = [this](engine::Touch*, engine::Event*) { onTouchEnded(); };
    listener->onTouchCancelled = [](engine::Touch*, engine::Event*) {};
    engine::SceneController::shared().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener,
                                                                                                  this);
    touchListener = listener.get();

    attachButtons(root);
    createWalls();
    createStrip();

    // Switched on once everything is built, so the fade reaches the creatures, the gauge and the strip.
    Common::SetCascadeOpacityEnabled(this, true);
    // The book starts invisible and fades in over half a second. The blocker holds touches off for
    // that time and is removed by the same sequence, on the layer that owns it.
    setOpacity(0);
    engine::Ref<engine::Layer> blocker = Common::MakeTransparentLayer();
    addChild(blocker);
    engine::Layer* blockerNode = blocker.get();
    runAction(engine::Sequence::create({engine::FadeIn::create(0.5), engine::CallFunc::create([blockerNode] {
                                            blockerNode->removeFromParent();
                                        })}));
}

void PictureLayer::createGauge(engine::Node* root) {
    engine::Sprite* stomach = find<engine::Sprite>(root, LayoutNodeName::blue_stomach);
    if (!stomach) {
        return;
    }
    const engine::Size size = stomach->getContentSize();
    const int percent = GameManager::getInstance()->enemyAteRatio();
    // For a picture 200 high and 30 percent, hidden is 70 * 200 / 100 = 140, so the cut below
    // starts 140 from the top and is 60 high. The height is a float, so the division drops no
    // fraction.
    const float hidden = (100 - percent) * size.height / 100;
    // The bottom `percent` of the picture; with nothing found there is nothing to show.
    if (size.height - hidden > 0) {
        engine::Ref<engine::Sprite> gauge =
            engine::Sprite::create("stomach_gauge_blue.png", {0, hidden, size.width, size.height - hidden});
        if (gauge) {
            // Anchored at the middle of its lower edge, the piece keeps its foot at y 30 whatever
            // its height, and a higher percentage reaches further up.
            gauge->setAnchorPoint({0.5f, 0});
            gauge->setPosition(stomach->getPositionX(), 30);
            root->addChild(gauge, 100);
        }
    }
    char text[16];
    // Sixteen characters are enough for any int: at most 11 for the number, one for the percent
    // sign and one for the terminator.
    std::snprintf(text, sizeof text, "%d%%", percent);
    engine::Ref<engine::Label> label =
        engine::Label::createWithSystemFont(text, Common::standardFontName, 20);
    label->setTextColor({0, 0, 0, 255});
    label->setPosition(stomach->getPosition());
    root->addChild(label, 101);
    // The layout's own picture served only for size and position. Gauge and label hang on root and
    // not on it, so hiding it leaves them visible.
    stomach->setVisible(false);
    stomach->removeAllChildren();
}

void PictureLayer::createDetailPanel() {
    engine::Ref<engine::Node> layout = engine::LayoutLoader::load("DetailLayer.csb");
    if (!layout) {
        layout = engine::Node::create();
    }
    addChild(layout);
    detailLayer = layout.get();
    // The panel's visibility starts out in step with detailShown, the flag onTouchBegan uses to
    // choose between creatures and panel.
    detailLayer->setVisible(detailShown);
    detailFrame = find<engine::Sprite>(layout, LayoutNodeName::DetailFrame);
    newImage = find<engine::ImageView>(detailFrame, LayoutNodeName::NewImage);
    textNumber = find<engine::Text>(detailFrame, LayoutNodeName::Text_enemyNumber);
    textName = find<engine::Text>(detailFrame, LayoutNodeName::Text_name);
    textCount = find<engine::Text>(detailFrame, LayoutNodeName::Text_enemyCount);
    for (engine::Text* bold : {textName, textNumber}) {
        if (bold) {
            bold->setFontName(Common::standardBoldFontName);
        }
    }
    if (textCount) {
        textCount->setFontName(Common::standardFontName);
    }
    if (newImage) {
        newImage->setVisible(false);
    }
    // Found only if detailFrame exists, so the addChild on detailFrame below needs no check of its
    // own.
    engine::Node* descriptionFrame = find<engine::Node>(detailFrame, LayoutNodeName::Description_frame);
    if (descriptionFrame) {
        const engine::Size frame = descriptionFrame->getContentSize();
        const engine::Vec2 centre = descriptionFrame->getPosition();
        engine::Ref<engine::Label> label = engine::Label::createWithTTF(
            "", Common::standardFontName, 25, {frame.width - 5, frame.height - 5},
            engine::TextHAlignment::Left, engine::TextVAlignment::Top);
        label->setTextColor({255, 255, 255, 255});
        label->setAdditionalKerning(1);
        label->setLineHeight(30);
        label->setAnchorPoint({0, 1});
        // Puts the label's top left corner 5 inside that of the frame. A frame of 400 x 200
        // centred on (300, 150) gives a label at (105, 245) measuring 395 x 195, which ends
        // exactly at the frame's right and lower edges. The label is the frame's sibling, so both
        // positions are in detailFrame's space.
        label->setPosition(centre.x - frame.width * 0.5f + 5, centre.y + frame.height * 0.5f - 5);
        detailFrame->addChild(label);
        descriptionLabel = label.get();
    }
}

void PictureLayer::attachButtons(engine::Node* root) {
    leftArrow = find<engine::Button>(detailFrame, LayoutNodeName::LeftArrowButton);
    rightArrow = find<engine::Button>(detailFrame, LayoutNodeName::RightArrowButton);
    for (engine::Button* arrow : {leftArrow, rightArrow}) {
        if (!arrow) {
            continue;
        }
        const int direction = arrow == leftArrow ? -1 : 1;
        arrow->addTouchEventListener([this, direction](engine::Widget*, engine::TouchEventType type) {
            if (type == engine::TouchEventType::Began) {
                playTap();
            } else if (type == engine::TouchEventType::Ended) {
                // The clamp stops at both ends without wrapping: from kind 1 the left arrow stays
                // on 1. Steps go one kind at a time and skip none, found or not. The index is
                // moved before setDetatil is called, the same order as for a touched creature.
                currentIndex = std::clamp(currentIndex + direction, 1, Common::enemyAllCount);
                setDetatil(true);
                stopAllDetailEnemyFlipAnimation();
            }
        });
    }
    retryButton = find<engine::Button>(root, LayoutNodeName::RetryButton);
    if (retryButton) {
        retryButton->addTouchEventListener([this](engine::Widget*, engine::TouchEventType type) {
            if (type == engine::TouchEventType::Began) {
                playTap();
            } else if (type == engine::TouchEventType::Ended) {
                // Discoveries are settled before the owner takes over. Unlike the back button,
                // this handler neither fades nor removes the layer, so that is left to
                // retryCallback.
                removeNewDiscover();
                if (retryCallback) {
                    retryCallback();
                }
            }
        });
    }
    backButton = find<engine::Button>(root, LayoutNodeName::BackButton);
    if (backButton) {
        backButton->setPressZoomEnabled(true);
        backButton->addTouchEventListener([this](engine::Widget*, engine::TouchEventType type) {
            if (type == engine::TouchEventType::Began) {
                playTap();
            } else if (type == engine::TouchEventType::Ended) {
                // Blocks further taps during the closing fade, so backCallback cannot run twice.
                // It is not removed separately, as it goes away with the layer.
                addChild(Common::MakeTransparentLayer(), 100);
                removeNewDiscover();
                if (backCallback) {
                    backCallback();
                }
                // The owner has already been told when the fade starts, so for half a second the
                // book is still visible over whatever the callback brought up.
                runAction(
                    engine::Sequence::create({engine::FadeOut::create(0.5), engine::RemoveSelf::create()}));
            }
        });
    }
    twitterButton = find<engine::Button>(root, LayoutNodeName::Twitter);
    if (twitterButton) {
        twitterButton->addTouchEventListener([](engine::Widget*, engine::TouchEventType type) {
            if (type == engine::TouchEventType::Began) {
                playTap();
            } else if (type == engine::TouchEventType::Ended) {
                NativeCodeLauncher* native = NativeCodeLauncher::getInstance();
                native->sendEventTracking("ボタンタップ", "Twitter", 1.0, kScreenName);
                native->sendTwitter();
            }
        });
    }
}

// Gives the creatures something to bounce off: one body around the box and a round one at each of
// the two buttons, so that they do not wander across them.
void PictureLayer::createWalls() {
    engine::Ref<engine::Node> frame = engine::Node::create();
    frame->setPhysicsBody(PhysicsObject::createLibraryFrameWallBody());
    backImage->addChild(frame);
    for (engine::Button* button : {backButton, twitterButton}) {
        if (!button) {
            continue;
        }
        const engine::Size size = button->getContentSize();
        engine::Ref<engine::Node> wall = engine::Node::create();
        wall->setContentSize(size);
        // Moves from the button's centre to its lower left corner. A button 80 x 80 at (100, 60)
        // gets a wall node at (60, 20) with a radius of 40; the radius comes from the width alone.
        wall->setPosition(button->getPosition() - engine::Vec2(size.width / 2, size.height / 2));
        wall->setPhysicsBody(PhysicsObject::createLibraryCircleWallBody(size.width * 0.5f));
        backImage->addChild(wall);
    }
}

// Adds one creature for each kind that has been found. A kind without a picture yields no creature
// and is skipped, so the box may hold fewer creatures than there are found kinds.
void PictureLayer::deployEnemy() {
    engine::Random& random = engine::Random::shared();
    for (int kind = 1; kind <= Common::enemyAllCount; ++kind) {
        auto it = details.find(kind);
        if (it == details.end() || it->second.discoveryStatus == Enums::Undiscovered) {
            continue;
        }
        engine::Ref<LibraryEnemy> creature = LibraryEnemy::create(kind);
        if (!creature) {
            continue;
        }
        const int x = random.uniformInt(50, 590);
        const int y = random.uniformInt(0, 450);
        // The height is drawn from 0 to 450 and raised by 300, so creatures start between 300 and
        // 750 in the box's space.
        creature->setPosition(static_cast<float>(x), static_cast<float>(y + 300));
        backImage->addChild(creature);
        // The badge is made on the first call, so creatures that are not new never get one here.
        if (it->second.discoveryStatus == Enums::NewDiscovery) {
            creature->setNewBudge(true);
        }
    }
}

bool PictureLayer::onTouchBegan(engine::Touch* touch) {
    touching = true;
    // Stops the delayed release of an earlier touch. Without this, a second touch within 0.2
    // seconds would have touching cleared while the finger is still down.
    stopActionByTag(kTouchReleaseTag);
    const engine::Vec2 location = touch->getLocation();
    if (!detailShown) {
        // The creatures live in the box's space; the layer may not sit at the screen's origin.
        const engine::Vec2 inBox = backImage->convertToNodeSpace(location);
        // Hits are gathered first and handled after the loop, so that nothing done in handling
        // them can disturb the child list while it is being walked.
        std::vector<LibraryEnemy*> hit;
        for (const engine::Ref<engine::Node>& child : backImage->getChildren()) {
            auto* creature = dynamic_cast<LibraryEnemy*>(child.get());
            if (creature && child->getName() == Common::libraryEnemyName && creature->isTouchPoint(inBox)) {
                hit.push_back(creature);
            }
        }
        // Where creatures overlap, each one hit is handled in turn, and currentIndex ends on the
        // last of them in child order.
        for (LibraryEnemy* creature : hit) {
            SoundManager::getInstance()->PlaySE(SoundManager::pictureEnemyTouchSE, SEType::Normal, true);
            currentIndex = creature->getKindNumber();
            setDetatil(true);
            creature->setNewBudge(false);
        }
    } else if (detailFrame) {
        // The frame's position is given in its parent's space, so the touch is converted to that
        // space and not to the frame's own. A frame of 500 x 600 at (320, 500) covers (70, 200) to
        // (570, 800); a touch inside does nothing here, one outside closes the panel. Being the
        // other branch, the closing touch cannot also open a creature beneath it.
        const engine::Vec2 p = detailFrame->getParent()->convertToNodeSpace(location);
        const engine::Size size = detailFrame->getContentSize();
        const engine::Vec2 centre = detailFrame->getPosition();
        const engine::Rect frame(centre.x - size.width / 2, centre.y - size.height / 2, size.width,
                                 size.height);
        if (!frame.containsPoint(p)) {
            if (newImage) {
                newImage->setVisible(false);
            }
            setDetatil(false);
        }
    }
    // Claims the touch in every case, since the moved and ended handlers that maintain touching
    // are called only for claimed touches.
    return true;
}

// Keeps touching set for another 0.2 seconds after the finger lifts. The tag lets the next
// onTouchBegan cancel the delay.
void PictureLayer::onTouchEnded() {
    engine::Ref<engine::Sequence> release = engine::Sequence::create(
        {engine::DelayTime::create(0.2), engine::CallFunc::create([this] { touching = false; })});
    release->setTag(kTouchReleaseTag);
    runAction(release);
}

// Goes by the status held in details now: kinds marked Discovered are reported to the game
// manager, while those still at NewDiscovery are left alone and remain new.
void PictureLayer::removeNewDiscover() {
    GameManager* gm = GameManager::getInstance();
    for (int kind = 1; kind <= Common::enemyAllCount; ++kind) {
        auto it = details.find(kind);
        if (it != details.end() && it->second.discoveryStatus == Enums::Discovered) {
            gm->removeNewDiscovery(kind);
        }
    }
}

int PictureLayer::getDiscoveryStatus(int kind) const {
    // Uses find because indexing the table would insert a missing kind; an unknown kind gives 0
    // instead.
    auto it = details.find(kind);
    return it == details.end() ? 0 : it->second.discoveryStatus;
}
