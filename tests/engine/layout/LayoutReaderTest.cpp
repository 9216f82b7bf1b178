/*
 * Feeds JSON text to readLayout and checks the tree or the error that comes back. One test reads a
 * document with a text, a button and a scroll view and compares the fields, one runs a table of
 * broken documents against the expected messages, and one nests nodes far past the depth limit. A
 * result is judged by its root: set when the document was accepted, unset with error filled when
 * it was rejected.
 */
#include "engine/layout/LayoutReader.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

/// A document around one root node given as JSON text.
std::string document(const std::string& root) {
    // Adds the header and the last closing brace, so root has to be a complete JSON value unless a
    // case wants broken syntax.
    return R"({"format": "layout", "version": 1, "root": )" + root + "}";
}

// The text node sets most of its keys to values that differ from the defaults, while the button
// leaves many out, so between them they show both reading and defaulting. The root's "note" key
// must not cause a failure.
TEST(LayoutReader, EveryKeyIsReadWithItsTypeAndDefaultsFillTheRest) {
    LayoutReadResult r = readLayout(document(R"({
        "name": "Root", "type": "node", "note": "unknown keys are ignored",
        "children": [
          {"name": "Score", "type": "text", "position": [10, 20.5], "anchor": [0, 1], "size": [100, 40],
           "scale": 2, "rotation": 90, "visible": false, "opacity": 128, "color": [1, 2, 3], "tag": 7,
           "zOrder": -1, "text": "123", "font": "a.otf", "fontSize": 30, "hAlign": "right",
           "vAlign": "middle", "dimensions": [200, 0], "outlineWidth": 2.5, "outlineColor": [4, 5, 6]},
          {"name": "Go", "type": "button", "normal": "n.png", "pressed": "p.png", "title": "OK",
           "titleColor": [9, 8, 7], "pressZoom": false, "scale": [1, 3]},
          {"name": "List", "type": "scrollview", "direction": "horizontal", "bounce": false,
           "innerSize": [900, 100], "children": [{"name": "Inner", "type": "sprite", "picture": "x.png"}]}
        ]})"),
                                    "Good.csb");
    // Stops here if reading failed, since the next line dereferences the root; the reader's own
    // error is printed as the reason.
    ASSERT_TRUE(r.root) << r.error;
    const LayoutNodeDescription& root = *r.root;
    EXPECT_EQ(root.name, "Root");
    EXPECT_EQ(root.type, LayoutNodeType::Node);
    // A missing anchor or size stays unset instead of taking a default value, so a user of the
    // description can tell "not given" from "given as zero".
    EXPECT_FALSE(root.anchor);
    EXPECT_FALSE(root.size);
    ASSERT_EQ(root.children.size(), 3u);

    const LayoutNodeDescription& text = root.children[0];
    EXPECT_EQ(text.type, LayoutNodeType::Text);
    // 20.5 has an exact float form, so plain equality is enough; the same goes for the outline
    // width of 2.5.
    EXPECT_EQ(text.position, Vec2(10, 20.5f));
    EXPECT_EQ(text.anchor, Vec2(0, 1));
    EXPECT_EQ(text.size, Size(100, 40));
    // A single number scales both axes, so 2 becomes (2, 2). The button below gives the pair [1,
    // 3] and keeps the axes apart.
    EXPECT_EQ(text.scale, Vec2(2, 2));
    EXPECT_EQ(text.rotationDegrees, 90);
    EXPECT_FALSE(text.visible);
    EXPECT_EQ(text.opacity, 128);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(text.color, (Color3B{1, 2, 3}));
    EXPECT_EQ(text.tag, 7);
    EXPECT_EQ(text.zOrder, -1);
    EXPECT_EQ(text.text, "123");
    EXPECT_EQ(text.font, "a.otf");
    EXPECT_EQ(text.fontSize, 30);
    EXPECT_EQ(text.hAlign, LayoutHAlign::Right);
    // "middle" is a vertical word only: the table of broken files gives it to hAlign and expects a
    // rejection.
    EXPECT_EQ(text.vAlign, LayoutVAlign::Middle);
    EXPECT_EQ(text.dimensions, Size(200, 0));
    EXPECT_EQ(text.outlineWidth, 2.5f);
    EXPECT_EQ(text.outlineColor, (Color3B{4, 5, 6}));

    const LayoutNodeDescription& button = root.children[1];
    EXPECT_EQ(button.normal, "n.png");
    EXPECT_EQ(button.pressed, "p.png");
    // A missing "disabled" picture reads as an empty string and is no error, whereas a button
    // without "normal" is rejected in the next test.
    EXPECT_EQ(button.disabled, "");
    EXPECT_EQ(button.title, "OK");
    EXPECT_EQ(button.titleColor, (Color3B{9, 8, 7}));
    EXPECT_FALSE(button.pressZoom);
    EXPECT_EQ(button.scale, Vec2(1, 3));
    // The button's JSON has no position, opacity, tag or fontSize, so these four checks pin the
    // defaults: the origin, 255, -1 and 24.
    EXPECT_EQ(button.position, Vec2(0, 0));
    EXPECT_EQ(button.opacity, 255);
    EXPECT_EQ(button.tag, -1);
    EXPECT_EQ(button.fontSize, 24);

    const LayoutNodeDescription& list = root.children[2];
    EXPECT_EQ(list.direction, LayoutScrollDirection::Horizontal);
    EXPECT_FALSE(list.bounce);
    EXPECT_EQ(list.innerSize, Size(900, 100));
    ASSERT_EQ(list.children.size(), 1u);
    EXPECT_EQ(list.children[0].picture, "x.png");
}

TEST(LayoutReader, ABrokenFileIsRejectedNamingTheFileTheNodeAndTheRemedy) {
    // One broken document and a piece of the error it must produce. The piece may stop early, as
    // with "not valid JSON: ", where the rest of the wording is left open.
    struct Case {
        std::string json;
        std::string message;
    };
    // Leaves the children array and the root object open. A case appends its nodes and "]}", and
    // document() closes the outermost object. With "7]}" the array becomes [7], and the error
    // speaks of child 1, so children are counted from 1.
    const std::string child = R"({"name": "Root", "type": "node", "children": [)";
    // The cases move from the JSON syntax to the document's own keys and then to single nodes.
    // Values such as 1e39 are valid JSON and fit a double, but exceed the largest float of about
    // 3.4e38, so they have to be refused before being narrowed. Other limits are tighter: an
    // outlineWidth of 17 fails against a maximum of 16.
    const Case cases[] = {
        {R"({"format": "layout", "version": 1, "root": {)", "not valid JSON: "},
        {R"([1, 2])", "the document: must be a JSON object"},
        {R"({"format": "animation", "version": 1, "root": {}})",
         "the document: \"format\" must be \"layout\"; is this a layout file?"},
        {R"({"format": "layout", "version": 2, "root": {}})", "\"version\" must be 1"},
        {R"({"format": "layout", "version": 1})", "the document: needs \"root\"; add the root node object"},
        {document(child + R"({"name": "Text_Score", "type": "label"}]})"),
         "node \"Text_Score\" has unknown type \"label\"; use one of node, sprite, image, button, text, "
         "scrollview"},
        {document(child + R"({"name": "A", "type": "node"}, {"type": "node"}]})"),
         "child 2 of node \"Root\": needs \"name\"; give every node a name"},
        {document(R"({"name": "Root"})"), "node \"Root\": needs \"type\"; use one of"},
        {document(child + R"({"name": "A", "type": "node", "position": [1]}]})"),
         "node \"A\": \"position\" must be [x, y], two numbers"},
        {document(child + R"({"name": "A", "type": "node", "size": [-1, 5]}]})"),
         "node \"A\": \"size\" must be [width, height], two numbers of at least 0"},
        {document(child + R"({"name": "A", "type": "node", "opacity": 300}]})"),
         "node \"A\": \"opacity\" must be a whole number from 0 to 255"},
        {document(child + R"({"name": "A", "type": "node", "color": [1, 2]}]})"),
         "node \"A\": \"color\" must be [r, g, b], whole numbers from 0 to 255"},
        {document(child + R"({"name": "A", "type": "node", "visible": "yes"}]})"),
         "node \"A\": \"visible\" must be true or false"},
        {document(child + R"({"name": "A", "type": "node", "scale": "big"}]})"),
         "node \"A\": \"scale\" must be a number or [sx, sy]"},
        {document(child + R"({"name": "B", "type": "button", "pressed": "p.png"}]})"),
         "node \"B\": needs \"normal\"; name the picture the button shows"},
        {document(child + R"({"name": "T", "type": "text", "hAlign": "middle"}]})"),
         "node \"T\": \"hAlign\" is \"middle\"; use one of left, center, right"},
        {document(child + R"({"name": "T", "type": "text", "fontSize": 0}]})"),
         "node \"T\": \"fontSize\" must be a number above 0"},
        {document(child + R"({"name": "S", "type": "scrollview", "direction": "diagonal"}]})"),
         "node \"S\": \"direction\" is \"diagonal\"; use one of horizontal, vertical"},
        {document(child + R"({"name": "S", "type": "node", "children": {}}]})"),
         "node \"S\": \"children\" must be an array of nodes"},
        {document(child + "7]}"), "child 1 of node \"Root\": must be a JSON object"},
        // Numbers the engine would keep as infinity, or its consumers could not take.
        {document(child + R"({"name": "A", "type": "node", "position": [1e300, 0]}]})"),
         "node \"A\": \"position\" must be [x, y], two numbers from -3.4e38 to 3.4e38"},
        {document(child + R"({"name": "A", "type": "node", "anchor": [0, -1e39]}]})"),
         "node \"A\": \"anchor\" must be [x, y], two numbers from -3.4e38 to 3.4e38"},
        {document(child + R"({"name": "A", "type": "node", "scale": 1e39}]})"),
         "node \"A\": \"scale\" must be a number or [sx, sy], numbers from -3.4e38 to 3.4e38"},
        {document(child + R"({"name": "A", "type": "node", "scale": [1, 1e39]}]})"),
         "node \"A\": \"scale\" must be a number or [sx, sy], numbers from -3.4e38 to 3.4e38"},
        {document(child + R"({"name": "A", "type": "node", "rotation": -1e39}]})"),
         "node \"A\": \"rotation\" must be a number from -3.4e38 to 3.4e38"},
        {document(child + R"({"name": "A", "type": "node", "size": [1e39, 1]}]})"),
         "node \"A\": \"size\" must be [width, height], two numbers of at least 0 and at most 3.4e38"},
        {document(child + R"({"name": "T", "type": "text", "fontSize": 1e9}]})"),
         "node \"T\": \"fontSize\" must be a number above 0 and at most 1000 (is 1e+09)"},
        {document(child + R"({"name": "B", "type": "button", "normal": "n.png", "fontSize": 1e9}]})"),
         "node \"B\": \"fontSize\" must be a number above 0 and at most 1000 (is 1e+09)"},
        {document(child + R"({"name": "T", "type": "text", "dimensions": [5000, 10]}]})"),
         "node \"T\": \"dimensions\" must be [width, height], two numbers of at least 0 and at most 4096"},
        {document(child + R"({"name": "C", "type": "node", "clip": [0, 0, 0, 10]}]})"),
         "node \"C\": \"clip\" must be [x, y, width, height], numbers with a width and height above 0"},
        {document(child + R"({"name": "C", "type": "node", "clip": [0, 0, 10]}]})"),
         "node \"C\": \"clip\" must be [x, y, width, height]"},
        {document(child + R"({"name": "T", "type": "text", "outlineWidth": 17}]})"),
         "node \"T\": \"outlineWidth\" must be a number from 0 to 16 (is 17)"},
        {document(child + R"({"name": "S", "type": "scrollview", "innerSize": [10, 1e39]}]})"),
         "node \"S\": \"innerSize\" must be [width, height], two numbers of at least 0"},
    };
    for (const Case& c : cases) {
        LayoutReadResult r = readLayout(c.json, "Broken.csb");
        // These are EXPECT checks, so one wrong message does not hide the results of the cases
        // after it.
        EXPECT_FALSE(r.root) << c.json;
        // rfind with position 0 can match only at the very start, which makes this a "starts with"
        // test: 0 on a match, npos otherwise.
        EXPECT_EQ(r.error.rfind("layout Broken.csb: ", 0), 0u) << r.error;
        EXPECT_NE(r.error.find(c.message), std::string::npos)
            << "got: " << r.error << "\nwanted: " << c.message;
    }
}

TEST(LayoutReader, ATreeNestedBeyondAnyLayoutIsRejectedNotRecursedInto) {
    // Deep enough to overflow the stack of any reader that recurses once per level.
    std::string nested;
    // Each level opens an object and an array, so the text holds 400,000 nested containers in
    // roughly 9 MB, far above the limit of 64 named in the error.
    constexpr int kLevels = 200'000;
    for (int i = 0; i < kLevels; ++i) {
        nested += R"({"name": "n", "type": "node", "children": [)";
    }
    nested += R"({"name": "leaf", "type": "node"})";
    // Closes each children array and then its node, as many times as they were opened. The text
    // stays well-formed, so the rejection must come from the depth and not from the syntax.
    for (int i = 0; i < kLevels; ++i) {
        nested += "]}";
    }
    LayoutReadResult r = readLayout(document(nested), "Deep.csb");
    EXPECT_FALSE(r.root);
    EXPECT_NE(r.error.find("nested more than 64 deep"), std::string::npos) << r.error;
}

} // namespace
