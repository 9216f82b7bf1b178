/*
 * Creates clipping nodes and chooses the rectangle they clip to.
 */
#include "engine/render/ClippingNode.h"

namespace engine {

Ref<ClippingNode> ClippingNode::create() {
    return createInitialized<ClippingNode>();
}

Rect ClippingNode::getClippingRect() const {
    // Both sides must be positive: 100 x 0 falls back to the content box.
    if (clipRect_.size.width > 0 && clipRect_.size.height > 0) {
        return clipRect_;
    }
    return {0, 0, getContentSize().width, getContentSize().height};
}

} // namespace engine
