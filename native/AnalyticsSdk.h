#pragma once

#include <string>

/// The analytics SDK's one call from native code: its start at launch, through the SDK's Java class.
class AnalyticsSdk {
public:
    static constexpr const char* JavaClassName = "co/jp/malvorin/AnalyticsSdk";

    /// Both values are settings of the program; nothing happens without a host.
    static void start(const std::string& applicationNumber, const std::string& applicationKey);
};
