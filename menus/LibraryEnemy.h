#pragma once

#include "engine/base/Ref.h"
#include "engine/render/Sprite.h"

/// A found enemy kind living in the picture book's box: it breathes, wanders in short random moves,
/// bounces off the walls and the others through its body, may wear a badge marking it as new, and says
/// whether a touch (in the box's space) hits it. Named Common::libraryEnemyName.
class LibraryEnemy : public engine::Sprite {
public:
    static engine::Ref<LibraryEnemy> create(int kind) {
        return engine::createInitialized<LibraryEnemy>(kind);
    }

    /// 0.6 x the content size, centred on the position; it follows neither the breathing nor the turn.
    engine::Rect getRect() const;
    bool isTouchPoint(engine::Vec2 pointInBox) const;
    /// Makes the badge on first use, then shows or hides it.
    void setNewBudge(bool show);
    /// Starts the next wander move once the last one and its rest are over.
    void update(float dtSeconds) override;

    int getKindNumber() const { return kindNumber; }
    /// Null until setNewBudge first runs.
    engine::Sprite* getNewBadge() const { return newBadge; }
    bool isReadyToMove() const { return readyToMove; }

protected:
    LibraryEnemy() = default;
    using engine::Sprite::init;
    /// False when the sheets hold no picture of the kind.
    bool init(int kind);

private:
    bool readyToMove = true;
    /// Owned by this creature, as its child.
    engine::Sprite* newBadge = nullptr;
    int kindNumber = 0;
};
