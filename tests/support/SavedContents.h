#pragma once

#include "core/SavedRanges.h"
#include "engine/io/KeyValueStore.h"

#include <map>
#include <optional>
#include <string>

namespace testing_support {

using SavedContents = std::map<std::string, std::optional<std::string>>;

/// Every key of the save as the store holds it, missing ones included.
inline SavedContents savedContents() {
    SavedContents all;
    for (const std::string& key : savedKeys()) {
        all[key] = engine::KeyValueStore::shared().getString(key);
    }
    return all;
}

} // namespace testing_support
