/*
 * Checks the chain of halved images against averages worked out by hand, and its partial update
 * against a chain built anew. The levels leave out the full image, so the first one is already
 * half its size.
 */
#include "engine/render/gl/MipChain.h"

#include <gtest/gtest.h>

#include <random>

namespace engine::gl {
namespace {

Image Noise(Int2 size, std::mt19937& random) {
    Image image(size);
    for (Pixel& pixel : image.Pixels()) {
        pixel = {static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
                 static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random())};
    }
    return image;
}

TEST(MipChainTest, EachLevelHalvesTheLastDownToOnePixelAndAveragesItsFour) {
    // Sides round down when halved, so 5 by 3 becomes 2 by 1 and then a single pixel.
    Image image({5, 3}, {0, 0, 0, 0});
    image.At(0, 0) = {200, 100, 0, 255};
    image.At(1, 0) = {100, 100, 0, 255};
    image.At(0, 1) = {0, 100, 0, 255};
    image.At(1, 1) = {100, 100, 0, 255};
    const MipChain chain(image);

    ASSERT_EQ(chain.Levels().size(), 2u);
    EXPECT_EQ(chain.Levels()[0].Size(), Int2(2, 1));
    EXPECT_EQ(chain.Levels()[1].Size(), Int2(1, 1));
    // The reds are 200, 100, 0 and 100, whose mean is 100.
    EXPECT_EQ(chain.Levels()[0].At(0, 0), (Pixel{100, 100, 0, 255}));
    // The neighbour on the first level is all zero, so the values halve, and an alpha of 127.5
    // rounds up to 128.
    EXPECT_EQ(chain.Levels()[1].At(0, 0), (Pixel{50, 50, 0, 128}));

    // A line of pixels keeps halving along its length alone.
    const MipChain line(Image({1, 8}));
    // Lengths of 4, 2 and 1 follow the full 8.
    ASSERT_EQ(line.Levels().size(), 3u);
    EXPECT_EQ(line.Levels().back().Size(), Int2(1, 1));
    EXPECT_TRUE(MipChain(Image({1, 1})).Levels().empty());
}

TEST(MipChainTest, RemakingAChangedAreaGivesWhatAWholeRemakingWould) {
    std::mt19937 random(7);
    // The sizes cover sides that halve evenly for long, sides that turn odd on the way, and a
    // single column.
    for (const Int2& size : {Int2(384, 256), Int2(192, 120), Int2(37, 64), Int2(1, 9)}) {
        Image image = Noise(size, random);
        MipChain chain(image);
        // The same chain goes through all six updates, so an error left by one would show in a
        // later comparison.
        for (int trial = 0; trial < 6; ++trial) {
            const Int2 origin(random() % size.x, random() % size.y);
            // The area is at least one pixel and may reach the image's edge, but not pass it.
            const Int2 extent(1 + random() % (size.x - origin.x),
                              1 + random() % (size.y - origin.y));
            const Image patch = Noise(extent, random);
            for (int y = 0; y < extent.y; ++y) {
                for (int x = 0; x < extent.x; ++x) {
                    image.At(origin.x + x, origin.y + y) = patch.At(x, y);
                }
            }
            // The image must hold the new pixels before the update, which gets only the area and
            // reads the pixels from the image.
            const std::vector<PixelArea> areas = chain.Update(image, {origin, extent});
            const MipChain whole(image);
            ASSERT_EQ(areas.size(), whole.Levels().size());
            for (std::size_t level = 0; level < areas.size(); ++level) {
                const Image& mine = chain.Levels()[level];
                ASSERT_TRUE(std::ranges::equal(mine.Pixels(), whole.Levels()[level].Pixels()))
                    << size.x << "x" << size.y << " level " << level + 1;
                const PixelArea area = areas[level];
                // An area that passed its level's border would be of no use for copying pixels
                // from that level.
                EXPECT_GE(area.origin.x, 0);
                EXPECT_GE(area.origin.y, 0);
                EXPECT_LE(area.origin.x + area.size.x, mine.Width());
                EXPECT_LE(area.origin.y + area.size.y, mine.Height());
            }
        }
    }
}

} // namespace
} // namespace engine::gl
