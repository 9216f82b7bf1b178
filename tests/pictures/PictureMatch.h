#pragma once

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <string>

namespace picture_testing {

/// The region of a picture that is compared (pixels, y down); an empty one means the whole picture.
struct Crop {
    int x = 0, y = 0, w = 0, h = 0;
};

/// Compares the PNG at `actualPng` with the reference `name`.png, every pixel and channel exactly. On a
/// difference it writes the actual picture and a map of the differing pixels (red) beside the build's
/// test output and says where they are. With PICTURES_UPDATE=1 in the environment it writes the actual
/// picture as the new reference instead (after a change that is meant to alter the pictures).
testing::AssertionResult matchesReference(const std::string& actualPng, const std::string& name,
                                          Crop crop = {});

} // namespace picture_testing
