/*
 * Paints a picture recipe as a tree of layers. `PaintLayer` resolves a layer, merges its style
 * with the inherited one, and for each of its copies builds a `Stroke`, lays it on the canvas and
 * then paints the layers under "add" over it. `Lay` visits the pixels that a stroke may touch, and
 * `Coverage` says how much of each it covers. Transforms and seeds pass down through `Context`, so
 * moving a layer moves all that it adds, and the random choices come from hashes of the seeds.
 */
#include "assets/texture/Painter.h"

#include "assets/driver/Hash.h"
#include "assets/model/ModelBuilder.h"
#include "assets/texture/Figure.h"
#include "assets/texture/Portrait.h"

namespace assets {
namespace {

/// Recipes measure in hundredths of the picture's height, from its centre, y downwards.
constexpr float UnitsPerHeight = 100.0f;
constexpr int LargestSize = 4096;

// `%` keeps the sign of `value`, so -1 in a length of 6 gives -1 first, then 5.
int Wrap(int value, int length) {
    return (value % length + length) % length;
}

/// Value noise in about -1..1 that repeats across the picture; `cells` is its coarsest grid.
float TilingNoise(Vec2 uv, Int2 cells, std::uint32_t seed) {
    constexpr int Octaves = 3;
    float sum = 0;
    float strength = 0.75f;
    // Each octave has twice the cells and half the strength. The cells stay whole in number across
    // the picture, without which the pattern would not meet itself at the edges.
    for (int octave = 0; octave < Octaves; ++octave, cells *= 2, strength /= 2) {
        const Vec2 point = uv * Vec2(cells);
        const Int2 cell(glm::floor(point));
        const Vec2 t = glm::smoothstep(0.0f, 1.0f, glm::fract(point));
        const auto corner = [&](int dx, int dy) {
            // Wrapping makes the corners past the last cell the same as those of the first.
            return SignedHash(seed, Wrap(cell.x + dx, cells.x), Wrap(cell.y + dy, cells.y), octave);
        };
        sum += strength * glm::mix(glm::mix(corner(0, 0), corner(1, 0), t.x),
                                   glm::mix(corner(0, 1), corner(1, 1), t.x), t.y);
    }
    return sum;
}

// Scales first, then turns, then moves. As y runs downwards, positive degrees turn clockwise: 90
// takes (1, 0) to (0, 1).
glm::mat3 Affine(Vec2 offset, float degrees = 0.0f, Vec2 scale = Vec2(1.0f)) {
    const float cos = std::cos(glm::radians(degrees));
    const float sin = std::sin(glm::radians(degrees));
    return {Vec3(cos, sin, 0) * scale.x, Vec3(-sin, cos, 0) * scale.y, Vec3(offset, 1)};
}

/// One transform for each copy that "repeat", "ring", "scatter" and "mirror" ask for.
std::vector<glm::mat3> Copies(const Json& layer, std::uint32_t seed) {
    std::vector<glm::mat3> copies;
    // Only one of "repeat", "ring" and "scatter" applies, in this order. A repeat of [3, 10, 0]
    // gives copies moved right by 0, 10 and 20.
    if (const Json* const repeat = layer.Find("repeat")) {
        const auto countAndStep = repeat->As<Vec3>();
        const Vec2 step(countAndStep.y, countAndStep.z);
        for (float i = 0; i < countAndStep.x; ++i)
            copies.push_back(Affine(step * i));
    } else if (const Json* const ring = layer.Find("ring")) {
        const auto countAndStep = ring->As<Vec2>();
        // The second number is the angle between copies, in degrees. Each copy turns about the
        // origin after the layer's own "at", which therefore sets the radius of the ring.
        for (float i = 0; i < countAndStep.x; ++i)
            copies.push_back(Affine({}, countAndStep.y * i));
    } else if (const Json* const scatter = layer.Find("scatter")) {
        const Vec2 half = layer.Get("area", Vec2(UnitsPerHeight)) / 2.0f;
        const float spin = layer.Get("spin", 180.0f);
        for (int i = 0; i < scatter->As<int>(); ++i) {
            // Each value depends only on the seed, the copy's index and `which`, so a higher count
            // adds copies without moving the earlier ones.
            const auto random = [&](int which) { return SignedHash(seed, i, which); };
            copies.push_back(Affine(half * Vec2(random(0), random(1)), spin * random(2),
                                    Vec2(1.0f + 0.4f * random(3))));
        }
    } else {
        copies.push_back(Affine({}));
    }
    if (layer.Get("mirror", false)) {
        // The loop runs over a duplicate, because adding to `copies` while walking it would
        // invalidate the iterators. The flip comes after the copy's own transform, so it mirrors
        // the whole arrangement and doubles the count.
        for (const glm::mat3& copy : std::vector(copies))
            copies.push_back(Affine({}, 0, {-1, 1}) * copy);
    }
    return copies;
}

/// One copy of a layer, ready to lay on the canvas.
struct Stroke {
    // Without a figure the stroke covers the whole canvas.
    std::optional<Figure> figure;
    /// From the layer's units to pixels.
    glm::mat3 transform{1.0f};
    // Premultiplied, like the canvas. The two ends of a vertical gradient.
    Vec4 top{};
    Vec4 bottom{};
    float outline = 0;
    float softness = 0;
    float warp = 0;
    Int2 noiseCells{};
    Vec2 noiseRange{};
    std::uint32_t seed = 0;
    bool erases = false;
    bool tiles = false;
};

float Coverage(const Stroke& stroke, Vec2 local, Vec2 uv, float unitsPerPixel) {
    float coverage = 1.0f;
    if (stroke.figure) {
        float distance = stroke.figure->Distance(local);
        // The warp comes before the outline, so that an outline follows the warped edge. An
        // outline of 2 then covers 1 on each side of it.
        if (stroke.warp > 0) distance += stroke.warp * TilingNoise(uv, Int2(6), stroke.seed);
        if (stroke.outline > 0) distance = std::abs(distance) - stroke.outline / 2;
        // The edge fades over 0.75 pixels to each side at any scale. `softness` widens the fade
        // inwards only, so it needs no room in the bounds that `Lay` works out.
        const float edge = 0.75f * unitsPerPixel;
        coverage = 1.0f - glm::smoothstep(-edge - stroke.softness, edge, distance);
    }
    if (coverage > 0 && stroke.noiseCells.x > 0 && stroke.noiseCells.y > 0) {
        // Noise up to the lower end of the range hides the stroke, and from the upper end on
        // leaves it whole. It is sampled by place on the canvas, so the grain does not turn or
        // scale with the layer.
        coverage *= glm::smoothstep(stroke.noiseRange.x, stroke.noiseRange.y,
                                    TilingNoise(uv, stroke.noiseCells, stroke.seed));
    }
    return coverage;
}

void Lay(Canvas& canvas, const Stroke& stroke) {
    const Int2 size = canvas.Size();
    // The lengths of the first two columns are the pixels per unit along each axis.
    const Vec2 scale(glm::length(stroke.transform[0]), glm::length(stroke.transform[1]));
    const float reach =
        stroke.figure ? stroke.figure->Reach() + stroke.outline + stroke.warp : UnitsPerHeight / 2;
    Int2 from(0);
    Int2 to = size;
    if (stroke.figure) {
        const Vec2 centre = stroke.transform[2];
        const float pixels = reach * std::max(scale.x, scale.y) + 2;
        // A tiling stroke is not clipped: what passes one edge comes in at the opposite one
        // through `Wrap`. The 2 extra pixels leave room for the soft edge.
        from = stroke.tiles ? Int2(centre - pixels) : glm::max(Int2(centre - pixels), from);
        to = stroke.tiles ? Int2(centre + pixels) : glm::min(Int2(centre + pixels), to);
    }

    // Goes from each pixel back to the layer's units, so a turned or enlarged figure has no gaps.
    const glm::mat3 toLocal = glm::inverse(stroke.transform);
    const float unitsPerPixel = 2.0f / (scale.x + scale.y);
    for (int y = from.y; y < to.y; ++y) {
        for (int x = from.x; x < to.x; ++x) {
            const Vec2 pixel = Vec2(x, y) + 0.5f;
            const Vec2 local = toLocal * Vec3(pixel, 1.0f);
            const float coverage = Coverage(stroke, local, pixel / Vec2(size), unitsPerPixel);
            if (coverage <= 0) continue;

            // The gradient runs from -`reach` to `reach` in the layer's own y, with the even mix
            // at 0. Multiplying all four channels by the coverage keeps the colour premultiplied.
            const Vec4 color =
                engine::Lerp(stroke.top, stroke.bottom, local.y / reach / 2 + 0.5f) * coverage;
            const Int2 place(Wrap(x, size.x), Wrap(y, size.y));
            if (stroke.erases) {
                canvas.At(place.x, place.y) *= 1.0f - color.w;
            } else {
                canvas.Blend(place.x, place.y, color);
            }
        }
    }
}

} // namespace

/// What a layer hands down to the layers that it adds.
struct Painter::Context {
    glm::mat3 transform{1.0f};
    std::uint32_t seed = 0;
    int depth = 0;
    /// The members that are inherited.
    Json style = Json::Object({{"color", "#ffffff"}});
};

Canvas Painter::Paint(const Json& recipe) const {
    const Json picture = _book.Resolve(recipe);
    const Int2 size(picture["size"].As<Vec2>());
    if (std::min(size.x, size.y) < 1 || std::max(size.x, size.y) > LargestSize) {
        picture["size"].Fail("a side must be 1 to 4096 pixels long");
    }
    Canvas canvas(size);
    const Vec2 pixelsPerUnit(static_cast<float>(size.y) / UnitsPerHeight);
    // The recipe is itself the outermost layer. Its origin is the middle of the canvas, and with a
    // height of 512 one unit is 5.12 pixels.
    PaintLayer(canvas, picture, {.transform = Affine(Vec2(size) / 2.0f, 0.0f, pixelsPerUnit)});
    return canvas;
}

void Painter::PaintLayer(Canvas& canvas, const Json& recipe, Context outer) const {
    // `outer` is passed by value, so the changes made here reach the layers below but not the
    // siblings. The depth limit ends the recursion of a part that adds itself.
    if (++outer.depth > RecipeBook::MaxDepth) recipe.Fail("this part contains itself");
    const Json layer = _book.Resolve(recipe);
    layer.AllowOnly({"size",  "tile",  "fill",     "circle", "rect",    "polygon", "star",
                     "line",  "arc",   "width",    "round",  "outline", "soft",    "warp",
                     "noise", "range", "portrait", "color",  "to",      "alpha",   "vary",
                     "erase", "at",    "turn",     "scale",  "repeat",  "ring",    "scatter",
                     "area",  "spin",  "mirror",   "seed",   "add"});
    // A new colour drops the inherited "to", or a plain layer would fade to the end colour of its
    // parent. This must precede the loop, which sets the layer's own "to".
    if (layer.Find("color")) outer.style.Erase("to");
    for (const char* key : {"color", "to", "alpha", "vary", "erase", "tile"}) {
        if (const Json* const value = layer.Find(key)) outer.style.Set(key, *value);
    }
    // A portrait fills the canvas whatever the transform, and lies beneath the layer's own stroke
    // and children.
    if (const Json* const portrait = layer.Find("portrait")) PaintModel(canvas, *portrait);

    const Json& style = outer.style;
    const engine::Color top = _palette.Find(style["color"]);
    const engine::Color bottom = _palette.Find(style.Get("to", style["color"]));
    Stroke stroke{.figure = Figure::Read(layer),
                  .outline = layer.Get("outline", 0.0f),
                  .softness = layer.Get("soft", 0.0f),
                  .warp = layer.Get("warp", 0.0f),
                  .noiseCells = layer.Get("noise", Vec2(0.0f)),
                  .noiseRange = layer.Get("range", Vec2(-0.5f, 0.5f)),
                  .erases = style.Get("erase", false),
                  .tiles = style.Get("tile", false)};
    const glm::mat3 placement = Affine(layer.Get("at", Vec2(0.0f)), layer.Get("turn", 0.0f),
                                       layer.Get("scale", Vec2(1.0f)));

    Context context = outer;
    context.seed = outer.seed * 31 + layer.Get("seed", 0u);
    for (const glm::mat3& copy : Copies(layer, context.seed)) {
        const float tint = 1.0f + style.Get("vary", 0.0f) * SignedHash(context.seed, -1);
        const auto premultiply = [&](engine::Color color) {
            return Vec4(Vec3(color.ToVec4()) * tint, 1.0f) * color.a * style.Get("alpha", 1.0f);
        };
        // Applied from right to left: the layer's placement, then the copy, then all that the
        // outer layers did.
        stroke.transform = context.transform = outer.transform * copy * placement;
        stroke.top = premultiply(top);
        stroke.bottom = premultiply(bottom);
        // The seed moves on after each copy and each child, so that copies differ in tint and
        // noise.
        stroke.seed = context.seed++;
        // A layer with no figure, noise or "fill" paints nothing itself and only groups its
        // children.
        if (stroke.figure || layer.Find("noise") || layer.Get("fill", false)) Lay(canvas, stroke);
        for (const Json& child : layer.Items("add")) {
            PaintLayer(canvas, child, context);
            ++context.seed;
        }
    }
}

void Painter::PaintModel(Canvas& canvas, const Json& portrait) const {
    portrait.AllowOnly({"recipe", "model", "yaw", "pitch", "zoom"});
    // Supplies the default for each angle and the zoom that the recipe leaves out.
    const PortraitView usual;
    const PortraitView view{portrait.Get("yaw", usual.yaw), portrait.Get("pitch", usual.pitch),
                            portrait.Get("zoom", usual.zoom)};
    const RecipeBook models(_job, portrait["recipe"].AsText());
    const Model model = BuildModel(models, _palette, portrait["model"].AsText());
    canvas.Draw(DrawPortrait(model, canvas.Size(), view), Int2(0));
}

} // namespace assets
