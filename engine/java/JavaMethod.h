#pragma once

#include <string>

namespace engine {

/// A Java method as JNI names it: "co/jp/malvorin/AppActivity", "getBannerWidth", "()I".
struct JavaMethod {
    std::string className;
    std::string name;
    std::string signature;
};

} // namespace engine
