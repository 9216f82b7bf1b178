#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

/// Something a module hangs on a node and that must follow the node's life (a physics body).
/// The node owns it; the calls come from the node, on the main thread.
class NodeAttachment : public RefCounted {
public:
    /// The node (or an ancestor) entered the running scene.
    virtual void onEnter(Node* node) = 0;
    /// The node left the running scene; it may come back.
    virtual void onExit(Node* node) = 0;
    /// The node is being cleaned up or detached for good.
    virtual void onCleanup(Node* node) = 0;
};

} // namespace engine
