/*
 * Reads the numbers of the one shape that an item names and turns them into rings, profiles or
 * outlines, which the functions of Solids.h make into faces. MakeShape chooses the reader. Solids
 * go through Loft, Lathe, Blob or Belt, while flat shapes go through Decal, which winds them to
 * face one side. Sizes in a recipe are full sizes and are halved here, but radii are used as they
 * are.
 */
#include "assets/model/Shapes.h"

#include <glm/gtc/quaternion.hpp>

namespace assets {
namespace {

constexpr int RoundSides = 8;
constexpr int RodSides = 4;

// Both limits are inclusive. Callers index the result without further checks, so the limits must
// match the places they read.
std::vector<float> Numbers(const Json& list, std::size_t fewest, std::size_t most) {
    const auto numbers = list.As<std::vector<float>>();
    if (numbers.size() < fewest || numbers.size() > most) list.Fail("wrong count of numbers");
    return numbers;
}

const std::vector<Json>& Rows(const Json& list, std::size_t fewest) {
    if (list.Items().size() < fewest) list.Fail("too few entries");
    return list.Items();
}

std::vector<Vec2> Points(const Json& list, std::size_t fewest) {
    Rows(list, fewest);
    return list.As<std::vector<Vec2>>();
}

int Sides(const Json& item, int fallback) {
    const int sides = item.Get("sides", fallback);
    // The fallbacks in use are 3 or more, so a failure means that the item has a "sides" member to
    // report.
    if (sides < 3) item["sides"].Fail("a solid needs at least 3 sides");
    return sides;
}

// The turn comes before the offset. The matrix may also stretch, as Lump uses it.
Faces Moved(Faces faces, const glm::mat3& turn, Vec3 offset = {}) {
    for (Face& face : faces) {
        for (Corner& corner : face)
            corner.position = turn * corner.position + offset;
    }
    return faces;
}

/// A level rectangle with its rear and front corners cut off.
Ring Deck(float y, float halfWidth, float rear, float front, float rearCut, float frontCut) {
    // The eight points keep the same order in every deck, because Loft joins points by index. Half
    // width 1, front 2 and a front cut of 0.5 put the cut corner between (1, y, 1.5) and (0.5, y,
    // 2). A cut of 0 makes the pair coincide, and MakeFace then drops one.
    const float w = halfWidth;
    return {{w, y, rear + rearCut},   {w, y, front - frontCut},  {w - frontCut, y, front},
            {frontCut - w, y, front}, {-w, y, front - frontCut}, {-w, y, rear + rearCut},
            {rearCut - w, y, rear},   {w - rearCut, y, rear}};
}

Faces Box(const Json& item) {
    const Vec3 half = item["box"].As<Vec3>() / 2.0f;
    // Full width and depth of the upper side, the same as the base unless given.
    const Vec2 top = item.Get("top", Vec2(half.x, half.z) * 2.0f) / 2.0f;
    const Vec2 shift = item.Get("shift", Vec2(0.0f));
    const float bevel = item.Get("bevel", 0.0f);

    const auto upperDeck = [&](float y, float inset) {
        // The cut shrinks to 0 as the inset reaches the bevel, so the uppermost ring has square
        // corners.
        const float cut = (bevel - inset) * 0.7f;
        Ring ring = Deck(y, top.x - inset, inset - top.y, top.y - inset, cut, cut);
        for (Vec3& point : ring)
            point += Vec3(shift.x, 0.0f, shift.y);
        return ring;
    };
    // A box of height 1 with bevel 0.1 gets rings at -0.5, 0.4 and 0.5. The lowest is neither
    // shifted nor inset, so "shift" makes the box lean and the bottom edge stays sharp.
    std::vector<Ring> rings{Deck(-half.y, half.x, -half.z, half.z, bevel * 0.7f, bevel * 0.7f)};
    if (bevel > 0) rings.push_back(upperDeck(half.y - bevel, 0.0f));
    rings.push_back(upperDeck(half.y, bevel));
    return Loft(rings);
}

Faces Hull(const Json& item) {
    std::vector<Ring> rings;
    for (const Json& deck : Rows(item["hull"], 2)) {
        // A deck is height, width, rear, front, then the optional rear and front cuts, which
        // resize fills with 0.
        std::vector<float> n = Numbers(deck, 4, 6);
        n.resize(6);
        rings.push_back(Deck(n[0], n[1] / 2, n[2], n[3], n[4], n[5]));
    }
    return Loft(rings);
}

Faces Plan(const Json& item) {
    const std::vector<Vec2> rightHalf = Points(item["plan"], 2);
    std::vector<Ring> rings;
    for (const Json& level : Rows(item["levels"], 2)) {
        // A level is height, scale of x, scale of z, then an optional offset along z.
        std::vector<float> n = Numbers(level, 3, 4);
        n.resize(4);
        Ring& ring = rings.emplace_back();
        for (const Vec2& point : rightHalf)
            ring.emplace_back(point.x * n[1], n[0], point.y * n[2] + n[3]);
        // Runs back through the right half to close the loop: points 0, 1, 2 are followed by the
        // mirrored 2, 1, 0. The test i-- > 0 lets an unsigned index reach 0 and stop.
        for (std::size_t i = rightHalf.size(); i-- > 0;)
            ring.push_back(ring[i] * Vec3(-1, 1, 1));
    }
    return Loft(rings);
}

Faces Profile(const Json& item) {
    Ring left;
    Ring right;
    for (const Json& point : Rows(item["profile"], 3)) {
        const std::vector<float> n = Numbers(point, 2, 3);
        // A third number overrides the width at that point. The item's "width" is read only for
        // points without one.
        const float width = n.size() == 3 ? n[2] : item["width"].As<float>();
        left.emplace_back(-width / 2, n[1], n[0]);
        right.emplace_back(width / 2, n[1], n[0]);
    }
    // The two outlines are the ends of the loft, so its caps become the flanks, which may be
    // concave.
    return Loft({left, right});
}

Faces Turned(const Json& item, const std::vector<Vec2>& profile) {
    // Each matrix turns the lathe's y axis onto x, y or z, in the order of the choices below. All
    // are pure rotations and keep the winding.
    const std::array<glm::mat3, 3> turns{glm::mat3(0, -1, 0, 1, 0, 0, 0, 0, 1), glm::mat3(1.0f),
                                         glm::mat3(1, 0, 0, 0, 0, 1, 0, -1, 0)};
    const std::size_t axis = item.Get("axis", Json("y")).AsChoice({"x", "y", "z"});
    return Moved(Lathe(profile, Sides(item, RoundSides), !item.Get("open", false)), turns[axis]);
}

Faces Cylinder(const Json& item) {
    const std::vector<float> n = Numbers(item["cylinder"], 2, 3);
    // Radius, height and an optional upper radius, centred on the origin: [1, 2, 0] is a cone from
    // y = -1 to y = 1.
    return Turned(item, {{n[0], -n[1] / 2}, {n.size() == 3 ? n[2] : n[0], n[1] / 2}});
}

Faces Rod(const Json& item) {
    const std::vector<Json>& rod = Rows(item["rod"], 3);
    const Vec3 from = rod[0].As<Vec3>();
    const Vec3 along = rod[1].As<Vec3>() - from;
    // Two equal ends would leave normalize below without a direction.
    if (engine::IsZero(along)) item["rod"].Fail("a rod needs two different ends");

    // With three entries back() is the same radius as rod[2]; a fourth entry makes the rod taper.
    const std::array<Vec2, 2> profile{Vec2(rod[2].As<float>(), 0.0f),
                                      Vec2(rod.back().As<float>(), glm::length(along))};
    const engine::Quat turn(engine::Axis::Up, glm::normalize(along));
    return Moved(Lathe(profile, Sides(item, RodSides), !item.Get("open", false)),
                 glm::mat3_cast(turn), from);
}

/// One-sided, and seen from the side that "face" names: x runs to the viewer's right, y upwards.
Faces Decal(const Json& item, const std::vector<Vec2>& outline) {
    // The faces look towards -z before the turn, so "back" needs none. The order must match the
    // choices below.
    const std::array<glm::mat3, 5> turns{glm::mat3(1.0f), glm::mat3(-1, 0, 0, 0, 1, 0, 0, 0, -1),
                                         glm::mat3(0, 0, 1, 0, 1, 0, -1, 0, 0),
                                         glm::mat3(0, 0, -1, 0, 1, 0, 1, 0, 0),
                                         glm::mat3(1, 0, 0, 0, 0, 1, 0, -1, 0)};
    const std::size_t side =
        item.Get("face", Json("front")).AsChoice({"back", "front", "right", "left", "up"});

    Ring ring;
    for (const Vec2& point : outline)
        ring.emplace_back(point, 0.0f);
    Faces faces = Fill(ring);
    for (Face& face : faces) {
        // An outline may run either way round, so faces that look towards +z are turned over.
        if (AreaNormal(face).z > 0) std::ranges::reverse(face);
    }
    return Moved(faces, turns[side]);
}

std::vector<Vec2> Radial(int points, float evenRadius, float oddRadius) {
    std::vector<Vec2> outline;
    for (int i = 0; i < points; ++i) {
        // Starts at the top and goes towards +x: four points of radius 1 are (0, 1), (1, 0), (0,
        // -1) and (-1, 0).
        const float angle = 2 * engine::Pi * static_cast<float>(i) / static_cast<float>(points);
        outline.push_back(Vec2(std::sin(angle), std::cos(angle)) *
                          (i % 2 ? oddRadius : evenRadius));
    }
    return outline;
}

Faces Star(const Json& item) {
    // The inner corners of a regular pentagram.
    constexpr float Waist = 0.382f;
    const auto radius = item["star"].As<float>();
    // Ten points alternate between five tips and five inner corners, with the first tip pointing
    // up.
    return Decal(item, Radial(10, radius, radius * Waist));
}

Faces Disc(const Json& item) {
    const auto radius = item["disc"].As<float>();
    return Decal(item, Radial(Sides(item, RoundSides), radius, radius));
}

Faces Panel(const Json& item) {
    const Vec2 half = item["panel"].As<Vec2>() / 2.0f;
    return Decal(item, {-half, {-half.x, half.y}, half, {half.x, -half.y}});
}

Faces Track(const Json& item) {
    constexpr float Thickness = 0.07f;
    constexpr float LinkPairLength = 0.4f;
    // Belt adjusts the link length so that whole repeats fit round the loop.
    return Belt(Points(item["belt"], 3), item["width"].As<float>(), Thickness, LinkPairLength);
}

/// A flag with a wave in it, flying towards +x. Both sides carry the whole picture. The wave runs
/// along the cloth alone, so that each strip is flat and its shade even; a wave that also ran down
/// the cloth would break every strip into two triangles of different shades, which streak.
Faces Cloth(const Json& item) {
    constexpr float Strips = 16;
    const auto size = item["cloth"].As<Vec3>();
    const auto corner = [&](float u, float v) {
        // The square root is 0 at u = 0, which keeps that edge straight while the wave grows
        // towards the free end. That end also sags by 8% of the height.
        const float wave = std::sin(9.0f * u + 0.5f) * std::sqrt(u);
        return Corner{Vec3(u, 0.5f - v - 0.08f * u * u, wave) * size, {u, v}};
    };
    Faces faces;
    for (float strip = 0; strip < Strips; ++strip) {
        const float from = strip / Strips;
        const float to = (strip + 1) / Strips;
        const Face face{corner(from, 0), corner(to, 0), corner(to, 1), corner(from, 1)};
        faces.push_back(face);
        // The same quad in the opposite order, so that it looks the other way; each corner keeps
        // its uv.
        faces.push_back({face[0], face[3], face[2], face[1]});
    }
    return faces;
}

Faces Lump(const Json& item, std::uint32_t seed) {
    const Vec3 radii = item["blob"].As<Vec3>();
    // The diagonal matrix stretches the unit blob along each axis after it was roughened, so the
    // bumps stretch with it.
    return Moved(Blob(item.Get("fine", false), item.Get("rough", 0.15f), seed),
                 glm::mat3(radii.x, 0, 0, 0, radii.y, 0, 0, 0, radii.z));
}

} // namespace

// The first member found in this order decides the shape, and any other shape in the same item is
// ignored. The seed matters only to a blob.
Faces MakeShape(const Json& item, std::uint32_t seed) {
    if (item.Find("box")) return Box(item);
    if (item.Find("hull")) return Hull(item);
    if (item.Find("plan")) return Plan(item);
    if (item.Find("profile")) return Profile(item);
    if (item.Find("lathe")) return Turned(item, Points(item["lathe"], 2));
    if (item.Find("cylinder")) return Cylinder(item);
    if (item.Find("rod")) return Rod(item);
    if (item.Find("blob")) return Lump(item, seed);
    if (item.Find("belt")) return Track(item);
    if (item.Find("cloth")) return Cloth(item);
    if (item.Find("flat")) return Decal(item, Points(item["flat"], 3));
    if (item.Find("panel")) return Panel(item);
    if (item.Find("disc")) return Disc(item);
    if (item.Find("star")) return Star(item);
    return {};
}

} // namespace assets
