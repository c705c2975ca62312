#include "engine/services/RelayTransport.h"

#include <gmock/gmock.h>

#include <cstring>
#include <thread>
#include <vector>

namespace {

using namespace engine::relay;

/// What ENet asks of the allocator for its records and packets: small blocks, each its own, and
/// large ones past the sizes that are kept.
TEST(RelayTransportTest, SmallBlocksAreWholeAndReused) {
    const Host host = CreateHost(nullptr, 1);
    ASSERT_TRUE(host);
    for (const std::size_t size : {1u, 16u, 17u, 100u, 256u, 257u, 5000u}) {
        std::vector<std::uint8_t*> blocks;
        for (int i = 0; i < 100; ++i) {
            auto* const block = static_cast<std::uint8_t*>(enet_malloc(size));
            ASSERT_NE(block, nullptr);
            std::memset(block, i, size);
            blocks.push_back(block);
        }
        for (int i = 0; i < 100; ++i) {
            EXPECT_EQ(blocks[i][0], i) << size;
            EXPECT_EQ(blocks[i][size - 1], i) << size;
        }
        for (std::uint8_t* block : blocks)
            enet_free(block);
        // A kept block comes back, and then still says its size when it is freed again.
        void* const again = enet_malloc(size);
        if (size <= 256) {
            EXPECT_EQ(again, blocks.back()) << size;
        }
        enet_free(again);
    }
}

/// A packet made on one thread is freed on another, as a game's link thread frees what its
/// caller sends, and each thread's cache is emptied when it ends.
TEST(RelayTransportTest, PacketsMayBeFreedOnAnotherThread) {
    const Host host = CreateHost(nullptr, 1);
    ASSERT_TRUE(host);
    for (int round = 0; round < 20; ++round) {
        std::vector<ENetPacket*> packets;
        std::thread([&] {
            for (int i = 0; i < 3000; ++i)
                packets.push_back(enet_packet_create(nullptr, 40, ENET_PACKET_FLAG_RELIABLE));
        }).join();
        std::thread([&] {
            for (ENetPacket* packet : packets)
                enet_packet_destroy(packet);
        }).join();
    }
}

} // namespace
