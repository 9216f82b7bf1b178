#include "creatures/PlayerNose.h"

#include "creatures/PhysicsObject.h"
#include "engine/physics/PhysicsBody.h"

bool PlayerNose::init() {
    if (!ImageView::init() || !loadTexture("chara_0_nose1.png")) {
        return false;
    }
    // Half the picture's width, made half as large again so a nose reaches a little past its tip.
    const float radius = getContentSize().width * 0.5f * 1.5f;
    engine::Ref<engine::PhysicsBody> body = PhysicsObject::createPlayerNoseBody(radius);
    body->setEnabled(false);
    setPhysicsBody(body);
    return true;
}

void PlayerNose::setPlayerNoseBody(bool enabled) {
    if (engine::PhysicsBody* body = engine::getPhysicsBody(this)) {
        body->setEnabled(enabled);
    }
}

bool PlayerNose::isPlayerNoseBodyEnabled() const {
    const engine::PhysicsBody* body = engine::getPhysicsBody(this);
    return body && body->isEnabled();
}
