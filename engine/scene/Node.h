#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/DrawContext.h"
#include "engine/scene/NodeAttachment.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Action;
class Scene;
struct RunningAction;
struct ScheduledUpdate;

/// An element of the scene tree. A parent owns its children (children keep the order of their local
/// z-order, then of their insertion); every other pointer to a node is non-owning.
///
/// Lifetime of what is handed out: a detached node stays alive until the end of the frame it left in,
/// or of the next frame when it left between frames (the scene controller holds it), so a handler may
/// remove its own screen and still use it until it returns; raw child pointers are good for as long as
/// the child stays in the tree, and to that frame's end. To keep a node longer, hold a `Ref`.
///
/// Transform: position is where the anchor point sits in the parent's space; scale and rotation
/// (degrees, clockwise) turn about the anchor. A node that ignores the anchor for position (layers,
/// scenes) has its bottom-left corner at its position but still scales and rotates about the anchor.
class Node : public RefCounted {
public:
    static constexpr int kInvalidTag = -1;

    static Ref<Node> create();
    virtual bool init() { return true; }

    // --- tree ---------------------------------------------------------------------------------------
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child, int localZOrder, const std::string& name);
    /// With clean-up the node's actions, updates, listeners and physics body go too, recursively.
    /// The node is released only at the end of a frame (this one, or the next between frames).
    void removeFromParent(bool cleanup = true);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(std::string_view name, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);

    /// Direct children only; the first in drawing order wins.
    Node* getChildByName(std::string_view name) const;
    Node* getChildByTag(int tag) const;
    /// Depth first through all descendants.
    Node* findDescendantByName(std::string_view name) const;
    template <class T> T* getChildByName(std::string_view name) const {
        return dynamic_cast<T*>(getChildByName(name));
    }
    /// Copy it before removing children while going through it.
    const std::vector<Ref<Node>>& getChildren() const {
        closeChildGaps();
        return children_;
    }
    std::size_t getChildrenCount() const { return children_.size() - childGaps_; }
    Node* getParent() const { return parent_; }
    /// The scene at the root of this node's tree, or null when detached from any scene.
    Scene* getScene() const;

    int getLocalZOrder() const { return localZOrder_; }
    void setLocalZOrder(int z);
    const std::string& getName() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // --- transform ----------------------------------------------------------------------------------
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    virtual void setPosition(Vec2 p) {
        position_ = p;
        ++transformVersion_;
    }
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }

    Vec2 getAnchorPoint() const { return anchorPoint_; }
    void setAnchorPoint(Vec2 a) {
        anchorPoint_ = a;
        ++transformVersion_;
    }
    Vec2 getAnchorPointInPoints() const {
        return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
    }
    Size getContentSize() const { return contentSize_; }
    virtual void setContentSize(Size s) {
        contentSize_ = s;
        ++transformVersion_;
    }

    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setScale(float s) { setScale(s, s); }
    void setScale(float sx, float sy) {
        scaleX_ = sx;
        scaleY_ = sy;
        ++transformVersion_;
    }
    void setScaleX(float s) { setScale(s, scaleY_); }
    void setScaleY(float s) { setScale(scaleX_, s); }
    /// Degrees, clockwise on screen.
    float getRotation() const { return rotation_; }
    void setRotation(float degrees) {
        rotation_ = degrees;
        ++transformVersion_;
    }

    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorForPosition_; }
    void setIgnoreAnchorPointForPosition(bool ignore) {
        ignoreAnchorForPosition_ = ignore;
        ++transformVersion_;
    }

    /// Built again only after a change of position, anchor, size, scale or rotation.
    AffineTransform getNodeToParentTransform() const {
        if (builtVersion_ != transformVersion_) {
            buildNodeToParentTransform();
        }
        return toParent_;
    }
    /// Where the renderer draws the node: its own transform unless a subclass shows it elsewhere. Only
    /// drawing reads it; touches, physics and conversions keep the node's own transform.
    virtual AffineTransform getDrawnNodeToParentTransform() const { return getNodeToParentTransform(); }
    /// Changes with every call of those setters, so a copy of the transform kept elsewhere can tell
    /// whether it is still good without building it.
    std::uint64_t getTransformVersion() const { return transformVersion_; }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverted(); }
    Vec2 convertToNodeSpace(Vec2 world) const { return getWorldToNodeTransform().apply(world); }
    Vec2 convertToWorldSpace(Vec2 local) const { return getNodeToWorldTransform().apply(local); }
    /// The content box in the parent's space.
    Rect getBoundingBox() const;

    // --- appearance ---------------------------------------------------------------------------------
    bool isVisible() const { return visible_; }
    virtual void setVisible(bool v) { visible_ = v; }
    /// True when this node and every ancestor are visible.
    bool isVisibleInTree() const;

    std::uint8_t getOpacity() const { return opacity_; }
    virtual void setOpacity(std::uint8_t o) { opacity_ = o; }
    /// With cascading on, this node's opacity multiplies into its children's.
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    /// 0..255: the node's opacity times that of every cascading ancestor chain above it.
    std::uint8_t getDisplayedOpacity() const;

    Color3B getColor() const { return color_; }
    virtual void setColor(Color3B c) { color_ = c; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
    Color3B getDisplayedColor() const;

    /// Draws this node alone (not its children); the renderer walks the tree. Plain nodes draw nothing.
    virtual void draw(DrawContext& context, const DrawState& state);

    // --- lifecycle ----------------------------------------------------------------------------------
    /// Called when the node (or an ancestor) joins the running scene; resumes actions and updates.
    virtual void onEnter();
    /// Called once the entry is complete: when the scene's entering cross-fade has ended, at once when
    /// it entered without one, and at once for a node added to a tree whose entry is complete.
    /// Overrides call the base, which passes it on to the children.
    virtual void onEnterTransitionDidFinish();
    /// Called when it leaves; actions and updates pause until it enters again.
    virtual void onExit();
    /// Stops actions, per-frame updates and listeners, and drops the physics body, recursively.
    virtual void cleanup();
    bool isRunning() const { return running_; }
    /// Pauses this node's actions and updates without leaving the tree.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    /// True when the node's actions and updates may run this frame.
    bool isActive() const { return running_ && !paused_; }

    // --- actions ------------------------------------------------------------------------------------
    /// Starts an action on this node; it takes its first step in the next frame. The pointer returned
    /// (and those of getActionByTag) is good while the action runs on this node: once it is done, stopped
    /// or the node cleaned up it may be freed (at the latest after the frame's action step). Hold a
    /// `Ref<Action>` to keep it longer.
    Action* runAction(Ref<Action> action);
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    void stopAllActions();
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // --- per-frame updates --------------------------------------------------------------------------
    /// Calls update(dt) every frame from the next frame on, in the order updates were scheduled.
    void scheduleUpdate();
    void unscheduleUpdate();
    bool isUpdateScheduled() const;
    virtual void update(float dtSeconds);
    /// A per-frame callback under a key of this node; scheduling a key again replaces its callback.
    void schedule(std::function<void(float)> callback, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();

    // --- attachments --------------------------------------------------------------------------------
    NodeAttachment* getPhysicsBody() const { return physicsBody_.get(); }
    /// Replaces the body; the old one is cleaned up.
    void setPhysicsBody(Ref<NodeAttachment> body);

    /// A value to hang game data on; the node never reads it.
    void* getUserData() const { return userData_; }
    void setUserData(void* data) { userData_ = data; }

protected:
    Node();
    ~Node() override;

private:
    friend class ActionManager;
    friend class Scheduler;

    void buildNodeToParentTransform() const;
    void insertChild(Node* child, int localZOrder);
    void detachChild(std::size_t index, bool cleanup);
    void sortChildren();
    std::size_t indexOfChild(const Node* child) const;
    /// Removal leaves an empty slot (a gap) instead of shifting the siblings, so removing many children
    /// of one parent costs each its own; the gaps are closed in one go when the list is next read.
    void closeChildGaps() const;
    void numberChildSlots(std::size_t from) const;

    mutable std::vector<Ref<Node>> children_;
    mutable std::size_t childGaps_ = 0;
    /// Where this node sits in its parent's children, unless they moved since (checked before use).
    mutable std::size_t slotInParent_ = 0;
    std::uint64_t arrival_ = 0;
    int localZOrder_ = 0;
    int tag_ = kInvalidTag;
    std::string name_;

    // Beside the transform, which whoever reads the parent mostly reads too.
    Node* parent_ = nullptr;
    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1;
    float scaleY_ = 1;
    float rotation_ = 0;
    bool ignoreAnchorForPosition_ = false;
    // Every transform setter moves the version on; the cosine and sine are kept apart from the cached
    // transform, so a node that only moves or grows is rebuilt without them.
    std::uint64_t transformVersion_ = 1;
    mutable std::uint64_t builtVersion_ = 0;
    mutable AffineTransform toParent_;
    mutable float trigDegrees_ = 0;
    mutable float cos_ = 1;
    mutable float sin_ = 0;

    bool visible_ = true;
    std::uint8_t opacity_ = 255;
    bool cascadeOpacity_ = false;
    Color3B color_;
    bool cascadeColor_ = false;

    bool running_ = false;
    bool entryFinished_ = false;
    bool paused_ = false;
    Ref<NodeAttachment> physicsBody_;
    void* userData_ = nullptr;

    // This node's entries in the action manager and the scheduler, so that finding and removing them
    // costs the node's own entries only.
    std::vector<RunningAction*> actionEntries_;
    std::vector<ScheduledUpdate*> updateEntries_;
};

} // namespace engine
