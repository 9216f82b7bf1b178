#pragma once

#include "engine/actions/Action.h"

#include <initializer_list>
#include <vector>

namespace engine {

/// Runs actions one after the other. The time a step carries past one action's end goes to the next,
/// so eight 0.02 s moves take 0.16 s, not eight frames. Each child starts (reads its start values) only
/// when its turn comes.
class Sequence : public ActionInterval {
public:
    static Ref<Sequence> create(std::vector<Ref<FiniteTimeAction>> actions);
    static Ref<Sequence> create(std::initializer_list<Ref<FiniteTimeAction>> actions) {
        return create(std::vector<Ref<FiniteTimeAction>>(actions));
    }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;

protected:
    Sequence() = default;
    bool init(std::vector<Ref<FiniteTimeAction>> actions);

private:
    std::vector<Ref<FiniteTimeAction>> actions_;
    std::vector<double> startTimes_;
    std::size_t current_ = 0;
    bool currentStarted_ = false;
};

} // namespace engine
