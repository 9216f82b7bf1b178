#pragma once

#include "engine/layout/LayoutDescription.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// A layout document read, or why not.
struct LayoutReadResult {
    std::optional<LayoutNodeDescription> root;
    /// "layout <file>: <place>: <problem>; <remedy>" when `root` is empty.
    std::string error;
};

/// Reads the JSON of a layout file (docs/formats.md). `fileName` labels the messages. Checks the
/// structure and every value; does not look for the pictures.
LayoutReadResult readLayout(std::string_view json, const std::string& fileName);

} // namespace engine
