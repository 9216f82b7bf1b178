/*
 * Keeps parsed sprite animations in a map under their data names and hands them out as shared
 * read-only sets. addFile fetches the text through FileUtils, parses it with readAnimations and
 * stores the result through addData. A failure at either step is reported and returned before the
 * map is touched.
 */
#include "engine/anim/AnimationRegistry.h"

#include "engine/anim/AnimationReader.h"
#include "engine/io/FileUtils.h"
#include "engine/io/LoadFailures.h"

namespace engine {

AnimationRegistry& AnimationRegistry::shared() {
    static AnimationRegistry instance;
    return instance;
}

std::string AnimationRegistry::dataNameOf(const std::string& file) {
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole string is
    // kept.
    std::string name = file.substr(file.find_last_of('/') + 1);
    constexpr std::string_view kExtension = ".ssbp";
    // A file called just .ssbp keeps its name, so stripping never leaves an empty key.
    if (name.size() > kExtension.size() && name.ends_with(kExtension)) {
        name.resize(name.size() - kExtension.size());
    }
    return name;
}

AnimationLoadResult AnimationRegistry::addFile(const std::string& file) {
    AnimationLoadResult result{dataNameOf(file), {}};
    std::optional<std::string> json = FileUtils::shared().getStringFromFile(file);
    if (!json) {
        result.error =
            "animation " + file + ": not found in the search paths; check the name and the search paths";
        LoadFailures::report(LoadKind::Animation, file, result.error);
        return result;
    }
    AnimationReadResult read = readAnimations(*json, file);
    if (!read.animations) {
        result.error = read.error;
        LoadFailures::report(LoadKind::Animation, file, result.error);
        return result;
    }
    addData(result.dataName, std::move(*read.animations));
    return result;
}

void AnimationRegistry::addData(const std::string& dataName, AnimationSet animations) {
    data_[dataName] = std::make_shared<const AnimationSet>(std::move(animations));
}

std::shared_ptr<const AnimationSet> AnimationRegistry::find(const std::string& dataName) const {
    auto it = data_.find(dataName);
    return it == data_.end() ? nullptr : it->second;
}

} // namespace engine
