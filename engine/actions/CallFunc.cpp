#include "engine/actions/CallFunc.h"

#include "engine/scene/Node.h"

namespace engine {

void CallFunc::update(double t) {
    if (t >= 1 && getTarget() && function_) {
        // A copy: the function may release this action (and with it `function_`) while it runs.
        std::function<void()> f = function_;
        f();
    }
}

void RemoveSelf::update(double t) {
    if (t >= 1) {
        if (Node* n = getTarget()) {
            n->removeFromParent(cleanup_);
        }
    }
}

} // namespace engine
