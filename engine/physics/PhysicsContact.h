#pragma once

namespace engine {

class Node;
class PhysicsBody;

/// Two bodies that began to touch, as a contact listener sees them. Valid during the call only.
class PhysicsContact {
public:
    PhysicsContact(PhysicsBody* a, PhysicsBody* b) : a_(a), b_(b) {}

    PhysicsBody* getBodyA() const { return a_; }
    PhysicsBody* getBodyB() const { return b_; }
    /// The nodes carrying the bodies; null when a body has no node.
    Node* getNodeA() const;
    Node* getNodeB() const;

private:
    PhysicsBody* a_;
    PhysicsBody* b_;
};

} // namespace engine
