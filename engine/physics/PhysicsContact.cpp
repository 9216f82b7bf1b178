/*
 * Looks up each contact's nodes through its bodies at call time, null without a body.
 */
#include "engine/physics/PhysicsContact.h"

#include "engine/physics/PhysicsBody.h"

namespace engine {

Node* PhysicsContact::getNodeA() const {
    return a_ ? a_->getNode() : nullptr;
}

Node* PhysicsContact::getNodeB() const {
    return b_ ? b_->getNode() : nullptr;
}

} // namespace engine
