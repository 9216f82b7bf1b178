#pragma once

#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneController.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

/// A running scene with a physics world without gravity, stepped in fixed 1/60 s frames.
class PhysicsFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;
    /// The game's solid material without friction, so crossing paths stay straight.
    static constexpr engine::PhysicsMaterial kSlippery{1.0f, 0.5f, 0.0f};

    void SetUp() override {
        controller().reset();
        scene = engine::createSceneWithPhysics();
        world = engine::getPhysicsWorld(scene.get());
        world->setGravity({0, 0});
        controller().runWithScene(scene);
    }
    void TearDown() override {
        world = nullptr;
        scene.reset();
        controller().reset();
    }

    static engine::SceneController& controller() { return engine::SceneController::shared(); }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            controller().stepFrame(kFrame);
        }
    }

    /// A named node at a position carrying a dynamic circle, added to parent (the scene by default).
    engine::Ref<engine::Node> addBall(const std::string& name, engine::Vec2 position, float radius,
                                      engine::Node* parent = nullptr,
                                      engine::PhysicsMaterial material = kSlippery) {
        engine::Ref<engine::Node> node = engine::Node::create();
        node->setName(name);
        node->setPosition(position);
        node->setPhysicsBody(engine::PhysicsBody::createCircle(radius, material));
        (parent ? parent : scene.get())->addChild(node);
        return node;
    }

    static engine::PhysicsBody* body(engine::Node* node) { return engine::getPhysicsBody(node); }

    static void setMasks(engine::Node* node, std::uint32_t category, std::uint32_t collision,
                         std::uint32_t test) {
        body(node)->setCategoryBitmask(category);
        body(node)->setCollisionBitmask(collision);
        body(node)->setContactTestBitmask(test);
    }

    /// A contact listener on a node of the scene; every contact it hears is noted as "A+B" by node name.
    engine::Ref<engine::EventListenerPhysicsContact> listen(
        engine::Node* on, std::vector<std::string>& heard,
        std::function<bool(engine::PhysicsContact&)> then = [](engine::PhysicsContact&) { return true; }) {
        auto listener = engine::EventListenerPhysicsContact::create();
        listener->onContactBegin = [&heard, then](engine::PhysicsContact& contact) {
            heard.push_back(nameOf(contact.getNodeA()) + "+" + nameOf(contact.getNodeB()));
            return then(contact);
        };
        controller().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, on);
        return listener;
    }

    static std::string nameOf(engine::Node* node) { return node ? node->getName() : "<none>"; }

    engine::Ref<engine::Scene> scene;
    engine::PhysicsWorld* world = nullptr;
};
