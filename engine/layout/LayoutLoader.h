#pragma once

#include "engine/layout/LayoutDescription.h"
#include "engine/scene/Node.h"

#include <string>
#include <string_view>

namespace engine {

/// Builds node trees from layout files (docs/formats.md): `node` as Node, `sprite` as Sprite, `image`
/// as ImageView, `button` as Button, `text` as Text, `scrollview` as ScrollView (its children go into
/// its container). Nodes are found afterwards by name: `getChildByName` directly,
/// `findDescendantByName` at any depth. A broken file, an unknown type or a missing picture gives
/// null and a message naming the file, the node and the remedy; nothing is thrown.
class LayoutLoader {
public:
    /// A layout file found through the search paths. Without `error`, a failure goes to LoadFailures.
    static Ref<Node> load(const std::string& file, std::string* error = nullptr);
    /// A layout document in memory; `fileName` labels the messages.
    static Ref<Node> loadFromString(std::string_view json, const std::string& fileName,
                                    std::string* error = nullptr);
    /// The tree of a description read before.
    static Ref<Node> build(const LayoutNodeDescription& root, const std::string& fileName,
                           std::string* error = nullptr);
};

} // namespace engine
