#pragma once

#include "core/Enums.h"
#include "engine/render/Sprite.h"

namespace engine {
class Label;
}

/// The creature the user steers, in the field layer (lengths in stage-1 units). It walks with the
/// joystick, grows when it eats, shrinks and is briefly invincible when bitten, smiles after a combo,
/// and shoots out two noses for the nose attack. Every frame of a game it keeps itself inside the
/// play area and publishes its position, radius and scale to the game manager.
class Player : public engine::Sprite {
public:
    static constexpr int BodyAnimationTag = 10;
    static constexpr int NoseEffectTag = 11;
    static constexpr int NoseTag = 12;
    static constexpr int NosePulseTag = 13;
    static constexpr int NoseExtendTag = 14;
    /// The growth after a meal.
    static constexpr int GrowthTag = 15;
    /// Where the two nose holders sit in the player's own space, and their size.
    static constexpr engine::Vec2 firstNosePosition{55, 55};
    static constexpr engine::Vec2 secondNosePosition{85, 45};
    static constexpr engine::Size noseHolderSize{45, 41};

    static engine::Ref<Player> create() { return engine::createInitialized<Player>(); }

    /// Body rate from the body-size level against the stage offset n; stored in rateOfScale.
    float calcRateOfScale(float unused, int n);
    /// Raises the scale to at least x × the body rate at once; never lowers it.
    void setLevelScale(float x, int n);
    /// Keeps the whole body circle inside the game manager's movable rect.
    void move();
    void update(float dtSeconds) override;

    /// One joystick step towards `angle` (radians, counter-clockwise from +x), unclamped.
    void moveWithTouchPanel(float angle);
    void stop();

    void setBodyAnimation(Enums::PlayerAnimationType type);
    void startMoveAnimation();
    void startEatAnimation();
    void startEatenAnimation();
    void setColdSweatAnimation(bool on);

    /// Eat and grow with the eaten enemy's scaling.
    void startPlayerEatEnemy(float enemyScaling);
    /// Bitten: shrink and become invincible for a while.
    void startEnemyEatPlayer();
    void startLaugh();

    /// Nose rate from the special-attack level; stores the reach scale in noseScale.
    float calcNoseRateOfScale(float unused, int n);
    void setNoseLevelScale(float unused, int n);
    /// Shoots both noses out and back (1.4 s); their bodies eat whatever they touch meanwhile.
    void extendNose(float rate);
    void setNoseAnimation(engine::Node* holder, Enums::NoseAnimationType type);
    void checkNoseAnimation(Enums::NoseAnimationType type);

    Enums::PlayerAnimationType getBodyAnimationType() const { return bodyAnimationType; }
    Enums::NoseAnimationType getNoseAnimationType() const { return noseAnimationType; }
    float getRateOfScale() const { return rateOfScale; }
    float getNoseScale() const { return noseScale; }
    /// Owned by the player.
    engine::Node* getFirstNoseHolder() const { return firstNoseHolder; }
    engine::Node* getSecondNoseHolder() const { return secondNoseHolder; }
    engine::Sprite* getColdSweatSprite() const { return coldSweatSprite; }
    engine::Label* getStateLabel() const { return stateLabel; }
    engine::Label* getRadiusLabel() const { return radiusLabel; }

    /// The nose pulse that goes with a body state: fast unless the state is a resting one.
    static Enums::NoseAnimationType noseTypeFor(int bodyType);

protected:
    Player() = default;
    ~Player() override = default;
    bool init() override;

private:
    engine::Node* makeNoseHolder(engine::Vec2 position, float effectRotation);
    void finishNoseExtension(engine::Node* holder);
    void publishToGameManager();

    Enums::PlayerAnimationType bodyAnimationType = Enums::Initial;
    Enums::NoseAnimationType noseAnimationType = Enums::Calm;
    float rateOfScale = 1.0f;
    float noseScale = 1.0f;
    /// Where the running growth ends.
    float growthTarget = 0;
    // Children, owned by the player.
    engine::Node* secondNoseHolder = nullptr;
    engine::Node* firstNoseHolder = nullptr;
    engine::Label* stateLabel = nullptr;
    engine::Sprite* coldSweatSprite = nullptr;
    engine::Label* radiusLabel = nullptr;
};
