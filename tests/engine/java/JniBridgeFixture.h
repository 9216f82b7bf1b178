#pragma once

#include "TestJavaVm.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/java/JniBridge.h"

#include <gtest/gtest.h>

/// A bridge on the shared VM. Every test starts with an empty call log and must leave no exception
/// pending and no -Xcheck:jni complaint behind.
class JniBridgeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(testJavaVm(), nullptr);
        engine::MainThreadQueue::shared().clear();
        takeCalls();
        takeJavaVmOutput();
    }

    void TearDown() override {
        EXPECT_FALSE(bridge_.environment()->ExceptionCheck());
        std::string vmOutput = takeJavaVmOutput();
        EXPECT_EQ(vmOutput.find("WARNING"), std::string::npos) << vmOutput;
        engine::MainThreadQueue::shared().clear();
    }

    /// The calls the stand-in host classes received since the last take, one per line.
    std::string takeCalls() {
        return bridge_.callStatic({"co/jp/malvorin/CallLog", "take", "()Ljava/lang/String;"}, {})
            .stringOr("<no log>");
    }

    engine::JavaResult probe(const char* name, const char* signature,
                             const std::vector<engine::JavaValue>& args) {
        return bridge_.callStatic({"co/jp/malvorin/BridgeProbe", name, signature}, args);
    }

    engine::JniBridge bridge_{testJavaVm()};
};

inline const char* const appActivity = "co/jp/malvorin/AppActivity";
inline const char* const alertView = "co/jp/malvorin/AlertViewAndroid";
