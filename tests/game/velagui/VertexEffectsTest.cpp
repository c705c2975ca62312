/*
 * Checks the vertex effects, and the animations that drive them, by the positions of the vertices
 * they leave in a graphic's mesh. Each test spawns a quad, adds an effect or animation to it, and
 * reads the mesh again after a change of settings or some played time. Expected corners are worked
 * out by hand from a quad 100 wide and 200 high.
 */
#include "engine/ui/graphics/Picture.h"
#include "game/velagui/segues/MeshAnimations.h"
#include "support/VelaGuiTest.h"

namespace Zelkova {
namespace {

using engine::SceneObject;
using engine::TriangleStream;
using engine::Vec3;

constexpr float Near = 0.01f;

class VertexEffectsTest : public support::VelaGuiTest {
protected:
    /// One textured quad, centred on its object: x from -50 to 50 and y from -100 to 100.
    static SceneObject& AddQuad() {
        return Spawn(R"({"Rectangle": {"size": [100, 200]}, "RawPicture": {}})");
    }

    // Marks the graphic dirty first, because a test changes an effect's fields directly and the
    // mesh must be built again to show them. It hands out a reference, so a test that needs the
    // shape from before a change keeps a copy.
    static const TriangleStream& MeshOf(SceneObject& object) {
        auto* const graphic = object.Find<engine::Graphic>();
        graphic->MarkDirty();
        return graphic->Mesh();
    }

    static void ExpectAt(const engine::UiVertex& vertex, Vec3 position) {
        EXPECT_NEAR(vertex.position.x, position.x, Near);
        EXPECT_NEAR(vertex.position.y, position.y, Near);
        EXPECT_NEAR(vertex.position.z, position.z, Near);
    }
};

TEST_F(VertexEffectsTest, ATurnSwingsTheFarEdgeOutOfThePlaneAboutTheAxis) {
    SceneObject& quad = AddQuad();
    auto& turn = quad.Add<RotateVertexEffect>();
    // The axis runs up through the left edge, so corners 0 and 1 lie on it and must not move.
    turn.rotateOrigin = {-50.0f, 0.0f, 0.0f};
    turn.axis = engine::Axis::Up;

    const TriangleStream flat = MeshOf(quad);
    ASSERT_EQ(flat.size(), 6U);
    ExpectAt(flat[2], {50.0f, 100.0f, 0.0f});

    turn.rot = -90.0f;
    const TriangleStream& turned = MeshOf(quad);
    ExpectAt(turned[0], {-50.0f, -100.0f, 0.0f});
    // The right edge, 100 wide of the axis, now stands that far out along +z.
    ExpectAt(turned[2], {-50.0f, 100.0f, 100.0f});
    ExpectAt(turned[4], {-50.0f, -100.0f, 100.0f});
}

TEST_F(VertexEffectsTest, AFoldCreasesAPlainImageAndStandsItsUpperHalfUp) {
    SceneObject& quad = AddQuad();
    auto& fold = quad.Add<FoldVertexEffect>();
    fold.isFrom = true;
    fold.rot = 90.0f;

    // The fold line is left at its default, y = 0, which cuts the quad into two of six vertices
    // each: 0 to 5 below the crease and 6 to 11 above it.
    const TriangleStream& folded = MeshOf(quad);
    ASSERT_EQ(folded.size(), 12U);
    // The lower quad stays; its top corners are the crease, half way up the texture.
    ExpectAt(folded[0], {-50.0f, -100.0f, 0.0f});
    ExpectAt(folded[1], {-50.0f, 0.0f, 0.0f});
    ExpectAt(folded[2], {50.0f, 0.0f, 0.0f});
    EXPECT_NEAR(folded[1].uv.y, 0.5f, Near);
    EXPECT_NEAR(folded[2].uv.y, 0.5f, Near);
    // The upper quad's top is turned onto the crease line and out towards the viewer.
    ExpectAt(folded[7], {-50.0f, 0.0f, -100.0f});
    ExpectAt(folded[8], {50.0f, 0.0f, -100.0f});

    // With isFrom off the halves swap parts: the lower one turns and the upper one stays. Vertex 0
    // was 100 below the crease, so a quarter turn puts it at the crease's height and 100 out along
    // -z.
    fold.isFrom = false;
    fold.rot = -90.0f;
    const TriangleStream& unfolding = MeshOf(quad);
    ExpectAt(unfolding[0], {-50.0f, 0.0f, -100.0f});
    ExpectAt(unfolding[8], {50.0f, 100.0f, 0.0f});
}

TEST_F(VertexEffectsTest, AFoldSplitsNothingButASingleQuadCrossedByItsLine) {
    SceneObject& quad = AddQuad();
    // A line at y = 100 only touches the top edge, so there is nothing to cut and the six vertices
    // stay.
    quad.Add<FoldVertexEffect>().halfY = 100.0f;
    EXPECT_EQ(MeshOf(quad).size(), 6U);

    // Rounded corners take more than one quad, and such a mesh keeps its vertex count. Its
    // vertices above the line are turned all the same: after 90 degrees none stands higher than
    // the crease.
    SceneObject& panel = Spawn(R"({"Rectangle": {"size": [100, 200]}, "Picture": {"radius": 4}})");
    const std::size_t plain = MeshOf(panel).size();
    ASSERT_NE(plain, 6U);
    auto& fold = panel.Add<FoldVertexEffect>();
    fold.isFrom = true;
    fold.rot = 90.0f;
    const TriangleStream& folded = MeshOf(panel);
    EXPECT_EQ(folded.size(), plain);
    for (const engine::UiVertex& vertex : folded)
        EXPECT_LE(vertex.position.y, Near);
}

TEST_F(VertexEffectsTest, AScreechLeansTheTopByAQuarterOfTheHeightTimesTheInclination) {
    struct Case {
        bool isFrom;
        float rootHeight;
        float topShift;
    };
    // With a height of 200 and an inclination of 1 the top moves 200 / 4 * 1 = 50, to the right
    // with isFrom and to the left without. A root without height gives no lean at all.
    for (const Case& c :
         {Case{true, 200.0f, 50.0f}, Case{false, 200.0f, -50.0f}, Case{true, 0.0f, 0.0f}}) {
        SceneObject& quad = AddQuad();
        auto& screech = quad.Add<ScreechVertexEffect>();
        screech.inclination = 1.0f;
        screech.isFrom = c.isFrom;
        // The lean grows from rootBottom, which is the quad's lower edge here, so vertex 0 stays
        // where it was.
        screech.rootBottom = -100.0f;
        screech.rootHeight = c.rootHeight;
        screech.rootHeightFourth = c.rootHeight * 0.25f;

        const TriangleStream& leaning = MeshOf(quad);
        ExpectAt(leaning[0], {-50.0f, -100.0f, 0.0f});
        ExpectAt(leaning[2], {50.0f + c.topShift, 100.0f, 0.0f});
    }
}

TEST_F(VertexEffectsTest, AFoldRunsAtASteadySpeedAndLeavesTheImageFlat) {
    SceneObject& quad = AddQuad();
    auto& animation = quad.Add<FoldAnimation>();
    animation.SetUp(engine::Rectangle::Of(quad), AnimationDirection::Out);
    animation.Start(1.0f, false);
    EXPECT_TRUE(animation.RunAnimationRoutine().IsRunning());

    Play(0.5f);
    const TriangleStream& halfWay = MeshOf(quad);
    // The tolerance of 3 around 70.7 allows an angle about 2.4 degrees off, which is some 0.027
    // seconds at 90 degrees a second.
    ASSERT_EQ(halfWay.size(), 12U);
    // About 45 degrees: the upper half's top is as far out as it is above the crease.
    EXPECT_NEAR(halfWay[7].position.y, 100.0f * std::sqrt(0.5f), 3.0f);
    EXPECT_NEAR(halfWay[7].position.z, -100.0f * std::sqrt(0.5f), 3.0f);

    // Now 1.1 seconds have played, past the animation's one second.
    Play(0.6f);
    EXPECT_TRUE(animation.IsFinished());
    EXPECT_FALSE(animation.RunAnimationRoutine().IsRunning());
    // The effect is looked for only after one more frame, and the mesh must then be back to a
    // single uncut quad.
    Step();
    EXPECT_FALSE(quad.Find<VelaVertexEffect>());
    const TriangleStream& flat = MeshOf(quad);
    ASSERT_EQ(flat.size(), 6U);
    ExpectAt(flat[2], {50.0f, 100.0f, 0.0f});
}

TEST_F(VertexEffectsTest, AFlipTurnsAboutTheMiddleOfItsEdgeOrOfTheOppositeOneWhenReversed) {
    // Corners of the quad: 0 bottom left, 1 top left, 2 top right, 4 bottom right.
    struct Case {
        TransitionEdge edge;
        bool reverseEdge;
        std::array<int, 2> onAxis;
        std::array<int, 2> swung;
    };
    for (const Case& c : {Case{TransitionEdge::Left, false, {0, 1}, {2, 4}},
                          Case{TransitionEdge::Left, true, {2, 4}, {0, 1}},
                          Case{TransitionEdge::Top, false, {1, 2}, {0, 4}}}) {
        SceneObject& quad = AddQuad();
        // This is a copy, since the mesh is built anew once the flip has moved it.
        const TriangleStream flat = MeshOf(quad);
        auto& flip = quad.Add<FlipAnimation>();
        flip.SetUp(engine::Rectangle::Of(quad), AnimationDirection::In);
        flip.SetEdgeSettings({c.edge});
        flip.Start(1.0f, c.reverseEdge);
        Step();

        // Nearly edge-on at first: the far side stands out of the plane by almost its full width.
        const TriangleStream& turned = MeshOf(quad);
        // A flip at the top edge turns about a horizontal line, so the far side is the quad's
        // height away, not its width. Passing 95% of that distance in z takes a turn of more than
        // about 72 degrees. The sign of z is left open.
        const float width = c.edge == TransitionEdge::Top ? 200.0f : 100.0f;
        for (const int corner : c.onAxis)
            ExpectAt(turned[corner], flat[corner].position);
        for (const int corner : c.swung) {
            EXPECT_GT(std::abs(turned[corner].position.z), width * 0.95f);
        }
    }
}

} // namespace
} // namespace Zelkova
