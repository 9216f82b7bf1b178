/*
 * Keeps what a sprite shows as one SpriteFrame and turns it into a textured quad when drawn.
 * Files, textures, rectangles and frame names are all made into a frame first and end in
 * setSpriteFrame(Ref<SpriteFrame>), which alone stores frame_ and sets the content size from it.
 * The create functions go through the initWith functions, which run init() before they show a
 * picture. draw() reads the frame afresh on each call, so a change of picture or flip needs no
 * further step.
 */
#include "engine/render/Sprite.h"

#include "engine/io/LoadFailures.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// The initialisers passed in capture their arguments by reference, so they have to run before the
// create function returns.
template <class Init> Ref<Sprite> make(Init&& init) {
    return createInitializedWith<Sprite>(std::forward<Init>(init));
}

} // namespace

Ref<Sprite> Sprite::create() {
    return make([](Sprite& s) { return s.init(); });
}
Ref<Sprite> Sprite::create(const std::string& file) {
    return make([&](Sprite& s) { return s.initWithFile(file); });
}
Ref<Sprite> Sprite::create(const std::string& file, const Rect& rectInPixels) {
    return make([&](Sprite& s) { return s.initWithFile(file, rectInPixels); });
}
Ref<Sprite> Sprite::createWithTexture(Ref<Texture> texture) {
    return make([&](Sprite& s) { return s.initWithTexture(texture); });
}
Ref<Sprite> Sprite::createWithTexture(Ref<Texture> texture, const Rect& rectInPixels, bool rotated) {
    return make([&](Sprite& s) { return s.initWithTexture(texture, rectInPixels, rotated); });
}
Ref<Sprite> Sprite::createWithSpriteFrame(Ref<SpriteFrame> frame) {
    return make([&](Sprite& s) { return s.initWithSpriteFrame(frame); });
}
Ref<Sprite> Sprite::createWithSpriteFrameName(const std::string& name) {
    return make([&](Sprite& s) { return s.initWithSpriteFrameName(name); });
}

Sprite::~Sprite() = default;

// Virtual, and on the path of each initWith function, so a subclass's override runs however the
// sprite is made.
bool Sprite::init() {
    setAnchorPoint({0.5f, 0.5f});
    return Node::init();
}

bool Sprite::initWithFile(const std::string& file) {
    return init() && setTexture(file);
}

bool Sprite::initWithFile(const std::string& file, const Rect& rectInPixels) {
    return initWithTexture(TextureCache::shared().addImage(file), rectInPixels);
}

bool Sprite::initWithTexture(Ref<Texture> texture) {
    return init() && setTexture(std::move(texture));
}

bool Sprite::initWithTexture(Ref<Texture> texture, const Rect& rectInPixels, bool rotated) {
    if (!init() || !texture) {
        return false;
    }
    // A zero offset and a source box of the rectangle's own size mean no trim: a 64x32 rectangle
    // gives a content size of 64x32.
    setSpriteFrame(SpriteFrame::create(std::move(texture), rectInPixels, rotated, {}, rectInPixels.size));
    return true;
}

bool Sprite::initWithSpriteFrame(Ref<SpriteFrame> frame) {
    if (!init() || !frame) {
        return false;
    }
    setSpriteFrame(std::move(frame));
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    return init() && setSpriteFrame(name);
}

bool Sprite::setTexture(const std::string& file) {
    return setTexture(TextureCache::shared().addImage(file));
}

bool Sprite::setTexture(Ref<Texture> texture) {
    if (!texture) {
        return false;
    }
    // Read first, because the next line moves `texture` away.
    Size s = texture->getContentSize();
    setSpriteFrame(SpriteFrame::create(std::move(texture), Rect({0, 0}, s)));
    return true;
}

// The pointer is borrowed from the frame; a caller that keeps it past a change of picture needs
// its own Ref.
Texture* Sprite::getTexture() const {
    return frame_ ? frame_->getTexture() : nullptr;
}

void Sprite::setTextureRect(const Rect& rectInPixels) {
    setTextureRect(rectInPixels, false, rectInPixels.size);
}

void Sprite::setTextureRect(const Rect& rectInPixels, bool rotated, Size untrimmedSize) {
    if (!frame_) {
        return;
    }
    // Frames are immutable and may be shared with the cache or other sprites, so a new one is
    // made. It holds its own reference to the texture, which therefore outlives the old frame. Any
    // trim offset of the old frame is dropped.
    setSpriteFrame(
        SpriteFrame::create(Ref<Texture>(frame_->getTexture()), rectInPixels, rotated, {}, untrimmedSize));
}

Rect Sprite::getTextureRect() const {
    return frame_ ? frame_->getRect() : Rect();
}

bool Sprite::isTextureRectRotated() const {
    return frame_ && frame_->isRotated();
}

void Sprite::setSpriteFrame(Ref<SpriteFrame> frame) {
    if (!frame) {
        return;
    }
    frame_ = std::move(frame);
    // Taken from frame_, since `frame` has just been moved from.
    setContentSize(frame_->getOriginalSize());
}

bool Sprite::setSpriteFrame(const std::string& name) {
    Ref<SpriteFrame> frame = SpriteFrameCache::shared().getSpriteFrameByName(name);
    if (!frame) {
        LoadFailures::report(LoadKind::SpriteFrame, name,
                             "sprite frame " + name + ": no loaded sheet has it");
        return false;
    }
    // The sprite holds the frame itself, not its name: replacing the cache's entry later does not
    // change this sprite.
    setSpriteFrame(std::move(frame));
    return true;
}

// Compares identity, not content: another frame with the same texture and rectangle does not
// count. Null gives false, even for an empty sprite.
bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    return frame && frame_.get() == frame;
}

void Sprite::draw(DrawContext& context, const DrawState& state) {
    if (!frame_) {
        return;
    }
    TexturedQuad q;
    q.texture = frame_->getTexture();
    q.sourcePixels = frame_->getRect();
    q.sourceRotated = frame_->isRotated();
    q.localRect = frame_->getTrimmedRectInSource();
    // Flipping mirrors the whole source box, so a trimmed picture keeps its place in the mirror image.
    const Size box = frame_->getOriginalSize();
    // In a box 100 wide, a picture at x 10 and 30 wide ends at 40, so it moves to 100 - 40 = 60:
    // the gap of 60 on its right is now on its left.
    if (flipX_) {
        q.localRect.origin.x = box.width - q.localRect.maxX();
    }
    if (flipY_) {
        q.localRect.origin.y = box.height - q.localRect.maxY();
    }
    // The steps above only move the rectangle; the flags go along so that the picture inside it
    // can be mirrored too.
    q.flipX = flipX_;
    q.flipY = flipY_;
    q.blend = blend_;
    context.drawQuad(state, q);
}

} // namespace engine
