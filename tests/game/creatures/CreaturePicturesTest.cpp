/*
 * Renders posed creatures without a window and checks single pixels to see that something was
 * drawn where each one stands. SetUp loads the sheets, the nose animation and a small enemy table,
 * then creates the driver before the scene that it will draw. Each test places its creatures,
 * steps the driver to the moment of interest, saves a picture if asked, and samples points against
 * the plain background colour. The pixel checks show only that something is there, not that it
 * looks right.
 */
#include "creatures/EnemyByMovePattern.h"
#include "creatures/Player.h"
#include "engine/anim/AnimationRegistry.h"
#include "engine/io/FileUtils.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/HeadlessDriver.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/SceneController.h"
#include "game/GameFixture.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using engine::Ref;

// This colour stands for "nothing drawn", so a creature pixel of exactly this colour would be read
// as empty.
constexpr engine::Color4B kBackground{40, 40, 60, 255};

/// The creatures drawn by the software renderer from the generated art. With CREATURES_SHOT_DIR set,
/// each picture is also written there as a PNG to look at.
class CreaturePictures : public game_testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::FileUtils& files = engine::FileUtils::shared();
        files.setAssetRoot(CREATURES_TEST_ASSET_ROOT);
        files.setSearchPaths({"image/game", "image/game/other", "image/game/player", "res"});
        // The sheet name is streamed into the assertion because a failure inside the loop would
        // not tell which of the three did not load.
        for (const char* sheet : {"Enemy_1.plist", "Enemy_2.plist", "Player_1.plist"}) {
            ASSERT_TRUE(engine::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet)) << sheet;
        }
        ASSERT_TRUE(engine::AnimationRegistry::shared().addFile("effect_nose.ssbp").ok());
        // The rows cover the four kinds posed below: 1, 5, 17 and 30. Kind 17 is the one with
        // animation type 2.
        writeFile("enemyDetail.csv", "designNumber,animationCount,animationType,name,description\n"
                                     "1,2,1,a,x\n5,2,1,b,y\n17,2,2,c,z\n30,2,1,d,w\n");
        gm().loadEnemyDetailCSV();

        controller().reset();
        driver = engine::HeadlessDriver::create(640, 1136);
        ASSERT_TRUE(driver);
        scene = engine::createSceneWithPhysics();
        engine::getPhysicsWorld(scene.get())->setGravity({0, 0});
        scene->addChild(engine::LayerColor::create(kBackground));
        field = engine::Node::create();
        scene->addChild(field);
        controller().runWithScene(scene);
        gm().setEnemyMovableRect();
        gm().playing = true;
    }
    void TearDown() override {
        field = nullptr;
        // The driver is null when an assertion in SetUp failed before it was created, and TearDown
        // runs even then.
        if (driver) {
            driver->end();
        }
        driver.reset();
        engine::SpriteFrameCache::shared().removeSpriteFrames();
        engine::AnimationRegistry::shared().clear();
        GameFixture::TearDown();
    }

    bool drawnAt(engine::Vec2 designPoint) const {
        // Design y is up from the bottom; the surface's rows go down from the top.
        const SDL_Color c = driver->getRenderer().getPixel(static_cast<int>(designPoint.x),
                                                           1136 - 1 - static_cast<int>(designPoint.y));
        // A difference of one step in a single channel is enough; alpha is not compared.
        return c.r != kBackground.r || c.g != kBackground.g || c.b != kBackground.b;
    }
    void keep(const std::string& name) const {
        // With the variable unset this does nothing; with it set, a picture that cannot be saved
        // fails the test.
        if (const char* dir = std::getenv("CREATURES_SHOT_DIR")) {
            EXPECT_TRUE(driver->saveScreenshot(std::string(dir) + "/" + name + ".png"));
        }
    }
    Ref<Enemy> placedEnemy(int kind, int pattern, float size, engine::Vec2 at, float rotation) {
        Structs::EnemyPackage row;
        row.stage_number = 1;
        row.move_pattern = pattern;
        row.design_pattern = kind;
        row.enemy_size_min = row.enemy_size_max = size;
        row.speed = 100;
        Ref<Enemy> enemy = createEnemyByMovePattern(row);
        EXPECT_TRUE(enemy);
        field->addChild(enemy, 2);
        enemy->stopAllActionsByTag(Enemy::MoveActionTag);
        enemy->unscheduleUpdate(); // posed, not roaming
        enemy->setPosition(at);
        enemy->setRotation(rotation);
        // New enemies fade in, so full opacity is set directly instead of being stepped to.
        enemy->setOpacity(255);
        return enemy;
    }

    std::unique_ptr<engine::HeadlessDriver> driver;
    Ref<engine::Node> field;
};

TEST_F(CreaturePictures, thePlayerWithNosesOutAmongEnemiesOfEachPattern) {
    setLevels(45, 1, 1, 45);
    Ref<Player> player = Player::create();
    ASSERT_TRUE(player);
    player->setPosition(320, 450);
    field->addChild(player, 5);
    player->setLevelScale(1.0f, 0);
    player->moveWithTouchPanel(1.2f);
    player->setNoseLevelScale(0, 0);
    // Each spot is more than 350 units from the player's centre, so a coloured pixel there speaks
    // for the enemy and not for the player's body.
    const engine::Vec2 enemies[] = {{120, 820}, {520, 820}, {110, 150}, {530, 160}};
    placedEnemy(1, 1, 0.6f, enemies[0], 0);
    placedEnemy(5, 2, 0.8f, enemies[1], 90);
    placedEnemy(17, 3, 0.5f, enemies[2], 200);
    placedEnemy(30, 4, 0.7f, enemies[3], 300);
    // At 60 steps a second, 14 steps are about 0.23 s, just past the moment the noses come out.
    driver->step(14); // the noses are out after 0.2 s and stay for 1 s
    keep("player-noses-out");
    EXPECT_TRUE(drawnAt(player->getPosition()));
    for (engine::Vec2 at : enemies) {
        EXPECT_TRUE(drawnAt(at)) << at.x << ", " << at.y;
    }
    for (engine::Node* holder : {player->getFirstNoseHolder(), player->getSecondNoseHolder()}) {
        // The holders' own positions are relative to their parents, while drawnAt needs scene
        // coordinates.
        const engine::Vec2 nose = holder->convertToWorldSpace({0, 0});
        EXPECT_TRUE(drawnAt(nose)) << nose.x << ", " << nose.y;
    }
    // Without this negative sample, a view filled with any other single colour would pass the
    // checks above.
    EXPECT_FALSE(drawnAt({320, 1100})); // nothing above the field
}

TEST_F(CreaturePictures, aBittenPlayerSweatsAndAnEatenEnemyFliesAsTheStomachIcon) {
    Ref<Player> player = Player::create();
    ASSERT_TRUE(player);
    player->setPosition(320, 450);
    field->addChild(player, 5);
    player->setScale(1.2f);
    player->startEnemyEatPlayer();
    Ref<Enemy> enemy = placedEnemy(5, 4, 0.5f, {320, 450}, 0);
    gm().playerPosition = {320, 450};
    // placedEnemy took the enemy off the update schedule, and the pull towards the player needs it
    // back before the driver steps.
    enemy->scheduleUpdate();
    enemy->eaten();
    // The enemy already sits on the player, so it sets out at once; eight steps then end well
    // within its flight of fifteen frames.
    driver->step(8);
    keep("player-bitten-enemy-flying");
    EXPECT_TRUE(player->getColdSweatSprite()->isVisible());
    EXPECT_EQ(enemy->getAbsorbState(), Enemy::FlyingToStomach);
    EXPECT_TRUE(drawnAt(enemy->getPosition()));
}

} // namespace
