#include "engine/services/RelayTransport.h"

#include <array>
#include <cstdlib>
#include <utility>

namespace engine::relay {
namespace {

/// ENet allocates a few small records for every packet that it sends or receives and frees them
/// soon after, hundreds at a time: the general allocator's cost for them was a sixth of the
/// relay's time. Each thread keeps the small blocks that it frees, by size, for its next requests.
constexpr std::size_t Granule = 16;
constexpr std::size_t LargestKept = 256;
constexpr std::size_t SizeClassCount = LargestKept / Granule + 1;
/// Blocks kept for each size by one thread, 2.5 MB at most in all. A thread that frees what
/// another allocated keeps no more than these; the rest go back to the general allocator.
constexpr std::uint32_t MaxKeptPerSize = 1024;

/// Ahead of each block, keeping its alignment: its size class, 0 for a block that is not kept.
struct alignas(std::max_align_t) Header {
    std::size_t sizeClass;
};

struct FreeBlock {
    FreeBlock* next;
};

struct BlockCache {
    std::array<FreeBlock*, SizeClassCount> heads;
    std::array<std::uint32_t, SizeClassCount> counts;
};

thread_local constinit BlockCache cache{};
/// Set once the thread's cache has been emptied at its end, for what ENet frees after that.
thread_local constinit bool isCacheGone = false;

struct CacheDrain {
    ~CacheDrain() {
        for (FreeBlock*& head : cache.heads) {
            while (head)
                std::free(std::exchange(head, head->next));
        }
        isCacheGone = true;
    }
};
thread_local CacheDrain drain;

void* Allocate(std::size_t size) {
    const std::size_t sizeClass = size <= LargestKept ? (size + Granule - 1) / Granule : 0;
    void* block = nullptr;
    if (sizeClass != 0 && cache.heads[sizeClass]) {
        --cache.counts[sizeClass];
        block = std::exchange(cache.heads[sizeClass], cache.heads[sizeClass]->next);
    } else {
        block = std::malloc(sizeof(Header) + (sizeClass != 0 ? sizeClass * Granule : size));
        if (!block) return nullptr;
    }
    // A kept block's header held its link.
    auto* const header = static_cast<Header*>(block);
    header->sizeClass = sizeClass;
    return header + 1;
}

void Free(void* memory) {
    if (!memory) return;
    auto* const header = static_cast<Header*>(memory) - 1;
    const std::size_t sizeClass = header->sizeClass;
    if (sizeClass == 0 || isCacheGone || cache.counts[sizeClass] >= MaxKeptPerSize) {
        return std::free(header);
    }
    // Registers the emptying of the cache when the thread ends.
    [[maybe_unused]] const CacheDrain& registered = drain;
    auto* const block = reinterpret_cast<FreeBlock*>(header);
    block->next = cache.heads[sizeClass];
    cache.heads[sizeClass] = block;
    ++cache.counts[sizeClass];
}

int InitializeEnet() {
    ENetCallbacks callbacks{.malloc = &Allocate, .free = &Free, .no_memory = nullptr};
    return enet_initialize_with_callbacks(ENET_VERSION, &callbacks);
}

} // namespace

Host CreateHost(const ENetAddress* address, std::size_t peerCount) {
    [[maybe_unused]] static const int initialized = InitializeEnet();
    Host host(enet_host_create(address, peerCount, ChannelCount, 0, 0), &enet_host_destroy);
    if (!host) return host;
    // Left alone, ENet lets any peer make it reserve 32 MB.
    host->maximumPacketSize = 8 * MaxContentSize;
    host->maximumWaitingData = 1024 * MaxContentSize;
    return host;
}

void ConfigurePeer(ENetPeer& peer, std::chrono::milliseconds silenceLimit) {
    const auto limit = static_cast<enet_uint32>(silenceLimit.count());
    enet_peer_timeout(&peer, 0, limit, limit);
    // Left alone, ENet takes jitter for congestion and discards unreliable packets.
    enet_peer_throttle_configure(&peer, ENET_PEER_PACKET_THROTTLE_INTERVAL,
                                 ENET_PEER_PACKET_THROTTLE_ACCELERATION, 0);
}

void Send(ENetPeer& peer, const Frame& frame, std::uint8_t channel) {
    const enet_uint32 flags = channel == ReliableChannel ? ENET_PACKET_FLAG_RELIABLE : 0;
    ENetPacket* packet = enet_packet_create(frame.data(), frame.size(), flags);
    if (packet && enet_peer_send(&peer, channel, packet) != 0) enet_packet_destroy(packet);
}

} // namespace engine::relay
