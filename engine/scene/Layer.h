#pragma once

#include "engine/scene/Node.h"

namespace engine {

/// A full-screen container: its bottom-left corner sits at its position, and it scales and rotates
/// about its centre.
class Layer : public Node {
public:
    static Ref<Layer> create();
    bool init() override;

protected:
    Layer() = default;
};

} // namespace engine
