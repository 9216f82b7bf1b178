/*
 * Parses animation JSON into an AnimationSet, going down from the document to animations, parts
 * and keys, with each level handing on a longer place name for messages. A problem at any depth
 * leaves as a JsonFormatError, which readAnimations turns into an error text, so a partly read set
 * is never returned. The readers rely on fail() not coming back: the code after it uses the value
 * just checked.
 */
#include "engine/anim/AnimationReader.h"

#include "engine/io/JsonFields.h"

#include <rapidjson/document.h>

namespace engine {

namespace {

constexpr int kMaxFrames = 1'000'000;
constexpr double kMaxFps = 1000;

std::string quote(const std::string& s) {
    return "\"" + s + "\"";
}

// Values the file leaves out stay empty in the key, so that sampling can tell them from given ones
// and carry the earlier value over.
AnimationKey readKey(const rapidjson::Value& value, const std::string& where, int frames) {
    JsonFields f(value, where);
    AnimationKey key;
    if (!f.has("frame")) {
        f.fail("needs \"frame\"; give the frame number of the key");
    }
    // An animation of 30 frames takes keys at 0 to 29.
    key.frame = f.integer("frame", 0, 0, frames - 1);
    key.position = f.pair("position");
    if (f.has("scale")) {
        key.scale = f.scale("scale", {1, 1});
    }
    if (f.has("rotation")) {
        key.rotationDegrees = static_cast<float>(f.number("rotation", 0));
    }
    if (f.has("opacity")) {
        key.opacity = static_cast<float>(f.number("opacity", 255, 0, 255));
    }
    if (f.has("picture")) {
        key.picture = f.requiredString("picture", "name a sprite frame or a picture file");
    }
    key.ease = f.choice("ease", KeyEase::Linear,
                        {{"linear", KeyEase::Linear},
                         {"in", KeyEase::In},
                         {"out", KeyEase::Out},
                         {"inout", KeyEase::InOut},
                         {"step", KeyEase::Step}});
    return key;
}

AnimationPart readPart(const rapidjson::Value& value, const std::string& animationPlace, std::size_t index,
                       int frames) {
    AnimationPart part;
    {
        // The name is not known yet, so this reader's messages count the parts from 1; the one
        // below uses the name.
        JsonFields unnamed(value, animationPlace + " part #" + std::to_string(index + 1));
        part.name = unnamed.requiredString("name", "give every part a name");
    }
    const std::string where = animationPlace + " part " + quote(part.name);
    JsonFields f(value, where);
    part.picture = f.string("picture");
    part.blend = f.choice("blend", PartBlend::Alpha, {{"alpha", PartBlend::Alpha}, {"add", PartBlend::Add}});
    const rapidjson::Value* keys = f.get("keys");
    // An empty array is refused here, which makes the front() further down valid.
    if (!keys || !keys->IsArray() || keys->Empty()) {
        f.fail("needs \"keys\", an array of at least one key");
    }
    for (rapidjson::SizeType i = 0; i < keys->Size(); ++i) {
        AnimationKey key = readKey((*keys)[i], where + " key " + std::to_string(i + 1), frames);
        // Equal frames pass, which allows a jump: 0, 10, 10 is accepted, while 0, 10, 5 fails at
        // key 3. Sampling depends on this order.
        if (!part.keys.empty() && key.frame < part.keys.back().frame) {
            f.fail("key " + std::to_string(i + 1) + " is at frame " + std::to_string(key.frame) +
                   ", before frame " + std::to_string(part.keys.back().frame) +
                   "; list the keys in ascending frame order");
        }
        part.keys.push_back(std::move(key));
    }
    // Only the first key counts, since a picture given later would leave the frames before it with
    // none.
    if (part.picture.empty() && !part.keys.front().picture) {
        f.fail("has no picture; give \"picture\" on the part or on its first key");
    }
    return part;
}

KeyframedAnimation readAnimation(const rapidjson::Value& value, const std::string& where) {
    JsonFields f(value, where);
    KeyframedAnimation animation;
    // Both are demanded, so a forgotten one is reported and not replaced by the defaults passed
    // below.
    if (!f.has("fps") || !f.has("frames")) {
        f.fail("needs \"fps\" and \"frames\"; give the frame rate and the length in frames");
    }
    // The rate must be above zero because durationSeconds() divides by it.
    animation.fps = f.positiveNumber("fps", 30, kMaxFps);
    animation.frames = f.integer("frames", 1, 1, kMaxFrames);
    const rapidjson::Value* parts = f.get("parts");
    // An empty array is accepted; such an animation has a length but draws nothing.
    if (!parts || !parts->IsArray()) {
        f.fail("needs \"parts\", an array of parts");
    }
    for (rapidjson::SizeType i = 0; i < parts->Size(); ++i) {
        animation.parts.push_back(readPart((*parts)[i], where, i, animation.frames));
    }
    return animation;
}

} // namespace

AnimationReadResult readAnimations(std::string_view json, const std::string& fileName) {
    const std::string prefix = "animation " + fileName + ": ";
    try {
        rapidjson::Document document;
        // The values read below live inside the document, so it must outlast them; the set holds
        // its own strings and survives it.
        JsonFields top = parseFormatDocument(document, json, "animation", "an animation file");
        const rapidjson::Value* list = top.get("animations");
        if (!list || !list->IsObject() || list->MemberCount() == 0) {
            top.fail("needs \"animations\", an object of at least one named animation");
        }
        AnimationSet set;
        for (auto it = list->MemberBegin(); it != list->MemberEnd(); ++it) {
            // Built with the stored length, so a name with a zero character inside is not cut
            // short.
            std::string name(it->name.GetString(), it->name.GetStringLength());
            // RapidJSON keeps repeated members, and emplace would silently drop the second one.
            if (set.contains(name)) {
                throw JsonFormatError{"animation " + quote(name) + " is given twice; keep one"};
            }
            set.emplace(name, readAnimation(it->value, "animation " + quote(name)));
        }
        return {std::move(set), {}};
    } catch (const JsonFormatError& e) {
        return {std::nullopt, prefix + e.message};
    }
}

} // namespace engine
