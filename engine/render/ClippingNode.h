#pragma once

#include "engine/scene/Node.h"

namespace engine {

/// A node whose descendants are drawn only inside a rectangle of its own space (scroll views, masks).
/// The rectangle is cut on the screen's axes: under rotation the clip is its bounding box.
class ClippingNode : public Node {
public:
    static Ref<ClippingNode> create();

    bool isClippingEnabled() const { return clipping_; }
    void setClippingEnabled(bool on) { clipping_ = on; }
    /// In the node's own space; an empty rectangle means the content box.
    Rect getClippingRect() const;
    void setClippingRect(const Rect& rect) { clipRect_ = rect; }

protected:
    ClippingNode() = default;

private:
    bool clipping_ = true;
    Rect clipRect_;
};

} // namespace engine
