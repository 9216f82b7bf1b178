#pragma once

#include "CreatureStandInPictures.h"
#include "creatures/Enemy.h"
#include "creatures/EnemyByMovePattern.h"
#include "creatures/Player.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "game/GameFixture.h"

namespace creatures_testing {

/// A running scene with a weightless physics world and stand-in pictures of the real sizes.
class CreatureFixture : public game_testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        scene = engine::createSceneWithPhysics();
        world = engine::getPhysicsWorld(scene.get());
        world->setGravity({0, 0});
        controller().reset();
        controller().runWithScene(scene);

        texture = addCreatureStandInPictures();
        ASSERT_TRUE(texture);

        field = engine::Node::create();
        scene->addChild(field);
        gm().playing = true;
    }

    void TearDown() override {
        // The world pointer owns nothing; it was read from the scene, so it is cleared before the
        // base class tears down.
        field = nullptr;
        world = nullptr;
        engine::SpriteFrameCache::shared().removeSpriteFrames();
        engine::TextureCache::shared().removeAllTextures();
        GameFixture::TearDown();
    }

    /// A pattern row of one kind and exact size.
    static Structs::EnemyPackage row(int movePattern, float size = 0.5f, int stage = 1, float speed = 100,
                                     float chaseDistance = 300) {
        Structs::EnemyPackage r;
        r.stage_number = stage;
        r.move_pattern = movePattern;
        r.design_pattern = 3;
        r.enemy_Appear = 1;
        // Equal bounds leave no spread: 0.5 gives a scaling of 0.5 at stage 1 and of 2 at stage 3.
        r.enemy_size_min = size;
        r.enemy_size_max = size;
        r.speed = speed;
        r.chase_distance = chaseDistance;
        return r;
    }

    /// An enemy of the row, in the field.
    engine::Ref<Enemy> addEnemy(const Structs::EnemyPackage& r) {
        engine::Ref<Enemy> enemy = createEnemyByMovePattern(r);
        EXPECT_TRUE(enemy);
        // EXPECT_TRUE records a failure but carries on, so a null enemy has to be kept away from
        // addChild.
        if (enemy) {
            field->addChild(enemy, 2);
        }
        return enemy;
    }

    /// The player in the field, sized as a game start sizes it.
    engine::Ref<Player> addPlayer(engine::Vec2 position = Common::playerInitialPosition) {
        engine::Ref<Player> player = Player::create();
        EXPECT_TRUE(player);
        if (player) {
            player->setPosition(position);
            field->addChild(player, 5);
        }
        return player;
    }

    /// Places the player as the game manager sees it.
    static void publishPlayer(engine::Vec2 position, float radius) {
        // playerWorldPosition is not written here; the spawn distance test sets it on its own.
        gm().playerPosition = position;
        gm().playerRadius = radius;
        // Derived from the radius so that the two agree; a radius of 0 gives a scale of 0.
        gm().playerScale = radius / Common::PlayerBaseRadius;
    }

    static engine::PhysicsBody* body(engine::Node* node) { return engine::getPhysicsBody(node); }

    engine::PhysicsWorld* world = nullptr;
    engine::Ref<engine::Node> field;
    engine::Ref<engine::Texture> texture;
};

} // namespace creatures_testing
