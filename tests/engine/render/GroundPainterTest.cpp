#include "engine/render/landscape/GroundPainter.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace engine {
namespace {

constexpr int Resolution = 16;
constexpr std::uint8_t Pixel::*Channel[] = {&Pixel::r, &Pixel::g, &Pixel::b, &Pixel::a};

std::shared_ptr<const Texture> Plain(Color color) {
    return std::make_shared<Texture>(Image(Int2(32), Pixel::From(color)));
}

/// Two tones in a checker whose mean is `color`, as paving shows stones and joints.
std::shared_ptr<const Texture> Checkered(Color color) {
    Image image(Int2(32));
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const float tone = (x / 4 + y / 4) % 2 ? 1.25f : 0.75f;
            image.At(x, y) = Pixel::From(Color{color.r * tone, color.g * tone, color.b * tone});
        }
    }
    return std::make_shared<Texture>(std::move(image));
}

TEST(GroundPainterTest, SmallPatternedLayerKeepsItsGrainAndLendsItToNoPlainOne) {
    // Five layers share four channels of grain. The last covers a sixteenth of the ground and has
    // nearly the colour of the first, but only it has a pattern to lose.
    const std::vector<std::shared_ptr<const Texture>> layers = {
        Plain({0.6f, 0.55f, 0.45f}), Plain({0.4f, 0.55f, 0.25f}), Plain({0.8f, 0.7f, 0.35f}),
        Plain({0.3f, 0.25f, 0.2f}), Checkered({0.55f, 0.52f, 0.46f})};
    TerrainData terrain{.heights = HeightField(64, Resolution + 1),
                        .layers = std::vector<GroundLayer>(layers.size(), {"", 4.0f}),
                        .splat = SplatMap(Resolution)};
    const int firstColumns[] = {0, 7, 11, 13, 15, Resolution};
    for (int layer = 0; layer < std::ssize(layers); ++layer) {
        const int width = firstColumns[layer + 1] - firstColumns[layer];
        SplatMap::Weights weights{};
        weights[static_cast<std::size_t>(layer)] = 1.0f;
        terrain.splat.SetPatch({{firstColumns[layer], 0}, {width, Resolution}},
                               std::vector(static_cast<std::size_t>(width * Resolution), weights));
    }
    const GroundPainter painter(terrain, layers, {}, Axis::Up);

    const Pixel shares = painter.Weights().At(Resolution - 1, 3);
    const auto channel =
        std::ranges::find_if(Channel, [&](auto part) { return shares.*part > 250; });
    ASSERT_NE(channel, std::end(Channel));
    const auto grain = painter.Grain().Pixels();
    const auto [darkest, lightest] =
        std::ranges::minmax(grain, {}, [&](Pixel p) { return p.**channel; });
    EXPECT_GT(lightest.**channel - darkest.**channel, 40);
    // The first layer gives up its channel, and takes that of another plain one.
    EXPECT_LT(painter.Weights().At(0, 3).**channel, 5);
}

} // namespace
} // namespace engine
