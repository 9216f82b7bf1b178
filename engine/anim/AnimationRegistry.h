#pragma once

#include "engine/anim/AnimationData.h"

#include <map>
#include <memory>
#include <string>

namespace engine {

/// What registering a file did.
struct AnimationLoadResult {
    /// The name players are created for: the file name without folders and without ".ssbp".
    std::string dataName;
    /// Why nothing was registered, or empty.
    std::string error;
    bool ok() const { return error.empty(); }
    explicit operator bool() const { return ok(); }
};

/// The sprite-animation files of the game by data name, registered once at launch. A player keeps the
/// data it was made with, so replacing or removing a name never pulls it from under a running player.
class AnimationRegistry {
public:
    static AnimationRegistry& shared();

    /// Reads a file through the search paths; a file of a data name already registered replaces it.
    /// A broken or missing file registers nothing and is reported to LoadFailures.
    [[nodiscard]] AnimationLoadResult addFile(const std::string& file);
    /// Registers animations read elsewhere.
    void addData(const std::string& dataName, AnimationSet animations);
    /// Null when no file of that name was registered.
    std::shared_ptr<const AnimationSet> find(const std::string& dataName) const;
    void remove(const std::string& dataName) { data_.erase(dataName); }
    void clear() { data_.clear(); }

    /// "effect_nose.ssbp" and "fx/effect_nose.ssbp" both give "effect_nose".
    static std::string dataNameOf(const std::string& file);

private:
    std::map<std::string, std::shared_ptr<const AnimationSet>> data_;
};

} // namespace engine
