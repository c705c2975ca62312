/*
 * Spawns small hierarchies from JSON, changes them, steps the world and compares the resulting
 * boxes, text, batches or canvas roots with values worked out by hand. A step has to come between
 * a change and its check, as layout is brought up to date there. Several tests walk a table of
 * changes in which each row builds on the state the rows before it left, so rows can't be
 * reordered or dropped on their own.
 */
#include "engine/ui/layout/Layout.h"
#include "engine/ui/UiFixture.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/events/Raycaster.h"
#include "engine/ui/graphics/Picture.h"
#include "engine/ui/text/Label.h"

namespace engine {
namespace {

using LayoutTest = UiFixture;

TEST_F(LayoutTest, AnchorsInsetsAndLayoutsPlaceTheBoxes) {
    SceneObject& canvas = Spawn(R"({"Canvas": {}, "Rectangle": {"size": [400, 200]}, "children": {
        "Corner": {"Rectangle": {"anchor": "TopRight", "size": [40, 20], "inset": 10}},
        "Bar": {"Rectangle": {"anchor": "BottomEdge", "size": [0, 30], "inset": [20, 5]}},
        "List": {"VerticalLayout": {"padding": 10, "spacing": 4}, "children": {
            "Head": {"LayoutElement": {"height": 50}}, "Off": {"active": false}, "Rest": {}}},
        "Grid": {"GridLayout": {"cellSize": [150, 40], "align": "TopLeft"},
                 "children": {"A": {}, "B": {}, "C": {}}}}})");
    Step();

    // The canvas spans -200 to 200 by -100 to 100. Corner ends 10 inside the top right, at (190,
    // 90). In the list, Head takes 90 down to 40 and Rest starts at 36, one spacing lower: the
    // inactive Off costs neither height nor spacing. Two cells of 150 fit into a width of 400, so
    // Grid/C opens the second row.
    const std::pair<std::string_view, Rect> cases[] = {
        {"Corner", {{150, 70}, {190, 90}}},     {"Bar", {{-180, -95}, {180, -65}}},
        {"List/Head", {{-190, 40}, {190, 90}}}, {"List/Rest", {{-190, -90}, {190, 36}}},
        {"Grid/B", {{-50, 60}, {100, 100}}},    {"Grid/C", {{-200, 20}, {-50, 60}}}};
    for (const auto& [path, expected] : cases) {
        EXPECT_EQ(BoundsOf(canvas, path), expected) << path;
    }
}

TEST_F(LayoutTest, ABoxSaysOnceThatALayoutPassResizedIt) {
    SceneObject& list = Spawn(R"({"Canvas": {}, "Rectangle": {"size": [400, 200]},
        "VerticalLayout": {}, "children": {"Head": {"LayoutElement": {"height": 50}}, "Rest": {}}})");
    Step();
    int resizes = 0;
    Rectangle& rest = Rectangle::Of(list.Child(1));
    // Added after the first step, so that the initial layout is not counted.
    rest.Resized.Add(&rest, [&] { ++resizes; });
    Step();
    EXPECT_EQ(resizes, 0);
    list.Child(0).Find<LayoutElement>()->SetPreferredHeight(80);
    // The second step would expose a box that reports the same change again. Rest shrinks from 150
    // to 200 - 80 = 120.
    Step(2);
    EXPECT_EQ(resizes, 1);
    EXPECT_EQ(rest.Size().y, 120.0f);
}

TEST_F(LayoutTest, ARootCanvasFollowsItsObjectAndKeepsItsDepth) {
    SceneObject& canvas = Spawn(R"({"position": [1, 2, 3], "Canvas": {}})");
    Step();
    Rectangle& rectangle = Rectangle::Of(canvas);
    EXPECT_EQ(rectangle.AnchoredPosition(), Vec2(1, 2));
    // Only x and y follow the rectangle; the depth of 3 has to survive.
    rectangle.SetAnchoredPosition({5, 6});
    Step();
    EXPECT_EQ(canvas.Position(), Vec3(5, 6, 3));
}

TEST_F(LayoutTest, TextWrapsShrinksAndObeysTagsOnlyWhenRich) {
    const Vec2 word = TextLayout("Zürich", {}).Size();
    // Room for two and a half words holds two with the space between them, so the third wraps. At
    // 0.6 of a word not even one fits, and it has to be split.
    EXPECT_EQ(TextLayout("Zürich Zürich Zürich", {}, word.x * 2.5f).LineCount(), 2);
    EXPECT_TRUE(TextLayout("Zürich", {}, word.x * 0.6f).BreaksAWord());
    EXPECT_NEAR(TextLayout("<size=75%>Zürich</size>", {.isRich = true}).Size().x, word.x * 0.75f,
                0.01f);
    EXPECT_EQ(TextLayout("<size=75%>a", {}).PlainText(), "<size=75%>a");

    SceneObject& label = Spawn(R"({"Rectangle": {"size": [100, 30]},
        "Label": {"text": "Panzergrenadier", "autoSize": [4, 60]}})");
    const TriangleStream& mesh = label.Find<Label>()->Mesh();
    // Fifteen letters make two triangles each. The assertion also keeps the loop below from
    // passing on an empty mesh.
    ASSERT_EQ(mesh.size(), 15u * 6u);
    for (const UiVertex& vertex : mesh) {
        // The box reaches 50 to either side; the other 3 units are slack for glyph quads that
        // overhang it.
        EXPECT_LT(std::abs(vertex.position.x), 53.0f);
    }
}

TEST_F(LayoutTest, GroupsAndMasksReachTheBatchesInHierarchyOrder) {
    Spawn(R"({"Canvas": {}, "Rectangle": {"size": [100, 100]}, "CanvasGroup": {"alpha": 0.5},
        "Picture": {}, "RectMask": {}, "children": {
            "Outside": {"Rectangle": {"size": [10, 10], "position": [200, 0]}, "Picture": {}},
            "Astride": {"Rectangle": {"size": [20, 20], "position": [50, 0]}, "Picture": {},
                        "CanvasGroup": {"alpha": 0.5}}}})");
    Step();
    std::vector<OverlayBatch> batches;
    UiSystem::Get().CollectOverlays({}, batches);

    // Outside starts at x = 195, beyond the mask's edge at 50, and so yields no batch.
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0].vertices[0].color.a, 0.5f);
    // Nested groups multiply: 0.5 * 0.5.
    EXPECT_EQ(batches[1].vertices[0].color.a, 0.25f);
    // The clip is in the picture's own space. Astride sits at x = 50, so the mask's -50 to 50
    // becomes -100 to 0.
    EXPECT_EQ(batches[1].clip, (Rect{{-100, -50}, {0, 50}}));
}

TEST_F(LayoutTest, TheCanvasSeesEveryChangeBelowIt) {
    SceneObject& canvas = Spawn(R"({"Canvas": {}, "Rectangle": {"size": [100, 100]}, "children": {
        "A": {"Picture": {}}, "B": {"Picture": {}, "children": {"B1": {"Picture": {}}}},
        "C": {}, "D": {"Picture": {}}}})");
    SceneObject& other = Spawn(R"({"Canvas": {}, "children": {"Stray": {"Picture": {}}}})");
    // Looks the path up anew on each call, because the changes below move and destroy objects.
    const auto part = [&](std::string_view path) { return canvas.FindChild(path); };
    // Each name is marked when faded (~) or answering the pointer (*).
    const auto seen = [&] {
        std::string names;
        // The context carries what a graphic inherits: Stray fades through the group on B, its
        // parent, without having one itself.
        canvas.Find<Canvas>()->VisitGraphics([&](Graphic& graphic, const GraphicContext& context) {
            names += graphic.Object().Name() + (context.alpha < 1.0f ? "~" : "") +
                     (context.raycaster ? "*" : "") + " ";
        });
        return names;
    };

    // The names must come in hierarchy order, parents before children. C is absent until it gets a
    // picture, and Stray belongs to the other canvas until it moves below B.
    const std::pair<std::function<void()>, std::string_view> changes[] = {
        {[] {}, "A B B1 D "},
        {[&] { SceneObject::Create("E", &canvas).Add<Picture>(); }, "A B B1 D E "},
        {[&] { part("C")->Add<Picture>(); }, "A B B1 C D E "},
        {[&] { part("B")->SetSiblingIndex(0); }, "B B1 A C D E "},
        {[&] { Destroy(*part("A")->Find<Picture>()); }, "B B1 C D E "},
        {[&] { other.Child(0).SetParent(part("B")); }, "B B1 Stray C D E "},
        {[&] { part("B/B1")->SetParent(&other); }, "B Stray C D E "},
        {[&] { Destroy(*part("E")); }, "B Stray C D "},
        // The object keeps as many components as before.
        {[&] {
             Destroy(*part("D")->Find<Picture>());
             part("D")->Add<CanvasGroup>();
         },
         "B Stray C "},
        {[&] { part("B")->Add<CanvasGroup>().SetAlpha(0.5f); }, "B~ Stray~ C "},
        {[&] { part("C")->Add<GraphicRaycaster>(); }, "B~ Stray~ C* "},
        {[&] { part("B")->SetActive(false); }, "C* "}};
    for (const auto& [change, expected] : changes) {
        change();
        Step();
        EXPECT_EQ(seen(), expected) << "expected " << expected;
    }
}

TEST_F(LayoutTest, ACanvasFindsItsRootAgainWheneverSomethingAboveChanges) {
    SceneObject& outer = Spawn(R"({"Canvas": {}, "children": {
        "Group": {"children": {"Inner": {"Canvas": {}}}}}})");
    SceneObject& holder = Spawn(R"({"children": {"Holder": {}}})").Child(0);
    SceneObject& group = outer.Child(0);
    Canvas& inner = *group.Child(0).Find<Canvas>();

    // The root is the topmost canvas above Inner, or Inner itself when there is none, as in the
    // second row. A canvas added to the group changes nothing while the holder above has one; once
    // that is destroyed, the group's takes over. In the last row the holder, with no canvas of its
    // own, still passes the search on to outer.
    const std::pair<std::function<void()>, const SceneObject*> changes[] = {
        {[] {}, &outer},
        {[&] { group.SetParent(&holder); }, &group.Child(0)},
        {[&] { holder.Add<Canvas>(); }, &holder},
        {[&] { group.Add<Canvas>(); }, &holder},
        {[&] { Destroy(*holder.Find<Canvas>()); }, &group},
        {[&] { holder.SetParent(&outer); }, &outer}};
    for (const auto& [change, expected] : changes) {
        change();
        Step();
        EXPECT_EQ(&inner.Root().Object(), expected) << expected->Name();
    }
}

TEST_F(LayoutTest, ABoxFindsARectangleAboveItOnceThereIsOne) {
    SceneObject& holder = Spawn(R"({"children": {"Panel": {"Canvas": {},
        "Rectangle": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [10, 10]}}}})");
    SceneObject& frame = Spawn(R"({"Rectangle": {"size": [60, 40]}})");
    Rectangle& panel = Rectangle::Of(holder.Child(0));

    // The anchors span the whole parent, so size is added to the parent's: 200 + 10 by 100 + 10.
    // With no rectangle above there is nothing to span, and the bare 10 by 10 remains.
    const std::pair<std::function<void()>, Vec2> changes[] = {
        {[] {}, {10, 10}},
        {[&] {
             holder.Add<Rectangle>().SetSizeOffset({200, 100});
         },
         {210, 110}},
        {[&] { Destroy(*holder.Find<Rectangle>()); }, {10, 10}},
        {[&] { panel.Object().SetParent(&frame); }, {70, 50}}};
    for (const auto& [change, expected] : changes) {
        change();
        Step();
        EXPECT_EQ(panel.Size(), expected);
    }
}

TEST_F(LayoutTest, ALayoutFollowsTheComponentsThatComeAndGo) {
    SceneObject& canvas = Spawn(R"({"Canvas": {}, "Rectangle": {"size": [100, 100]}, "children": {
        "Box": {"Rectangle": {"size": [50, 10]},
                "children": {"Item": {"LayoutElement": {"height": 30}}}}}})");
    SceneObject& box = canvas.Child(0);
    LayoutElement& item = *box.Child(0).Find<LayoutElement>();
    Step();
    // Without a layout the item's 30 has no say in the size of the box.
    EXPECT_EQ(Rectangle::Of(box).Size().y, 10.0f);

    box.Add<VerticalLayout>();
    box.Add<SizeToContent>();
    Step();
    EXPECT_EQ(Rectangle::Of(box).Size().y, 30.0f);
    item.SetPreferredHeight(40.0f);
    Step();
    EXPECT_EQ(Rectangle::Of(box).Size().y, 40.0f);

    Destroy(*box.Find<SizeToContent>());
    Step();
    item.SetPreferredHeight(50.0f);
    Step();
    // The box keeps the last size it was fitted to, 40, and doesn't return to its original 10. The
    // vertical layout is still there, so the item grows to 50 and sticks out.
    EXPECT_EQ(Rectangle::Of(box).Size().y, 40.0f);
    EXPECT_EQ(Rectangle::Of(box.Child(0)).Size().y, 50.0f);
}

TEST_F(LayoutTest, AGroupFollowsItsChildrenAndWhatTheyHold) {
    SceneObject& list = Spawn(R"({"Canvas": {}, "Rectangle": {"size": [100, 100]}, "children": {
        "List": {"Rectangle": {"size": [50, 0]}, "VerticalLayout": {}, "SizeToContent": {},
                 "children": {"A": {"LayoutElement": {"height": 20}},
                              "B": {"Rectangle": {"size": [50, 10]}}}}}})")
                            .Child(0);
    SceneObject& first = list.Child(0);
    SceneObject& second = list.Child(1);
    // Steps before measuring, so each call sees the changes made since the one before.
    const auto height = [&] {
        Step();
        return Rectangle::Of(list).Size().y;
    };
    // B has no layout element and counts with its rectangle's own height: 20 + 10.
    EXPECT_EQ(height(), 30.0f);

    auto& element = second.Add<LayoutElement>();
    element.SetPreferredHeight(40.0f);
    EXPECT_EQ(height(), 60.0f);
    second.SetActive(false);
    EXPECT_EQ(height(), 20.0f);
    second.SetActive(true);
    element.SetEnabled(false);
    // With its element disabled B falls back to its rectangle's 10, not to the 40 it had asked
    // for. Destroying the element below must have the same effect.
    EXPECT_EQ(height(), 30.0f);
    element.SetEnabled(true);
    Destroy(element);
    EXPECT_EQ(height(), 30.0f);

    Destroy(first);
    EXPECT_EQ(height(), 10.0f);
    SceneObject::Create("C", &list).Add<LayoutElement>().SetPreferredHeight(5.0f);
    EXPECT_EQ(height(), 15.0f);
}

} // namespace
} // namespace engine
