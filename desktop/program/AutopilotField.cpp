#include "Autopilot.h"
#include "SceneLookup.h"
#include "engine/ui/Button.h"
#include "play/MainGameScene.h"

#include <algorithm>
#include <cmath>

namespace hanatama {

namespace {

using SceneLookup::isPressable;

constexpr std::uint64_t kSecond = 60;
// Left unused, an attack is spent at these times all the same: it pays little then, but not nothing.
constexpr std::uint64_t kStopTimeAnywayAt = 20 * kSecond;
constexpr std::uint64_t kNoseAnywayAt = 26 * kSecond;
// Stop time pays when this many meals are in sight.
constexpr int kMealsForStopTime = 6;
// The nose pays when this many creatures are within a ball's radius of the ball's edge.
constexpr int kCreaturesForNose = 3;
// The light shrinks creatures whose edge is within 2.5 radii of the ball's centre.
constexpr float kLightRadii = 2.5f;
// Larger creatures nearer than this (between the edges, plus the ball's radius) are fled from,
// the more the nearer.
constexpr float kThreatPoints = 40;
// Within this of a wall the ball steers back in, and flight along the wall replaces flight into it.
constexpr float kWallPoints = 60;
constexpr std::uint64_t kStuckCheckFrames = 42;
constexpr float kStuckPoints = 8;
constexpr std::uint64_t kIgnoreFrames = 180;

bool isEdible(const AutopilotView::Creature& c, float radius) {
    return c.radius <= radius * 0.95f;
}

float gapBetween(const AutopilotView::Creature& c, engine::Vec2 at, float radius) {
    return std::hypot(c.at.x - at.x, c.at.y - at.y) - radius - c.radius;
}

} // namespace

engine::Button* Autopilot::attackThatPays(const AutopilotView& view) const {
    MainGameScene* main = SceneLookup::mainGameScene();
    if (!main || !view.hasPlayer) {
        return nullptr;
    }
    const float radius = view.playerRadius;
    int meals = 0;
    int withinNose = 0;
    bool largerInLight = false;
    for (const AutopilotView::Creature& c : view.creatures) {
        const float gap = gapBetween(c, view.playerAt, radius);
        meals += isEdible(c, radius) ? 1 : 0;
        withinNose += gap < radius ? 1 : 0;
        largerInLight = largerInLight || (!isEdible(c, radius) && gap + radius < kLightRadii * radius);
    }
    if (engine::Button* light = main->getSmallLightButton(); isPressable(light) && largerInLight) {
        return light;
    }
    if (engine::Button* nose = main->getNoseButton();
        isPressable(nose) && (withinNose >= kCreaturesForNose || playFrames_ >= kNoseAnywayAt)) {
        return nose;
    }
    if (engine::Button* stop = main->getStopTimeButton();
        isPressable(stop) && (meals >= kMealsForStopTime || playFrames_ >= kStopTimeAnywayAt)) {
        return stop;
    }
    return nullptr;
}

engine::Vec2 Autopilot::heading(const AutopilotView& view) {
    if (!view.hasPlayer) {
        return {1, 0};
    }
    const engine::Vec2 at = view.playerAt;
    const float radius = view.playerRadius;

    // A chase that gets nowhere (a meal in a corner the ball cannot reach) is given up for a while.
    if (playFrames_ == 1) {
        target_.reset();
        ignored_.clear();
    }
    if (playFrames_ % kStuckCheckFrames == 1) {
        if (target_ && std::hypot(at.x - checkedAt_.x, at.y - checkedAt_.y) < kStuckPoints) {
            ignored_.push_back({target_, playFrames_ + kIgnoreFrames});
        }
        checkedAt_ = at;
    }
    std::erase_if(ignored_, [&](const Ignored& i) { return i.until <= playFrames_; });

    engine::Vec2 away{0, 0};
    const AutopilotView::Creature* best = nullptr;
    float bestWorth = 0;
    for (const AutopilotView::Creature& c : view.creatures) {
        const engine::Vec2 d = c.at - at;
        const float distance = std::max(1.0f, std::hypot(d.x, d.y));
        const float gap = std::max(1.0f, distance - radius - c.radius);
        if (isEdible(c, radius)) {
            const bool skip = std::any_of(ignored_.begin(), ignored_.end(),
                                          [&](const Ignored& i) { return i.node.get() == c.node; });
            // A creature's score follows its size: the larger meal is worth a longer way.
            const float worth = c.radius / (gap + radius);
            if (!skip && worth > bestWorth) {
                best = &c;
                bestWorth = worth;
            }
        } else if (const float threat = kThreatPoints + radius; gap < threat) {
            const float w = (threat - gap) / threat * 2;
            away = away - engine::Vec2{d.x / distance * w, d.y / distance * w};
        }
    }
    target_ = engine::Ref<engine::Node>(best ? best->node : nullptr);
    // Nothing to eat in sight: the middle of the field, where new creatures come by.
    const engine::Vec2 goal =
        best ? best->at : engine::Vec2{AutopilotView::kFieldWidth / 2, AutopilotView::kFieldHeight / 2};
    const engine::Vec2 d = goal - at;
    const float distance = std::max(1.0f, std::hypot(d.x, d.y));

    // Near a wall, flight into it turns into flight along it: a ball pressed into a wall or a corner
    // is caught there.
    const float toLeft = at.x - radius;
    const float toRight = AutopilotView::kFieldWidth - radius - at.x;
    const float toBottom = at.y - radius;
    const float toTop = AutopilotView::kFieldHeight - radius - at.y;
    auto slide = [](float& into, float& along, bool intoIsNegative) {
        if ((into < 0) == intoIsNegative && into != 0) {
            along += along >= 0 ? std::fabs(into) : -std::fabs(into);
            into = 0;
        }
    };
    if (toLeft < kWallPoints) {
        slide(away.x, away.y, true);
    } else if (toRight < kWallPoints) {
        slide(away.x, away.y, false);
    }
    if (toBottom < kWallPoints) {
        slide(away.y, away.x, true);
    } else if (toTop < kWallPoints) {
        slide(away.y, away.x, false);
    }
    engine::Vec2 direction{d.x / distance + away.x, d.y / distance + away.y};
    auto push = [](float toEdge) {
        return toEdge < kWallPoints ? (kWallPoints - toEdge) / kWallPoints : 0.0f;
    };
    direction.x += push(toLeft) - push(toRight);
    direction.y += push(toBottom) - push(toTop);
    return direction;
}

} // namespace hanatama
