#pragma once

#include "engine/base/Ref.h"
#include "engine/render/Sprite.h"

/// A kind's picture on the picture book's detail strip: its first frame, flipping only when asked.
class DetailEnemy : public engine::Sprite {
public:
    static engine::Ref<DetailEnemy> create(int kind) { return engine::createInitialized<DetailEnemy>(kind); }

    /// Tag of the flip animation; starting it again replaces the running one.
    static constexpr int BodyAnimationTag = 10;

    void setFlipAnimation(bool on);
    int getKindNumber() const { return kindNumber; }
    bool isFlipping() const { return getActionByTag(BodyAnimationTag) != nullptr; }

protected:
    DetailEnemy() = default;
    using engine::Sprite::init;
    /// False when the sheets hold no picture of the kind.
    bool init(int kind);

private:
    int kindNumber = 0;
};
