/*
 * Runs the scene tree: ordered children, transforms built on demand, colour and opacity folded in
 * from ancestors, and enter, exit and clean-up passed down. Adding a child to a running parent
 * enters it at once; removing one runs its exit, then clean-up if asked, and only then empties its
 * slot and hands the reference to the scene controller. Handlers may change the tree meanwhile, so
 * the lifecycle walks go over snapshots of the children. Actions, updates and listeners are kept
 * by managers reached through the scene controller, with the node as their target.
 */
#include "engine/scene/Node.h"

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneController.h"
#include "engine/scene/Scheduler.h"

#include <algorithm>
#include <cassert>

namespace engine {

namespace {

// One counter serves all nodes, so between two siblings the smaller number was added earlier.
std::uint64_t nextArrival() {
    static std::uint64_t counter = 0;
    return ++counter;
}

// Lives among the same keys as schedule(), so a callback scheduled under this text would replace
// the one that calls update().
constexpr const char* kUpdateKey = "__update";

} // namespace

Ref<Node> Node::create() {
    return createInitialized<Node>();
}

Node::Node() = default;

Node::~Node() {
    // Safety net for nodes dropped without clean-up: nothing may call back into freed memory.
    SceneController& controller = SceneController::shared();
    controller.getActionManager().removeAllActionsFromTarget(this);
    controller.getScheduler().unscheduleAllForTarget(this);
    controller.getEventDispatcher().removeEventListenersForTarget(this);
    if (physicsBody_) {
        physicsBody_->onCleanup(this);
    }
    // Children held by a `Ref` elsewhere outlive this node and must not keep a pointer to it. Gaps
    // left by removals are null, hence the check.
    for (auto& child : children_) {
        if (child) {
            child->parent_ = nullptr;
        }
    }
}

// --- tree -------------------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    addChild(child, child ? child->localZOrder_ : 0);
}

void Node::addChild(Node* child, int localZOrder) {
    // Stops a debug build; with asserts compiled out, the test below ignores the call. A child
    // must be removed from its old parent before it is added to another.
    assert(child && !child->parent_ && child != this);
    if (!child || child->parent_ || child == this) {
        return;
    }
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (child) {
        child->tag_ = tag;
    }
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child) {
        child->name_ = name;
    }
    addChild(child, localZOrder);
}

void Node::insertChild(Node* child, int localZOrder) {
    child->localZOrder_ = localZOrder;
    child->arrival_ = nextArrival();
    child->parent_ = this;
    // The search below reads every child's z-order, so no empty slot may remain.
    closeChildGaps();
    // Lands after siblings of equal z-order: adding 0 to children at 0, 0, 1 gives slot 2, between
    // the second 0 and the 1. This relies on children_ being sorted already.
    auto at = std::upper_bound(children_.begin(), children_.end(), localZOrder,
                               [](int z, const Ref<Node>& n) { return z < n->localZOrder_; });
    const auto slot = static_cast<std::size_t>(at - children_.begin());
    children_.insert(at, Ref<Node>(child));
    numberChildSlots(slot);
    if (running_) {
        child->onEnter();
        // The child's onEnter() may have removed it again, so its parent and running state are
        // looked at afresh before the second call.
        if (entryFinished_ && child->parent_ == this && child->running_) {
            child->onEnterTransitionDidFinish();
        }
    }
}

void Node::sortChildren() {
    closeChildGaps();
    // Arrival decides between equal z-orders, not the moment the z-order changed. With A and B at
    // 0 and C at 1, added in that order, moving A to 1 gives B, A, C: A arrived before C.
    std::stable_sort(children_.begin(), children_.end(), [](const Ref<Node>& a, const Ref<Node>& b) {
        return a->localZOrder_ != b->localZOrder_ ? a->localZOrder_ < b->localZOrder_
                                                  : a->arrival_ < b->arrival_;
    });
    numberChildSlots(0);
}

void Node::closeChildGaps() const {
    if (childGaps_ == 0) {
        return;
    }
    // Closing gaps shifts the children behind them, so their slots are numbered anew. It is const
    // because getChildren() gets here from plain reads.
    std::erase(children_, nullptr);
    childGaps_ = 0;
    numberChildSlots(0);
}

void Node::numberChildSlots(std::size_t from) const {
    for (std::size_t i = from; i < children_.size(); ++i) {
        children_[i]->slotInParent_ = i;
    }
}

void Node::setLocalZOrder(int z) {
    if (z == localZOrder_) {
        return;
    }
    localZOrder_ = z;
    if (parent_) {
        parent_->sortChildren();
    }
}

std::size_t Node::indexOfChild(const Node* child) const {
    // The remembered slot is only a hint: it counts when it is in range and still holds this very
    // child. Otherwise the list is searched, and children_.size() means not found.
    if (child && child->parent_ == this && child->slotInParent_ < children_.size() &&
        children_[child->slotInParent_].get() == child) {
        return child->slotInParent_;
    }
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) {
            return i;
        }
    }
    return children_.size();
}

void Node::detachChild(std::size_t index, bool cleanup) {
    // The exit and clean-up run while the child is still in the list with its parent set, so its
    // handlers can reach both.
    Ref<Node> child = children_[index]; // keeps it alive through onExit and clean-up
    if (child->running_) {
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    // onExit or clean-up may have rearranged the children.
    std::size_t now = indexOfChild(child.get());
    // The last child is popped; any other leaves a gap. Removing A from A, B, C gives null, B, C
    // with one gap, a count of 2. If a handler has already removed the child, `now` equals the
    // size and neither branch runs.
    if (now + 1 == children_.size()) {
        children_.pop_back();
    } else if (now < children_.size()) {
        children_[now].reset();
        ++childGaps_;
    }
    child->parent_ = nullptr;
    SceneController::shared().releaseAfterFrame(std::move(child));
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) {
        parent_->removeChild(this, cleanup);
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    std::size_t i = indexOfChild(child);
    if (i < children_.size()) {
        detachChild(i, cleanup);
    }
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    }
}

void Node::removeChildByName(std::string_view name, bool cleanup) {
    if (Node* child = getChildByName(name)) {
        removeChild(child, cleanup);
    }
}

void Node::removeAllChildren(bool cleanup) {
    std::vector<Ref<Node>> old;
    // Swapping the list out first leaves this node empty while the handlers run: a child they add
    // goes into the new list and stays, and a child removing itself is not found and is skipped.
    old.swap(children_);
    childGaps_ = 0;
    std::erase(old, nullptr);
    for (auto& child : old) {
        if (child->running_) {
            child->onExit();
        }
        if (cleanup) {
            child->cleanup();
        }
        child->parent_ = nullptr;
    }
    for (auto& child : old) {
        SceneController::shared().releaseAfterFrame(std::move(child));
    }
}

Node* Node::getChildByName(std::string_view name) const {
    // Goes over the raw list, gaps included, so a search never moves slots.
    for (const auto& child : children_) {
        if (child && child->name_ == name) {
            return child.get();
        }
    }
    return nullptr;
}

Node* Node::getChildByTag(int tag) const {
    for (const auto& child : children_) {
        if (child && child->tag_ == tag) {
            return child.get();
        }
    }
    return nullptr;
}

Node* Node::findDescendantByName(std::string_view name) const {
    for (const auto& child : children_) {
        if (child && child->name_ == name) {
            return child.get();
        }
        if (Node* found = child->findDescendantByName(name)) {
            return found;
        }
    }
    return nullptr;
}

Scene* Node::getScene() const {
    const Node* n = this;
    // The root is the scene itself or the top of a detached tree; for the latter the cast gives
    // null.
    while (n->parent_) {
        n = n->parent_;
    }
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

// --- transform --------------------------------------------------------------------------------------

void Node::buildNodeToParentTransform() const {
    // The cached angle starts at 0 with cosine 1 and sine 0, so a node that is never rotated never
    // computes them.
    if (rotation_ != trigDegrees_) {
        AffineTransform turn = AffineTransform::rotationClockwise(rotation_);
        trigDegrees_ = rotation_;
        cos_ = turn.a;
        sin_ = turn.b;
    }
    // Translate to the origin, turn, scale, then move the anchor to the origin: the product written out.
    Vec2 anchor = getAnchorPointInPoints();
    // With size 100 x 50, anchor (0.5, 0.5), scale 2 and position (200, 100), the anchor is (50,
    // 25) and the translation 200 - 100 = 100 and 100 - 50 = 50. Ignoring the anchor moves the
    // origin to (250, 125), and the translation to (150, 75).
    Vec2 origin = ignoreAnchorForPosition_ ? position_ + anchor : position_;
    AffineTransform& t = toParent_;
    t.a = cos_ * scaleX_;
    t.b = sin_ * scaleX_;
    t.c = -sin_ * scaleY_;
    t.d = cos_ * scaleY_;
    t.tx = t.a * -anchor.x + t.c * -anchor.y + origin.x;
    t.ty = t.b * -anchor.x + t.d * -anchor.y + origin.y;
    builtVersion_ = transformVersion_;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) {
        // The node's own transform applies first, then each parent's outwards; the order matters
        // because transforms do not commute.
        t = p->getNodeToParentTransform().after(t);
    }
    return t;
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// --- appearance -------------------------------------------------------------------------------------

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_) {
        if (!n->visible_) {
            return false;
        }
    }
    return true;
}

std::uint8_t Node::getDisplayedOpacity() const {
    float o = opacity_ / 255.0f;
    // Stops at the first ancestor that does not cascade, even if others above it do. Opacity 128
    // under a cascading 128 gives about 64.25, rounded to 64.
    for (const Node* p = parent_; p && p->cascadeOpacity_; p = p->parent_) {
        o *= p->opacity_ / 255.0f;
    }
    return static_cast<std::uint8_t>(o * 255.0f + 0.5f);
}

Color3B Node::getDisplayedColor() const {
    float r = color_.r, g = color_.g, b = color_.b;
    for (const Node* p = parent_; p && p->cascadeColor_; p = p->parent_) {
        r *= p->color_.r / 255.0f;
        g *= p->color_.g / 255.0f;
        b *= p->color_.b / 255.0f;
    }
    // Adding 0.5 before the cut rounds to nearest; the clamp keeps a full 255 from becoming 255.5.
    auto clamp = [](float v) { return static_cast<unsigned char>(std::clamp(v + 0.5f, 0.0f, 255.0f)); };
    return {clamp(r), clamp(g), clamp(b)};
}

void Node::draw(DrawContext&, const DrawState&) {}

// --- lifecycle --------------------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children are visited: a child added by a handler is then entered by
    // insertChild(), and the running check below keeps it from entering twice.
    running_ = true;
    if (physicsBody_) {
        physicsBody_->onEnter(this);
    }
    std::vector<Ref<Node>> snapshot = getChildren();
    for (auto& child : snapshot) {
        if (child->parent_ == this && !child->running_) {
            child->onEnter();
        }
    }
}

void Node::onEnterTransitionDidFinish() {
    // Set first for the same reason: insertChild() then tells late arrivals, and the flag check
    // skips those already told.
    entryFinished_ = true;
    std::vector<Ref<Node>> snapshot = getChildren();
    for (auto& child : snapshot) {
        if (child->parent_ == this && child->running_ && !child->entryFinished_) {
            child->onEnterTransitionDidFinish();
        }
    }
}

void Node::onExit() {
    // Cleared first, so a child added by an exit handler is not entered into a tree that is
    // leaving.
    running_ = false;
    entryFinished_ = false;
    if (physicsBody_) {
        physicsBody_->onExit(this);
    }
    std::vector<Ref<Node>> snapshot = getChildren();
    for (auto& child : snapshot) {
        if (child->parent_ == this && child->running_) {
            child->onExit();
        }
    }
}

void Node::cleanup() {
    SceneController& controller = SceneController::shared();
    controller.getActionManager().removeAllActionsFromTarget(this);
    controller.getScheduler().unscheduleAllForTarget(this);
    controller.getEventDispatcher().removeEventListenersForTarget(this);
    // The body is moved to a local before its callback, which keeps it alive until the call
    // returns.
    if (Ref<NodeAttachment> body = std::move(physicsBody_)) {
        body->onCleanup(this);
    }
    std::vector<Ref<Node>> snapshot = getChildren();
    for (auto& child : snapshot) {
        child->cleanup();
    }
}

// --- actions ----------------------------------------------------------------------------------------

Action* Node::runAction(Ref<Action> action) {
    if (!action) {
        return nullptr;
    }
    // Taken before the move, after which `action` no longer holds it.
    Action* raw = action.get();
    SceneController::shared().getActionManager().addAction(std::move(action), this);
    return raw;
}

void Node::stopAction(Action* action) {
    SceneController::shared().getActionManager().removeAction(action, this);
}

void Node::stopActionByTag(int tag) {
    SceneController::shared().getActionManager().removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    SceneController::shared().getActionManager().removeAllActionsByTag(tag, this);
}

void Node::stopAllActions() {
    SceneController::shared().getActionManager().removeAllActionsFromTarget(this);
}

Action* Node::getActionByTag(int tag) const {
    return SceneController::shared().getActionManager().getActionByTag(tag, this);
}

std::size_t Node::getNumberOfRunningActions() const {
    return SceneController::shared().getActionManager().numberOfRunningActionsInTarget(this);
}

// --- updates ----------------------------------------------------------------------------------------

void Node::scheduleUpdate() {
    Scheduler& scheduler = SceneController::shared().getScheduler();
    // A second call keeps the existing entry. The callback holds a bare `this`, which is why the
    // destructor unschedules everything for the node.
    if (!scheduler.isScheduled(this, kUpdateKey)) {
        scheduler.schedule(this, kUpdateKey, [this](float dt) { update(dt); });
    }
}

void Node::unscheduleUpdate() {
    SceneController::shared().getScheduler().unschedule(this, kUpdateKey);
}

bool Node::isUpdateScheduled() const {
    return SceneController::shared().getScheduler().isScheduled(this, kUpdateKey);
}

void Node::update(float) {}

void Node::schedule(std::function<void(float)> callback, const std::string& key) {
    SceneController::shared().getScheduler().schedule(this, key, std::move(callback));
}

void Node::unschedule(const std::string& key) {
    SceneController::shared().getScheduler().unschedule(this, key);
}

void Node::unscheduleAllCallbacks() {
    // Takes the update() entry too, since it is scheduled for the same target.
    SceneController::shared().getScheduler().unscheduleAllForTarget(this);
}

// --- attachments ------------------------------------------------------------------------------------

void Node::setPhysicsBody(Ref<NodeAttachment> body) {
    // Setting the same body again must not clean up the one in use.
    if (physicsBody_ == body) {
        return;
    }
    if (Ref<NodeAttachment> old = std::move(physicsBody_)) {
        old->onCleanup(this);
    }
    physicsBody_ = std::move(body);
    // On a node that is not running, the body waits for the node's own onEnter(). A null body just
    // removes the old one.
    if (physicsBody_ && running_) {
        physicsBody_->onEnter(this);
    }
}

} // namespace engine
