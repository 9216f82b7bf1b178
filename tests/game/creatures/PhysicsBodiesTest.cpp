/*
 * Checks the physics bodies from PhysicsObject and the rule that decides what a contact between
 * two of them does. everyBody() builds one body from each factory beside its expected masks and
 * motion, and the tests compare these singly, pair by pair and in motion. The ContactRule tests
 * build contacts by hand and step no frames, so the result depends on the rule alone and not on
 * whether the bodies overlap.
 */
#include "CreatureFixture.h"
#include "creatures/ContactRule.h"
#include "creatures/PhysicsObject.h"
#include "engine/physics/PhysicsContact.h"

#include <cmath>
#include <vector>

namespace {

using creatures_testing::CreatureFixture;
using engine::PhysicsBody;
using engine::Ref;

// One factory's body with the values expected of it. Categories are single bits, 2 for both
// enemies, 4 for both walls and 8 for the nose, and the masks are sums of them: 14 admits all
// three, 6 leaves out the nose.
struct Made {
    const char* name;
    Ref<PhysicsBody> body;
    std::uint32_t category, collision, contactTest;
    bool dynamic, rotates;
};

// Each call makes new bodies, so a test may attach or move them without affecting another test.
std::vector<Made> everyBody() {
    return {
        {"enemy", PhysicsObject::createEnemyBody(), 2, 14, 14, true, true},
        {"library enemy", PhysicsObject::createLibraryEnemyBody(), 2, 6, 6, true, true},
        {"frame wall", PhysicsObject::createLibraryFrameWallBody(), 4, 2, 2, false, false},
        {"circle wall", PhysicsObject::createLibraryCircleWallBody(60), 4, 2, 2, false, false},
        {"nose", PhysicsObject::createPlayerNoseBody(22.5f), 8, 2, 2, false, false},
    };
}

using PhysicsBodies = CreatureFixture;

TEST_F(PhysicsBodies, eachFactoryGivesItsCategoryMasksAndMotion) {
    for (const Made& m : everyBody()) {
        SCOPED_TRACE(m.name);
        ASSERT_TRUE(m.body);
        EXPECT_EQ(m.body->getCategoryBitmask(), m.category);
        EXPECT_EQ(m.body->getCollisionBitmask(), m.collision);
        EXPECT_EQ(m.body->getContactTestBitmask(), m.contactTest);
        EXPECT_EQ(m.body->isDynamic(), m.dynamic);
        EXPECT_EQ(m.body->isRotationEnabled(), m.rotates);
    }
}

TEST_F(PhysicsBodies, whoCollidesAndWhoIsReported) {
    // Rows and columns in everyBody() order: enemy, library enemy, frame wall, circle wall, nose. The
    // two kinds of enemy share a category: field enemies left in the world meet the book's creatures.
    const std::vector<Made> bodies = everyBody();
    // Symmetric, because a pair collides only if each mask admits the other's category. The nose's
    // mask 2 admits a library enemy, but that enemy's mask 6 lacks the 8, so the pair stays apart.
    const bool collides[5][5] = {
        {true, true, true, true, true},     {true, true, true, true, false},
        {true, true, false, false, false},  {true, true, false, false, false},
        {true, false, false, false, false},
    };
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        for (std::size_t j = 0; j < bodies.size(); ++j) {
            SCOPED_TRACE(std::string(bodies[i].name) + " with " + bodies[j].name);
            EXPECT_EQ(bodies[i].body->collidesWith(*bodies[j].body), collides[i][j]);
            // Every pair that collides is also reported, and no other.
            EXPECT_EQ(bodies[i].body->reportsContactWith(*bodies[j].body), collides[i][j]);
        }
    }
}

/// A pair of bodies in a contact, each on a node, for the rule alone.
using ContactRuleCases = CreatureFixture;

// Two enemies are accepted although nobody eats, so acceptance and eating are checked separately.
// Outside play the contact is refused and the enemy stays uneaten.
TEST_F(ContactRuleCases, aNoseEatsTheEnemyItTouchesInEitherOrderAndNothingElseEats) {
    struct Case {
        const char* name;
        bool playing;
        bool noseFirst;
        bool secondIsNose; // false: the other body is another enemy
        bool accepted;
        int eats;
    };
    for (const Case& c : {Case{"nose after enemy", true, false, true, true, 1},
                          Case{"nose before enemy", true, true, true, true, 1},
                          Case{"two enemies", true, false, false, true, 0},
                          Case{"not playing", false, false, true, false, 0}}) {
        SCOPED_TRACE(c.name);
        gm().playing = c.playing;
        Ref<Enemy> enemy = addEnemy(row(4));
        Ref<Enemy> other = addEnemy(row(4));
        int eats = 0;
        // Both enemies feed one counter, so eating the wrong one would show as well.
        enemy->setEatenCallback([&](Enemy*) { ++eats; });
        other->setEatenCallback([&](Enemy*) { ++eats; });
        // A plain node carries the nose body, so the rule has to recognise the nose without
        // relying on the PlayerNose class.
        Ref<engine::Node> noseNode = engine::Node::create();
        noseNode->setPhysicsBody(PhysicsObject::createPlayerNoseBody(20));
        field->addChild(noseNode);
        PhysicsBody* second = c.secondIsNose ? body(noseNode) : body(other);
        engine::PhysicsContact contact = c.noseFirst ? engine::PhysicsContact(second, body(enemy))
                                                     : engine::PhysicsContact(body(enemy), second);
        EXPECT_EQ(ContactRule::onContactBegin(contact), c.accepted);
        // Checked without a step in between: the callback has to run inside onContactBegin().
        EXPECT_EQ(eats, c.eats);
        enemy->removeFromParent();
        other->removeFromParent();
        noseNode->removeFromParent();
    }
}

TEST_F(ContactRuleCases, aBodyWithoutANodeIsRejected) {
    Ref<Enemy> enemy = addEnemy(row(4));
    // This body was never set on a node, so the rule has no owner to work with; it must refuse and
    // leave the enemy roaming.
    Ref<PhysicsBody> loose = PhysicsObject::createPlayerNoseBody(20);
    engine::PhysicsContact contact(body(enemy), loose.get());
    EXPECT_FALSE(ContactRule::onContactBegin(contact));
    EXPECT_EQ(enemy->getAbsorbState(), Enemy::Roaming);
}

} // namespace

TEST_F(PhysicsBodies, aShovedCreatureComesToRestInsteadOfDriftingOn) {
    // Field enemies and the book's creatures move by position; a collision's shove must die out.
    for (const Made& m : everyBody()) {
        // Walls and nose are not dynamic, so a shove does not apply to them.
        if (!m.dynamic) {
            continue;
        }
        SCOPED_TRACE(m.name);
        engine::Ref<engine::Node> creature = engine::Node::create();
        creature->setPosition(320, 450);
        creature->setPhysicsBody(m.body);
        field->addChild(creature);
        m.body->setVelocity({300, 0});
        m.body->setAngularVelocity(360);
        // Two seconds. Falling from 300 to below 3 means losing about 4 percent of the speed each
        // frame, so a body with little or no damping fails.
        step(120);
        const engine::Vec2 v = m.body->getVelocity();
        EXPECT_LT(std::hypot(v.x, v.y), 3.0f);
        EXPECT_LT(std::abs(m.body->getAngularVelocity()), 4.0f);
        creature->removeFromParent();
    }
}
