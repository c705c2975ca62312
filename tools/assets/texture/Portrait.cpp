/*
 * Draws a model on the processor, in two passes over one flat list of triangles. The first fills a
 * depth buffer as the sun sees the model. The second paints from the viewer's side and asks the
 * sun's buffer about each pixel it paints, so the sun's pass has to be finished first. The list
 * holds three vertices to a triangle, in order, and the loops rely on that.
 */
#include "assets/texture/Portrait.h"

#include <glm/gtc/color_space.hpp>

#include <limits>

namespace assets {
namespace {

constexpr int Oversampling = 2;
constexpr int ShadowMapSize = 768;
constexpr float Margin = 0.94f;
constexpr float Far = std::numeric_limits<float>::max();
constexpr Vec3 SunColor(1.05f, 0.96f, 0.8f);
constexpr Vec3 SkyColor(0.50f, 0.58f, 0.72f);
constexpr Vec3 GroundColor(0.30f, 0.27f, 0.21f);
/// Portraits sample no pictures; textured parts are tracks, which are about this dark.
constexpr float TexturedBrightness = 0.06f;

// A unit vector: yaw 0 and pitch 0 give (0, 0, 1), yaw 90 gives (1, 0, 0). Pitch has to stay short
// of 90 degrees either way, for `DepthView` crosses the result with the Y axis.
Vec3 TowardsViewer(float yaw, float pitch) {
    const Vec2 angles = glm::radians(Vec2(yaw, pitch));
    return {std::sin(angles.x) * std::cos(angles.y), std::sin(angles.y),
            std::cos(angles.x) * std::cos(angles.y)};
}

std::vector<ModelVertex> Flatten(const Model& model) {
    std::vector<ModelVertex> vertices;
    for (const ModelNode& node : model.nodes) {
        for (ModelVertex vertex : node.triangles) {
            vertex.position += node.pivot;
            if (!node.texture.IsNull()) vertex.color *= TexturedBrightness;
            vertices.push_back(vertex);
        }
    }
    return vertices;
}

/// Aerials and the like may leave the picture: fitting them in would shrink all the rest.
bool IsWire(const ModelVertex* triangle) {
    constexpr float Thickness = 0.02f;
    const Vec3 ab = triangle[1].position - triangle[0].position;
    const Vec3 ac = triangle[2].position - triangle[0].position;
    const float length = std::max(glm::length(ab), glm::length(ac));
    // The cross product is base times height, so this tests the height over the longer of the two
    // edges: a sliver 1 long and 0.01 high is a wire, and so is a triangle without area.
    return glm::length(glm::cross(ab, ac)) <= Thickness * length;
}

/// A parallel projection fitted around a set of triangles, with its depth buffer.
class DepthView {
public:
    DepthView(const std::vector<ModelVertex>& vertices, Vec3 towardsViewer, Int2 size, float zoom)
        : _size(size), _depth(static_cast<std::size_t>(size.x * size.y), Far) {
        const Vec3 forward = -towardsViewer;
        const Vec3 right = glm::normalize(glm::cross(Vec3(0, 1, 0), forward));
        // The rows are right, down and forward: y grows downwards like the picture's rows, and
        // depth grows away from the viewer.
        _axes = glm::transpose(glm::mat3(right, -glm::cross(forward, right), forward));

        Vec3 low(Far);
        Vec3 high(-Far);
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            if (IsWire(&vertices[i - i % 3])) continue;
            low = glm::min(low, _axes * vertices[i].position);
            high = glm::max(high, _axes * vertices[i].position);
        }
        // Pixels per unit of length, where the tighter side decides: a model 2 wide and 1 high in
        // 200 by 200 pixels gets min(100, 200) * 0.94 = 94.
        const Vec2 fit = Vec2(size) / Vec2(high - low);
        _scale = std::min(fit.x, fit.y) * Margin * zoom;
        _offset = Vec3(Vec2(size) / 2.0f, 0.0f) - (low + high) / 2.0f * _scale;
    }

    /// Calls `paint(x, y, weights)` for each pixel where the triangle is the nearest so far.
    template <typename Paint>
    void Draw(const ModelVertex* triangle, Paint paint) {
        const glm::mat3 corners(Project(triangle[0].position), Project(triangle[1].position),
                                Project(triangle[2].position));
        const float area = Edge(corners[0], corners[1], corners[2]);
        // Corners that run clockwise on the picture give a positive area; other triangles show
        // their back or their edge and are dropped.
        if (area <= 0) return;

        const Vec2 low = glm::min(corners[0], glm::min(corners[1], corners[2]));
        const Vec2 high = glm::max(corners[0], glm::max(corners[1], corners[2]));
        // Zoom and wires can reach past the picture, so the box is cut to it.
        const Int2 from = glm::max(Int2(low), 0);
        const Int2 to = glm::min(Int2(high) + 1, _size);
        for (int y = from.y; y < to.y; ++y) {
            for (int x = from.x; x < to.x; ++x) {
                const Vec2 p = Vec2(x, y) + 0.5f;
                // Each weight is the share of the area opposite its corner, and they add up to 1.
                // Without perspective they blend depth linearly too.
                const Vec3 weights =
                    Vec3(Edge(corners[1], corners[2], p), Edge(corners[2], corners[0], p),
                         Edge(corners[0], corners[1], p)) /
                    area;
                if (weights.x < 0 || weights.y < 0 || weights.z < 0) continue;
                const float depth = (corners * weights).z;
                if (depth >= _depth[Index(x, y)]) continue;
                _depth[Index(x, y)] = depth;
                paint(x, y, weights);
            }
        }
    }

    // Ask only when all triangles are drawn. The point is lifted off its surface by two of this
    // view's pixels, or rounding would let the surface shade itself: at 100 pixels to the unit
    // that is 0.02 units. Pixels that nothing was drawn on still hold `Far` and count as seen.
    bool Sees(Vec3 point, Vec3 normal) const {
        constexpr float BiasPixels = 2.0f;
        const Vec3 projected = Project(point + normal * BiasPixels / _scale);
        const Int2 pixel = glm::clamp(Int2(projected), Int2(0), _size - 1);
        return projected.z <= _depth[Index(pixel.x, pixel.y)];
    }

private:
    static float Edge(Vec2 a, Vec2 b, Vec2 p) {
        return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    }
    Vec3 Project(Vec3 point) const { return _axes * point * _scale + _offset; }
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y * _size.x + x); }

    Int2 _size;
    std::vector<float> _depth;
    glm::mat3 _axes{};
    Vec3 _offset{};
    float _scale = 1.0f;
};

} // namespace

Canvas DrawPortrait(const Model& model, Int2 size, const PortraitView& view) {
    const std::vector<ModelVertex> vertices = Flatten(model);
    const Vec3 sun = TowardsViewer(view.yaw + 45.0f, 48.0f);
    // Zoom stays 1 even for a close-up, as parts outside the picture still cast shadows into it.
    DepthView sunView(vertices, sun, Int2(ShadowMapSize), 1.0f);
    for (std::size_t i = 0; i < vertices.size(); i += 3) {
        sunView.Draw(&vertices[i], [](int, int, Vec3) {});
    }

    Canvas canvas(size * Oversampling);
    DepthView eye(vertices, TowardsViewer(view.yaw, view.pitch), canvas.Size(), view.zoom);
    for (std::size_t i = 0; i < vertices.size(); i += 3) {
        const ModelVertex* triangle = &vertices[i];
        const Vec3 normal = triangle->normal;
        const glm::mat3 places(triangle[0].position, triangle[1].position, triangle[2].position);
        const glm::mat3 colors(triangle[0].color, triangle[1].color, triangle[2].color);
        const Vec3 ambient = glm::mix(GroundColor, SkyColor, normal.y * 0.5f + 0.5f);
        const Vec3 direct = SunColor * std::max(0.0f, glm::dot(normal, sun));
        // This may run several times for one pixel; the nearest triangle comes last and stays.
        eye.Draw(triangle, [&](int x, int y, Vec3 weights) {
            const Vec3 light = sunView.Sees(places * weights, normal) ? ambient + direct : ambient;
            canvas.At(x, y) = Vec4(glm::convertLinearToSRGB(colors * weights * light), 1.0f);
        });
    }
    return canvas.Reduced(Oversampling);
}

} // namespace assets
