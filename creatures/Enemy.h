#pragma once

#include "core/Structs.h"
#include "engine/render/Sprite.h"

#include <functional>

namespace engine {
class Label;
}

/// A creature the player eats or is eaten by, made from one row of the pattern table. It appears away
/// from the player and fades in, roams by its movement pattern (a subclass), compares its size with
/// the player's every frame, and once eaten is pulled into the player and flies to the stomach icon,
/// to come back elsewhere unless a stage change has passed it by. Lengths are field-layer units; an
/// enemy of stage s lives in a world 2^(s − 1) times the size of stage 1.
class Enemy : public engine::Sprite {
public:
    /// The step actions of the movement patterns; a respawn stops them.
    static constexpr int MoveActionTag = 2;
    /// The actions that change the enemy's size while it roams: a hop's squash, the small light's shrink.
    static constexpr int SizeActionTag = 4;
    /// Units per frame at which an eaten enemy of stage 1 is pulled into the player.
    static constexpr double absorbSpeed = 10;
    /// Stomach-flight parameter gained per frame.
    static constexpr float absorbStep = 0.07f;

    enum AbsorbState : int { Roaming = 0, PulledIn = 1, FlyingToStomach = 2 };

    /// Each gets the enemy concerned; the game layer installs them.
    using Callback = std::function<void(Enemy* enemy)>;
    void setEatenCallback(Callback callback) { eatenCallback = std::move(callback); }
    void setEatsPlayerCallback(Callback callback) { eatsPlayerCallback = std::move(callback); }
    void setAbsorbedCallback(Callback callback) { absorbedCallback = std::move(callback); }

    /// Respawn at a new point with a fresh fade-in; subclasses extend it.
    virtual void setup();
    /// One movement step; none here.
    virtual void originalMove() {}

    void setFlipAnimation();
    double adjustScaling(double size) const;
    /// Sets and returns the score of an enemy of this size.
    double calculateScore(float size);
    void setEnemyPoint();
    /// True when the point lies within 150 units of the player on screen: too close to spawn.
    bool isKeptCertainDistance(engine::Vec2 screenPoint) const;
    void showEnemy();
    void updateMobableRect();
    void move();
    void update(float dtSeconds) override;
    void checkContactToPlayer();
    /// True while the enemy can bite the player at a touch: it roams, has faded in and is larger than
    /// the player (the test `checkContactToPlayer` makes). Reads the game, changes nothing.
    bool couldBitePlayer() const;
    /// True when it could bite and its edge is within one player radius of the player's.
    bool isClosingOnPlayer() const;
    /// The player has eaten this enemy. Acts only on a roaming enemy, so two noses, or a nose and
    /// the size test, in one frame book it once.
    void eaten();
    void startAbsorbedPlayer();
    void startAbsorbedStomach();
    void moveAbsorbedStomach();
    void resurrection();
    void checkSmallLight();
    /// The stage has advanced: an enemy of the stage just left stays at half score and will not come
    /// back once eaten; an older one fades out and goes.
    void enemyScaleDown();
    /// The game is over: the enemy stops and vanishes, and its body leaves the collisions, so it is
    /// no invisible obstacle for the creatures that share the world.
    void vanish();

    /// Units: 100 × scaling × 0.9.
    double getEnemyRadius() const;
    double getScaling() const { return row.scaling; }
    double getScore() const { return row.score; }
    /// The pattern row with this enemy's scaling and score.
    const Structs::EnemyPackage& getRow() const { return row; }
    int getAbsorbState() const { return absorbState; }
    bool isReadyToMove() const { return readyToMove; }
    bool willResurrect() const { return resurrect; }
    bool isShrunk() const { return shrunk; }
    const engine::Rect& getMovableRect() const { return movableRect; }
    float getAbsorbProgress() const { return absorbProgress; }
    engine::Vec2 getFlightEnd() const { return flightEnd; }

protected:
    Enemy() = default;
    ~Enemy() override = default;
    /// Subclasses call it first, then add their own set-up.
    bool init(const Structs::EnemyPackage& package);
    using engine::Sprite::init;

    /// 0.5^(stage − 1) with the game manager's stage.
    static float stageFactor();
    /// For the patterns, which keep their scaled speed and reach in the row.
    Structs::EnemyPackage& rowForPattern() { return row; }

    bool readyToMove = true;

private:
    /// Stops the running step and size change of the roaming enemy: they belong to the state it leaves.
    void stopRoamingActions();

    bool resurrect = true;
    bool shrunk = false;
    float absorbProgress = 0;
    int absorbState = Roaming;
    engine::Vec2 p0, p1, p2;
    engine::Vec2 flightEnd;
    engine::Vec2 flightStart;
    engine::Rect movableRect;
    engine::Label* debugLabel = nullptr; ///< a child, owned by the enemy
    Callback eatenCallback;
    Callback eatsPlayerCallback;
    Callback absorbedCallback;
    /// Carries the enemy's scaling and score in its last two fields.
    Structs::EnemyPackage row;
};
