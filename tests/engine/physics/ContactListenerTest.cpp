#include "PhysicsFixture.h"

using engine::Node;
using engine::PhysicsContact;
using engine::Ref;

class ContactListenerTest : public PhysicsFixture {
protected:
    // Two balls heading at each other along y = 300, meeting after about 8 frames.
    void launch(Node* a, Node* b) {
        a->setPosition(100, 300);
        b->setPosition(200, 300);
        body(a)->setVelocity({300, 0});
        body(b)->setVelocity({-300, 0});
    }
};

TEST_F(ContactListenerTest, a_rejected_contact_has_no_response_for_as_long_as_it_lasts) {
    auto a = addBall("a", {}, 20);
    auto b = addBall("b", {}, 20);
    setMasks(a, 1, 1, 1);
    setMasks(b, 1, 1, 1);
    std::vector<std::string> heard;
    // Rejects only when first asked: the contact stays rejected while the balls overlap.
    listen(scene, heard, [&heard](PhysicsContact&) { return heard.size() > 1; });
    launch(a, b);

    step(30);
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_GT(a->getPositionX(), b->getPositionX()) << "they passed through each other";

    // A new meeting is a new contact, asked again and accepted this time.
    launch(a, b);
    step(30);
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_LT(a->getPositionX(), b->getPositionX()) << "they bounced";
}

TEST_F(ContactListenerTest, a_body_disabled_by_a_listener_reports_nothing_more_and_stops_colliding) {
    auto nose = addBall("nose", {}, 20);
    auto enemy = addBall("enemy", {}, 20);
    setMasks(nose, 8, 2, 2);
    setMasks(enemy, 2, 14, 14);
    auto below = Node::create();
    auto above = Node::create();
    scene->addChild(below);
    scene->addChild(above); // drawn later, asked first
    std::vector<std::string> first, second;
    bool eating = true;
    listen(above, first, [&eating](PhysicsContact& contact) {
        for (engine::PhysicsBody* b : {contact.getBodyA(), contact.getBodyB()}) {
            if (eating && b->getCategoryBitmask() == 2) {
                b->setEnabled(false); // what the game does when a nose eats an enemy
            }
        }
        return true;
    });
    listen(below, second);
    launch(nose, enemy);

    step(30);
    EXPECT_EQ(first.size(), 1u);
    EXPECT_TRUE(second.empty());
    EXPECT_GT(nose->getPositionX(), enemy->getPositionX()) << "the nose went on through the disabled enemy";
    float heldAt = enemy->getPositionX();
    step(10);
    EXPECT_EQ(enemy->getPositionX(), heldAt) << "a disabled body does not move its node";

    // Enabled again where its node is now, it collides and reports once more.
    eating = false;
    enemy->setPosition(200, 300);
    body(enemy)->setEnabled(true);
    nose->setPosition(100, 300);
    body(nose)->setVelocity({300, 0});
    body(enemy)->setVelocity({0, 0});
    step(30);
    EXPECT_EQ(first.size(), 2u);
    EXPECT_LT(nose->getPositionX(), enemy->getPositionX());
}

TEST_F(ContactListenerTest,
       a_node_removed_by_a_listener_takes_its_body_out_and_its_other_contacts_go_unheard) {
    // b overlaps a and c from the first step: both contacts begin in the same step.
    auto a = addBall("a", {170, 300}, 20);
    auto b = addBall("b", {200, 300}, 20);
    auto c = addBall("c", {230, 300}, 20);
    for (Node* n : {a.get(), b.get(), c.get()}) {
        setMasks(n, 1, 1, 1);
    }
    std::vector<std::string> heard;
    listen(scene, heard, [&](PhysicsContact& contact) {
        for (Node* n : {contact.getNodeA(), contact.getNodeB()}) {
            if (n && n->getName() == "b") {
                n->removeFromParent();
            }
        }
        return true;
    });
    b.reset(); // the scene holds the only reference: removal frees the node during the step

    step();
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(world->getBodyCount(), 2u);
    EXPECT_EQ(scene->getChildByName("b"), nullptr);
    step(30);
    EXPECT_EQ(heard.size(), 1u) << "a and c never touch";
}

TEST_F(ContactListenerTest, a_node_added_by_a_listener_joins_the_world_after_the_step) {
    auto a = addBall("a", {180, 300}, 20);
    auto b = addBall("b", {200, 300}, 20);
    setMasks(a, 1, 1, 1);
    setMasks(b, 1, 1, 1);
    std::vector<std::string> heard;
    Ref<Node> added;
    listen(scene, heard, [&](PhysicsContact&) {
        if (!added) {
            added = addBall("added", {400, 300}, 20);
            EXPECT_EQ(world->getBodyCount(), 2u) << "not during the step";
        }
        return true;
    });

    step();
    ASSERT_TRUE(added);
    EXPECT_EQ(world->getBodyCount(), 3u);
    EXPECT_EQ(body(added)->getWorld(), world);
}

TEST_F(ContactListenerTest, listeners_are_asked_in_scene_graph_order_and_removed_like_any_listener) {
    // Reporting without colliding, so the balls stay where they are put.
    auto a = addBall("a", {180, 300}, 20);
    auto b = addBall("b", {200, 300}, 20);
    setMasks(a, 1, 0, 1);
    setMasks(b, 1, 0, 1);
    auto below = Node::create();
    auto above = Node::create();
    scene->addChild(below, 1);
    scene->addChild(above, 2);
    std::vector<std::string> order;
    auto note = [&order](const char* who) {
        return [&order, who](PhysicsContact&) {
            order.push_back(who);
            return true;
        };
    };
    std::vector<std::string> ignored;
    listen(below, ignored, note("below"));
    listen(above, ignored, note("above"));
    auto fixed = engine::EventListenerPhysicsContact::create();
    fixed->onContactBegin = note("fixed");
    controller().getEventDispatcher().addEventListenerWithFixedPriority(fixed, 1);

    step();
    EXPECT_EQ(order, (std::vector<std::string>{"above", "below", "fixed"}));

    // The node's clean-up takes its listener; removing all takes the rest.
    above->removeFromParent();
    a->setPosition(100, 300);
    step(2);
    a->setPosition(180, 300);
    order.clear();
    step(2);
    EXPECT_EQ(order, (std::vector<std::string>{"below", "fixed"}));

    controller().getEventDispatcher().removeAllEventListeners();
    a->setPosition(100, 300);
    step(2);
    a->setPosition(180, 300);
    order.clear();
    step(2);
    EXPECT_TRUE(order.empty());
}

TEST_F(ContactListenerTest, a_static_body_moved_or_enabled_over_a_resting_body_still_meets_it) {
    struct Case {
        const char* name;
        std::function<void(Node* nose)> arrive;
    };
    const std::vector<Case> cases = {
        {"moved onto it", [](Node* nose) { nose->setPosition(210, 300); }},
        {"enabled over it",
         [](Node* nose) {
             body(nose)->setEnabled(false);
             nose->setPosition(210, 300);
             body(nose)->setEnabled(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        auto enemy = addBall("enemy", {200, 300}, 20);
        auto nose = addBall("nose", {400, 300}, 20);
        body(nose)->setDynamic(false);
        setMasks(enemy, 2, 14, 14);
        setMasks(nose, 8, 2, 2);
        std::vector<std::string> heard;
        listen(scene, heard);
        step(120); // long enough for the resting enemy to fall asleep in the simulation

        c.arrive(nose);
        step(2);

        EXPECT_EQ(heard.size(), 1u);
        TearDown();
    }
}

TEST_F(ContactListenerTest, a_body_that_only_grows_meets_the_resting_body_it_grows_into) {
    for (bool growerIsStatic : {false, true}) {
        SCOPED_TRACE(growerIsStatic ? "static grower" : "dynamic grower");
        SetUp();
        auto resting = addBall("resting", {260, 300}, 20);
        auto grower = addBall("grower", {200, 300}, 20);
        body(grower)->setDynamic(!growerIsStatic);
        setMasks(resting, 2, 14, 14);
        setMasks(grower, 8, 2, 2);
        std::vector<std::string> heard;
        listen(scene, heard);
        step(120); // the resting body falls asleep in the simulation

        grower->setScale(3); // a radius of 60 reaches 20 points into the other
        step(2);
        EXPECT_EQ(heard.size(), 1u);
        step(30);
        EXPECT_GT(resting->getPosition().x, 266) << "pushed away by the grown body";
        TearDown();
    }
}
