#pragma once

#include "TestJavaVm.h"
#include "engine/java/JniBridge.h"
#include "game/GameFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace native_testing {

/// The game on a fresh store with a real JNI bridge installed as the game's Java bridge. Every test
/// starts with empty Java logs and must leave no exception pending and no -Xcheck:jni complaint.
class NativeBridgeFixture : public game_testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_NE(testJavaVm(), nullptr);
        engine::installJavaBridge(std::make_unique<engine::JniBridge>(testJavaVm()));
        takeCalls();
        takeCodePoints();
        takeJavaVmOutput();
    }
    void TearDown() override {
        EXPECT_FALSE(java.environment()->ExceptionCheck());
        std::string vmOutput = takeJavaVmOutput();
        EXPECT_EQ(vmOutput.find("WARNING"), std::string::npos) << vmOutput;
        engine::installJavaBridge(nullptr);
        GameFixture::TearDown();
    }

    /// The calls the stand-in host classes received since the last take, one per line.
    std::string takeCalls() {
        return java.callStatic({"co/jp/malvorin/CallLog", "take", "()Ljava/lang/String;"}, {})
            .stringOr("<no log>");
    }
    /// The code points (hex) of the texts Java noted on arrival, one text per line.
    std::string takeCodePoints() {
        return java.callStatic({"co/jp/malvorin/CallLog", "takeCodePoints", "()Ljava/lang/String;"}, {})
            .stringOr("<no log>");
    }

    /// The test's own way into the VM, for the logs and native methods, beside the game's bridge.
    engine::JniBridge java{testJavaVm()};
};

} // namespace native_testing
