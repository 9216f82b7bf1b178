#pragma once

#include "engine/actions/Action.h"

#include <initializer_list>
#include <vector>

namespace engine {

/// Runs actions together; it lasts as long as the longest, and each ends on its own time.
class Spawn : public ActionInterval {
public:
    static Ref<Spawn> create(std::vector<Ref<FiniteTimeAction>> actions);
    static Ref<Spawn> create(std::initializer_list<Ref<FiniteTimeAction>> actions) {
        return create(std::vector<Ref<FiniteTimeAction>>(actions));
    }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;

protected:
    Spawn() = default;
    bool init(std::vector<Ref<FiniteTimeAction>> actions);

private:
    std::vector<Ref<FiniteTimeAction>> actions_;
    std::vector<bool> running_;
};

} // namespace engine
