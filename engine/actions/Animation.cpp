/*
 * Builds the frame list that Animate plays, from ready frames, cached frame names or whole picture
 * files. All three ways end in addSpriteFrame, whose null check keeps the list free of null
 * entries.
 */
#include "engine/actions/Animation.h"

#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace engine {

Ref<Animation> Animation::create() {
    return createInitialized<Animation>();
}

Ref<Animation> Animation::create(std::vector<Ref<SpriteFrame>> frames, double delayPerUnitSeconds,
                                 std::uint32_t loops) {
    Ref<Animation> a = create();
    for (auto& f : frames) {
        // A null dropped here also shortens the duration, which counts stored frames only.
        a->addSpriteFrame(std::move(f));
    }
    a->setDelayPerUnit(delayPerUnitSeconds);
    a->setLoops(loops);
    return a;
}

void Animation::addSpriteFrame(Ref<SpriteFrame> frame) {
    if (frame) {
        frames_.push_back(std::move(frame));
    }
}

bool Animation::addSpriteFrameWithName(const std::string& name) {
    Ref<SpriteFrame> f = SpriteFrameCache::shared().getSpriteFrameByName(name);
    // Passes a copy, so f can still tell below whether the name was found.
    addSpriteFrame(f);
    return f.get() != nullptr;
}

bool Animation::addSpriteFrameWithFile(const std::string& file) {
    Ref<Texture> t = TextureCache::shared().addImage(file);
    if (!t) {
        return false;
    }
    Size s = t->getContentSize();
    addSpriteFrame(SpriteFrame::create(t, Rect({0, 0}, s)));
    return true;
}

} // namespace engine
