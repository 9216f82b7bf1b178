/*
 * Turns a parsed layout description into live engine nodes, depth first: each node is created by a
 * maker for its type, given the properties common to all types, and then filled with its children.
 * Loading from a file reads the text, hands it to the in-memory loader, and that one parses it and
 * calls the builder. Inside the recursion a bad picture is thrown as a format error, which the
 * builder catches at the top, so one faulty node fails the whole tree. Callers get either a
 * complete tree or null with a message.
 */
#include "engine/layout/LayoutLoader.h"

#include "engine/io/FileUtils.h"
#include "engine/io/JsonFields.h"
#include "engine/io/LoadFailures.h"
#include "engine/layout/LayoutReader.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/PictureLookup.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

std::string describe(const LayoutNodeDescription& d) {
    return "node \"" + d.name + "\"";
}

/// Throws naming the node when a picture it names is nowhere to be found or cannot be decoded.
void requirePicture(const LayoutNodeDescription& d, const std::string& picture) {
    std::string why;
    // An empty name means that no picture was asked for and passes. Otherwise the lookup itself is
    // the test, so a file that exists but cannot be decoded is caught here too.
    if (picture.empty() || findPicture(picture, &why)) {
        return;
    }
    // The lookup has failed; whether the file exists decides the advice. A file that is found must
    // be unreadable, so the reason from findPicture is passed on, while a missing one may also be
    // a sprite frame whose sheet is not loaded yet.
    if (!FileUtils::shared().fullPathForFilename(picture).empty()) {
        throw JsonFormatError{describe(d) + ": " + why + "; replace the file with a readable picture"};
    }
    throw JsonFormatError{describe(d) + ": picture \"" + picture +
                          "\" is neither a sprite frame nor a file in the search paths; add the file or "
                          "load its sheet first"};
}

// With no default case, a compiler can warn when an enumerator is added and not mapped. The return
// after the switch serves values outside the enum.
TextHAlignment toTextAlignment(LayoutHAlign a) {
    switch (a) {
    case LayoutHAlign::Left:
        return TextHAlignment::Left;
    case LayoutHAlign::Center:
        return TextHAlignment::Center;
    case LayoutHAlign::Right:
        return TextHAlignment::Right;
    }
    return TextHAlignment::Left;
}

TextVAlignment toTextAlignment(LayoutVAlign a) {
    switch (a) {
    case LayoutVAlign::Top:
        return TextVAlignment::Top;
    case LayoutVAlign::Middle:
        return TextVAlignment::Center;
    case LayoutVAlign::Bottom:
        return TextVAlignment::Bottom;
    }
    return TextVAlignment::Top;
}

Ref<Node> makeSprite(const LayoutNodeDescription& d) {
    requirePicture(d, d.picture);
    Ref<Sprite> sprite = Sprite::create();
    // With no frame found, as for a sprite without a picture, the node is still made and can be
    // given a frame later.
    if (Ref<SpriteFrame> frame = findPicture(d.picture)) {
        sprite->setSpriteFrame(frame);
    }
    return sprite;
}

Ref<Node> makeImage(const LayoutNodeDescription& d) {
    requirePicture(d, d.picture);
    return d.picture.empty() ? ImageView::create() : ImageView::create(d.picture);
}

Ref<Node> makeButton(const LayoutNodeDescription& d) {
    // All three pictures are checked before the button is created, so the message names the node
    // and the picture at fault.
    for (const std::string* picture : {&d.normal, &d.pressed, &d.disabled}) {
        requirePicture(d, *picture);
    }
    Ref<Button> button = Button::create(d.normal, d.pressed, d.disabled);
    button->setPressZoomEnabled(d.pressZoom);
    // Font, size and colour are applied only along with a title. A button described without one
    // keeps its own title defaults, even if the file sets "fontSize".
    if (!d.title.empty()) {
        button->setTitleFontName(d.font);
        button->setTitleFontSize(d.fontSize);
        button->setTitleColor(d.titleColor);
        button->setTitleText(d.title);
    }
    return button;
}

Ref<Node> makeText(const LayoutNodeDescription& d) {
    Ref<Text> text = Text::create();
    text->setFontName(d.font);
    text->setFontSize(d.fontSize);
    text->setTextHorizontalAlignment(toTextAlignment(d.hAlign));
    text->setTextVerticalAlignment(toTextAlignment(d.vAlign));
    text->setTextAreaSize(d.dimensions);
    // The description's colour becomes the text colour, fully opaque; the node's opacity is
    // applied separately in makeNode.
    text->setTextColor({d.color.r, d.color.g, d.color.b, 255});
    text->setTextOutline({d.outlineColor.r, d.outlineColor.g, d.outlineColor.b, 255}, d.outlineWidth);
    text->setString(d.text);
    return text;
}

Ref<Node> makeScrollView(const LayoutNodeDescription& d) {
    Ref<ScrollView> view = ScrollView::create();
    // Without a size the view is 0 by 0. Without an inner size the container is as large as the
    // view, which leaves nothing to scroll.
    const Size size = d.size.value_or(Size());
    view->setViewSize(size);
    view->setInnerContainerSize(d.innerSize.value_or(size));
    view->setDirection(d.direction == LayoutScrollDirection::Horizontal ? ScrollDirection::Horizontal
                                                                        : ScrollDirection::Vertical);
    view->setBounceEnabled(d.bounce);
    return view;
}

// Builds one node and, by recursion, everything below it. The order is type, common properties,
// children, and last the scroll position.
Ref<Node> makeNode(const LayoutNodeDescription& d) {
    Ref<Node> node;
    switch (d.type) {
    case LayoutNodeType::Node:
        // Only a plain node with a clip rectangle becomes a ClippingNode; the other types ignore
        // the field.
        if (d.clip) {
            Ref<ClippingNode> clipped = ClippingNode::create();
            clipped->setClippingRect(*d.clip);
            node = clipped;
        } else {
            node = Node::create();
        }
        break;
    case LayoutNodeType::Sprite:
        node = makeSprite(d);
        break;
    case LayoutNodeType::Image:
        node = makeImage(d);
        break;
    case LayoutNodeType::Button:
        node = makeButton(d);
        break;
    case LayoutNodeType::Text:
        node = makeText(d);
        break;
    case LayoutNodeType::ScrollView:
        node = makeScrollView(d);
        break;
    }
    node->setName(d.name);
    node->setPosition(d.position);
    // Every kind but the plain node turns and scales about its centre unless the file says otherwise.
    node->setAnchorPoint(d.anchor.value_or(d.type == LayoutNodeType::Node ? Vec2(0, 0) : Vec2(0.5f, 0.5f)));
    // A scroll view got its size in makeScrollView. For the others an absent size leaves what the
    // maker set up, such as a picture's own size.
    if (d.size && d.type != LayoutNodeType::ScrollView) {
        node->setContentSize(*d.size);
    }
    node->setScale(d.scale.x, d.scale.y);
    node->setRotation(d.rotationDegrees);
    node->setVisible(d.visible);
    // The reader keeps opacity within 0 to 255. A description filled in by code must do the same,
    // as 256 would wrap to 0 in this cast.
    node->setOpacity(static_cast<std::uint8_t>(d.opacity));
    if (d.type != LayoutNodeType::Text) { // a text's colour is its text colour
        node->setColor(d.color);
    }
    node->setTag(d.tag);

    // Children of a scroll view go into its container, so that they move with the scrolling; those
    // of other nodes are added directly.
    auto* view = dynamic_cast<ScrollView*>(node.get());
    Node* parentOfChildren = view ? view->getContainer() : node.get();
    for (const LayoutNodeDescription& child : d.children) {
        Ref<Node> built = makeNode(child);
        parentOfChildren->addChild(built, child.zOrder);
    }
    // Needs the view and inner sizes to be set already, as the offset is worked out from the
    // view's current state.
    if (view && view->getDirection() == ScrollDirection::Vertical) {
        view->setContentOffset({0, view->minContainerOffset().y}); // a vertical list starts at its top
    }
    return node;
}

} // namespace

Ref<Node> LayoutLoader::build(const LayoutNodeDescription& root, const std::string& fileName,
                              std::string* error) {
    try {
        return makeNode(root);
    } catch (const JsonFormatError& e) {
        if (error) {
            *error = "layout " + fileName + ": " + e.message;
        }
        return nullptr;
    }
}

// A parse error is copied out unchanged. Without an error pointer a failure here or in build shows
// only as null; reporting to LoadFailures is left to load.
Ref<Node> LayoutLoader::loadFromString(std::string_view json, const std::string& fileName,
                                       std::string* error) {
    LayoutReadResult read = readLayout(json, fileName);
    if (!read.root) {
        if (error) {
            *error = read.error;
        }
        return nullptr;
    }
    return build(*read.root, fileName, error);
}

Ref<Node> LayoutLoader::load(const std::string& file, std::string* error) {
    std::string why;
    std::optional<std::string> json = FileUtils::shared().getStringFromFile(file);
    Ref<Node> root;
    if (!json) {
        why = "layout " + file + ": not found in the search paths; check the name and the search paths";
    } else {
        // The reason is always collected locally, so that it is at hand whether it goes to the
        // caller or to LoadFailures.
        root = loadFromString(*json, file, &why);
    }
    if (root) {
        return root;
    }
    // One or the other: a caller that passes error takes over the reporting, and LoadFailures
    // hears nothing.
    if (error) {
        *error = why;
    } else {
        LoadFailures::report(LoadKind::Layout, file, why);
    }
    return nullptr;
}

} // namespace engine
