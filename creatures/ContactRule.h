#pragma once

namespace engine {
class PhysicsContact;
}

/// What the game does with a contact that begins: an enabled nose touching an enemy eats it; every
/// other pair only collides. The game layer's contact listener hands each contact here.
class ContactRule {
public:
    ContactRule() = delete;

    /// False rejects the contact (no collision response): a body without a node, or no game running.
    static bool onContactBegin(engine::PhysicsContact& contact);
};
