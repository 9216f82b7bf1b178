#pragma once

#include "engine/scene/Scene.h"
#include "engine/scene/SceneController.h"

#include <gtest/gtest.h>

namespace testing_support {

/// A clean scene controller with one running scene, stepped in fixed 1/60 s frames.
class EngineFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        controller().reset();
        scene = engine::Scene::create();
        controller().runWithScene(scene);
    }
    void TearDown() override {
        scene.reset();
        controller().reset();
    }

    static engine::SceneController& controller() { return engine::SceneController::shared(); }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            controller().stepFrame(kFrame);
        }
    }
    /// A node added to the running scene.
    engine::Ref<engine::Node> addNode(engine::Node* parent = nullptr) {
        engine::Ref<engine::Node> n = engine::Node::create();
        (parent ? parent : scene.get())->addChild(n);
        return n;
    }

    engine::Ref<engine::Scene> scene;
};

} // namespace testing_support
