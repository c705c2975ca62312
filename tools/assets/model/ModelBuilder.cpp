/*
 * Walks a recipe item by item and gathers its painted triangles in the nodes of one Model. Add
 * resolves an item, updates the inherited style and works out a transform for each copy; AddCopy
 * brings the copy's faces into the model's space and goes back to Add for the children. AddPainted
 * then chooses a colour, and AddFace writes triangles to the node that the context names. Context
 * travels by value, so an item's changes reach its children but not its siblings, whereas _model
 * is shared by the whole walk.
 */
#include "assets/model/ModelBuilder.h"

#include "assets/driver/Hash.h"
#include "assets/model/Shapes.h"
#include "engine/core/Text.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace assets {
namespace {

// Compared with the length of AreaNormal, which is twice the area, so faces under 5e-8 square
// units are dropped.
constexpr float SmallestArea = 1e-7f;
/// A cap, such as snow, lies on slopes of up to 70 degrees.
constexpr float CapLeastUp = 0.34f;

/// What an item hands down to the items that it adds.
struct Context {
    Mat4 transform{1.0f};
    // Index into Model::nodes of the node that receives the faces; 0 is the root.
    int node = 0;
    // True when the transform swaps left and right, which turns the winding of faces over.
    bool isMirrored = false;
    /// Tells the copies of a repeated item apart.
    std::uint32_t seed = 0;
    int depth = 0;
    /// The members that are inherited.
    Json style = Json::Object({{"color", "white"}, {"swap", Json::Object()}});
};

/// Colours that take turns in parallel slices: tiles, planks, camouflage.
struct Bands {
    Vec3 normal{};
    float step = 1.0f;
    std::vector<Vec3> colors;
};

/// Where a point lies in a texture laid flat onto the side of the model's box that a face looks
/// at most, one repeat in so many metres: a painted coat that runs on across the edges of a part.
Vec2 Wrapped(Vec3 position, Vec3 normal, float metres) {
    // The sign of the normal is dropped, and ties go to x, then y. A normal of (0.1, -0.9, 0.3) is
    // mostly y, so the point's x and z are used.
    const Vec3 across = glm::abs(normal);
    const Vec2 flat = across.x >= std::max(across.y, across.z) ? Vec2(position.z, position.y)
                      : across.y >= across.z                   ? Vec2(position.x, position.z)
                                                               : Vec2(position.x, position.y);
    return flat / metres;
}

// Applied from right to left: scale, turn, then move, so "at" is neither scaled nor turned by the
// item itself.
Mat4 Placement(const Json& item) {
    return glm::translate(Mat4(1.0f), item.Get("at", Vec3(0.0f))) *
           glm::mat4_cast(item.Get("turn", engine::NoRotation)) *
           glm::scale(Mat4(1.0f), item.Get("scale", Vec3(1.0f)));
}

/// One transform for each copy that "repeat", "ring", "each" and "mirror" ask for.
std::vector<Mat4> Copies(const Json& item) {
    const Mat4 identity(1.0f);
    std::vector<Mat4> copies;
    if (const Json* const repeat = item.Find("repeat")) {
        // [3, 2, 0, 0] gives copies at x = 0, 2 and 4. A count of 0 gives none, and the item
        // vanishes with its children.
        const auto countAndStep = repeat->As<Vec4>();
        const Vec3 step(countAndStep.y, countAndStep.z, countAndStep.w);
        for (float i = 0; i < countAndStep.x; ++i)
            copies.push_back(glm::translate(identity, step * i));
    } else if (const Json* const ring = item.Find("ring")) {
        const std::size_t axis = item.Get("around", Json("y")).AsChoice({"x", "y", "z"});
        const auto count = ring->As<float>();
        for (float i = 0; i < count; ++i) {
            copies.push_back(glm::rotate(identity, 2 * engine::Pi * i / count,
                                         Vec3(identity[static_cast<int>(axis)])));
        }
    } else {
        // The single zero offset is what gives a plain item its one copy.
        for (const Vec3& offset : item.Get("each", std::vector{Vec3(0.0f)})) {
            copies.push_back(glm::translate(identity, offset));
        }
    }
    if (item.Get("mirror", false)) {
        // Loops over a snapshot, because push_back may move the vector's storage. The flip comes
        // after the copy's own transform, so it mirrors across x = 0 of the parent's space.
        for (const Mat4& copy : std::vector(copies)) {
            copies.push_back(glm::scale(identity, Vec3(-1, 1, 1)) * copy);
        }
    }
    return copies;
}

class ModelBuilder {
public:
    ModelBuilder(const RecipeBook& book, const Palette& palette) : _book(book), _palette(palette) {}

    Model Build(const std::string& name) {
        const Json& entry = _book.Entries()[name];
        // The root goes in first, because a fresh Context points at node 0.
        _model.nodes.push_back(
            {.name = name, .texture = _book.Resolve(entry).Get("texture", Json())});
        Add(entry, Context{});
        return std::move(_model);
    }

private:
    void Add(const Json& recipe, Context outer) {
        // outer is this call's own copy, so this counts nesting and not the number of items.
        if (++outer.depth > RecipeBook::MaxDepth) recipe.Fail("this part contains itself");
        const Json item = _book.Resolve(recipe);
        item.AllowOnly({// Shapes and their options
                        "box", "top", "shift", "bevel", "hull", "plan", "levels", "profile",
                        "width", "lathe", "cylinder", "axis", "sides", "open", "rod", "blob",
                        "fine", "rough", "belt", "cloth", "flat", "panel", "disc", "star", "face",
                        // Placing and copying
                        "at", "turn", "scale", "repeat", "ring", "around", "each", "mirror",
                        "jitter", "seed",
                        // Paint and structure
                        "color", "swap", "bands", "cap", "vary", "shade", "wrap", "texture", "node",
                        "pivot", "rigid", "add"});
        for (const char* key : {"color", "bands", "cap", "vary", "shade", "wrap", "rigid"}) {
            if (const Json* const value = item.Find(key)) outer.style.Set(key, *value);
        }
        // Swaps are merged with the inherited ones, where the members above replace them.
        outer.style.Set("swap", item.Get("swap", Json::Object()).Merged(outer.style["swap"]));

        const std::vector<Mat4> copies = Copies(item);
        for (std::size_t i = 0; i < copies.size(); ++i) {
            Context context = outer;
            // Outer seed 2, own seed 5 and copy 1 give 2 * 31 + 5 + 1 = 68. Unsigned overflow
            // simply wraps, and the same recipe gives the same seeds.
            context.seed = outer.seed * 31 + item.Get("seed", 0u) + static_cast<std::uint32_t>(i);
            // Jitter acts first, about the item's own origin, and the copy's transform after the
            // placement, so a repeat steps along the parent's axes whatever the item's turn or
            // scale.
            context.transform =
                outer.transform * copies[i] * Placement(item) * Jitter(item, context.seed);
            // A mirror inside a mirror has a positive determinant again, so it counts as not
            // mirrored.
            context.isMirrored = glm::determinant(context.transform) < 0;
            AddCopy(item, context);
        }
    }

    void AddCopy(const Json& item, Context context) {
        // The node has to exist before the faces and children are added, as they go to
        // context.node. Under "rigid" they stay in the enclosing node.
        if (item.Find("node") && !context.style.Get("rigid", false)) {
            context.node = AddNode(item, context);
        }
        for (Face face : MakeShape(item, context.seed)) {
            for (Corner& corner : face) {
                // Only positions are transformed; AddPainted takes the normal from the moved
                // corners, so uneven scales need no special care.
                corner.position = context.transform * Vec4(corner.position, 1.0f);
            }
            if (context.isMirrored) std::ranges::reverse(face);
            AddPainted(face, context);
        }
        for (const Json& child : item.Items("add")) {
            // Gives each child a different seed, so that equal children do not come out alike.
            ++context.seed;
            Add(child, context);
        }
    }

    /// A random turn of up to so many degrees about each axis.
    static Mat4 Jitter(const Json& item, std::uint32_t seed) {
        // The second argument separates the three axes, which would otherwise all turn by the same
        // share of their limits.
        const Vec3 random(SignedHash(seed, 1), SignedHash(seed, 2), SignedHash(seed, 3));
        return glm::mat4_cast(engine::Quat(glm::radians(item.Get("jitter", Vec3(0.0f)) * random)));
    }

    int AddNode(const Json& item, const Context& context) {
        // "wheel*" becomes "wheelLeft" in a mirrored copy and "wheelRight" in the other.
        const std::string name = engine::Text::Replace(item["node"].AsText(), "*",
                                                       context.isMirrored ? "Left" : "Right");
        if (std::ranges::count(_model.nodes, name, &ModelNode::name) > 0) {
            item["node"].Fail("the model already has a node of this name");
        }
        // context.node is still the enclosing node here, which keeps each parent earlier in the
        // list than its children.
        _model.nodes.push_back(
            {.name = name,
             .parent = context.node,
             .pivot = context.transform * Vec4(item.Get("pivot", Vec3(0.0f)), 1.0f),
             .texture = item.Get("texture", Json())});
        return static_cast<int>(_model.nodes.size()) - 1;
    }

    Vec3 FindColor(const Json& color, const Context& context) const {
        const std::string& text = color.AsText();
        // Only the part before '*' is swapped. With "team" swapped for "red", "team*0.8" becomes
        // "red*0.8". The result is not looked up for a second swap.
        const std::string name = text.substr(0, text.find('*'));
        const Json* const swapped = context.style["swap"].Find(name);
        return _palette.Find(swapped ? Json(swapped->AsText() + text.substr(name.size())) : color)
            .ToLinear();
    }

    Bands ReadBands(const Json& recipe, const Context& context) const {
        recipe.AllowOnly({"step", "colors"});
        const auto step = recipe["step"].As<Vec3>();
        // One vector carries both values: (0, 0.5, 0) means slices 0.5 thick, stacked upwards.
        Bands bands{engine::Normalized(step), glm::length(step)};
        for (const Json& color : recipe["colors"].Items()) {
            bands.colors.push_back(FindColor(color, context));
        }
        // AddBanded divides by the step and takes a remainder by the number of colours, so neither
        // may be zero.
        if (engine::IsZero(step) || bands.colors.empty())
            recipe.Fail("bands need a step and colours");
        return bands;
    }

    void AddPainted(const Face& face, const Context& context) {
        const Json& style = context.style;
        const Vec3 areaNormal = AreaNormal(face);
        // Has to come before normalize, which would divide by zero for a face without area.
        if (glm::length(areaNormal) < SmallestArea) return;

        const Vec3 normal = glm::normalize(areaNormal);
        // A cap goes before bands, and bands before the plain colour. The slope is measured in the
        // model's space, after all turns.
        if (const Json cap = style.Get("cap", Json()); !cap.IsNull() && normal.y > CapLeastUp) {
            AddFace(face, normal, FindColor(cap, context), context);
        } else if (const Json bands = style.Get("bands", Json()); !bands.IsNull()) {
            AddBanded(face, normal, ReadBands(bands, context), context);
        } else {
            AddFace(face, normal, FindColor(style["color"], context), context);
        }
    }

    void AddBanded(Face rest, Vec3 normal, const Bands& bands, const Context& context) {
        float lowest = engine::Infinity;
        for (const Corner& corner : rest)
            lowest = std::min(lowest, glm::dot(bands.normal, corner.position));

        const int count = static_cast<int>(bands.colors.size());
        // Starts at the slice that holds the lowest corner: with lowest 1.3 and step 0.5 that is
        // band 2, from 1.0 to 1.5. Planes are counted from the model's origin, so slices line up
        // from face to face.
        for (int band = engine::FloorToInt(lowest / bands.step); rest.size() >= 3; ++band) {
            auto [slice, above] =
                Split(rest, bands.normal, static_cast<float>(band + 1) * bands.step);
            // The remainder of a negative band is negative in C++: band -1 of 3 colours gives -1,
            // then 2, which is a valid index.
            const auto turn = static_cast<std::size_t>((band % count + count) % count);
            AddFace(slice, normal, bands.colors[turn], context);
            rest = std::move(above);
        }
    }

    void AddFace(const Face& face, Vec3 normal, Vec3 color, const Context& context) {
        // Needed although AddPainted checks as well, since cutting into bands can leave slivers.
        if (glm::length(AreaNormal(face)) < SmallestArea) return;

        ModelNode& node = _model.nodes[static_cast<std::size_t>(context.node)];
        // The vertex count so far, which differs for each face of a node. Inserting a face
        // therefore changes the tint of those after it.
        const int faceId = static_cast<int>(node.triangles.size());
        const float tint = 1.0f + context.style.Get("vary", 0.06f) * SignedHash(0, faceId);
        // Little of the sky reaches what is near the ground: [height of full light, darkening at
        // 0].
        const Vec2 shade = context.style.Get("shade", Vec2(1.0f, 0.0f));
        const Json wrap = context.style.Get("wrap", Json());
        // Written as a negated comparison so that NaN fails too; Wrapped divides by this length.
        if (!wrap.IsNull() && !(wrap.As<float>() > 0)) wrap.Fail("a wrap is a length in metres");
        const auto addVertex = [&](const Corner& corner) {
            // With a shade of [2, 0.4] the light is 0.6 at height 0, 0.8 at height 1 and 1 from
            // height 2 upwards.
            const float light =
                1.0f - shade.y * (1.0f - engine::Clamp01(corner.position.y / shade.x));
            // Light and wrap use the position in the model's space, so both run on across nodes;
            // only the stored position is relative to the pivot.
            node.triangles.push_back(
                {corner.position - node.pivot, normal, glm::min(color * tint * light, 1.0f),
                 wrap.IsNull() ? corner.uv : Wrapped(corner.position, normal, wrap.As<float>())});
        };
        // A fan around the first corner, which turns 5 corners into 3 triangles. It relies on the
        // face being convex.
        for (std::size_t i = 2; i < face.size(); ++i) {
            addVertex(face[0]);
            addVertex(face[i - 1]);
            addVertex(face[i]);
        }
    }

    // Held by reference, so the book and palette must outlive the builder.
    const RecipeBook& _book;
    const Palette& _palette;
    Model _model;
};

} // namespace

Model BuildModel(const RecipeBook& book, const Palette& palette, const std::string& name) {
    return ModelBuilder(book, palette).Build(name);
}

} // namespace assets
