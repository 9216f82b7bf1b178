#pragma once

#include "engine/render/SpriteFrame.h"
#include "engine/scene/Node.h"

#include <string>

namespace engine {

/// A node that shows a picture: a whole texture, a rectangle of one, or a sprite frame of a sheet.
/// Its content size is the picture's untrimmed source size; the anchor defaults to the centre.
class Sprite : public Node {
public:
    /// An empty sprite: draws nothing until it gets a picture.
    static Ref<Sprite> create();
    /// A picture file found through the search paths; null when it is missing.
    static Ref<Sprite> create(const std::string& file);
    /// A rectangle of a picture file (pixels, origin top-left of the picture).
    static Ref<Sprite> create(const std::string& file, const Rect& rectInPixels);
    static Ref<Sprite> createWithTexture(Ref<Texture> texture);
    static Ref<Sprite> createWithTexture(Ref<Texture> texture, const Rect& rectInPixels,
                                         bool rotated = false);
    static Ref<Sprite> createWithSpriteFrame(Ref<SpriteFrame> frame);
    /// A frame of the sprite-frame cache; null when no loaded sheet has it.
    static Ref<Sprite> createWithSpriteFrameName(const std::string& name);

    // Two-phase initialisers for subclasses (an enemy is a sprite); each returns false on a missing
    // picture and leaves the sprite empty.
    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithFile(const std::string& file, const Rect& rectInPixels);
    bool initWithTexture(Ref<Texture> texture);
    bool initWithTexture(Ref<Texture> texture, const Rect& rectInPixels, bool rotated = false);
    bool initWithSpriteFrame(Ref<SpriteFrame> frame);
    bool initWithSpriteFrameName(const std::string& name);

    // --- the picture --------------------------------------------------------------------------------
    /// Shows the whole of another picture file; the content size becomes its size. A missing file
    /// leaves the sprite as it was and returns false.
    bool setTexture(const std::string& file);
    bool setTexture(Ref<Texture> texture);
    Texture* getTexture() const;
    /// Shows only a rectangle of the current texture (pixels, origin top-left); the content size
    /// becomes the rectangle's size.
    void setTextureRect(const Rect& rectInPixels);
    void setTextureRect(const Rect& rectInPixels, bool rotated, Size untrimmedSize);
    Rect getTextureRect() const;
    bool isTextureRectRotated() const;
    /// Shows a frame; the content size becomes its source size. Null leaves the sprite as it was.
    void setSpriteFrame(Ref<SpriteFrame> frame);
    /// A frame of the cache by name; false (and no change, reported to LoadFailures) when no loaded
    /// sheet has it.
    bool setSpriteFrame(const std::string& name);
    /// What the sprite shows now, as a frame (the frame animation keeps it to restore it later).
    Ref<SpriteFrame> getSpriteFrame() const { return frame_; }
    bool isFrameDisplayed(const SpriteFrame* frame) const;

    void setFlippedX(bool flipped) { flipX_ = flipped; }
    void setFlippedY(bool flipped) { flipY_ = flipped; }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }

    void setBlendMode(BlendMode mode) { blend_ = mode; }
    BlendMode getBlendMode() const { return blend_; }

    void draw(DrawContext& context, const DrawState& state) override;

protected:
    Sprite() = default;
    ~Sprite() override;

private:
    Ref<SpriteFrame> frame_;
    bool flipX_ = false;
    bool flipY_ = false;
    BlendMode blend_ = BlendMode::Alpha;
};

} // namespace engine
