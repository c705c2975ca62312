#include "server/relay/SocketBatch.h"
#include "support/LoopbackSocket.h"
#include "support/WaitUntil.h"

#include <gmock/gmock.h>

namespace {

using namespace std::chrono_literals;
using namespace engine::relay;

/// A host served through a batch, and a plain ENet client of it, played from one thread.
class SocketBatchTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server && client);
        enet_socket_set_option(server->socket, ENET_SOCKOPT_RCVBUF, 4 << 20);
        ENetAddress address = server->address;
        enet_address_set_host_ip(&address, "127.0.0.1");
        toServer = enet_host_connect(client.get(), &address, ChannelCount, 0);
        ASSERT_TRUE(
            PumpUntil([&] { return toClient && toServer->state == ENET_PEER_STATE_CONNECTED; }));
        ConfigurePeer(*toClient, 20s);
        ConfigurePeer(*toServer, 20s);
    }

    /// The server answers each frame that it receives with the same frame.
    void ServeOnce(std::chrono::milliseconds wait = 0ms) {
        batch.Service(wait, [&](const ENetEvent& event) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) toClient = event.peer;
            if (event.type != ENET_EVENT_TYPE_RECEIVE) return;
            const Frame frame(event.packet->data, event.packet->data + event.packet->dataLength);
            atServer.push_back(frame);
            if (isEchoing) engine::relay::Send(*event.peer, frame, event.channelID);
        });
        batch.Flush();
    }

    template <class Condition>
    bool PumpUntil(Condition condition) {
        return support::WaitUntil([&] {
            ServeOnce();
            Service(*client, 0ms, [&](const ENetEvent& event) {
                if (event.type != ENET_EVENT_TYPE_RECEIVE) return;
                atClient.emplace_back(event.packet->data,
                                      event.packet->data + event.packet->dataLength);
            });
            return condition();
        });
    }

    static Frame Numbered(std::uint32_t number) {
        return FrameWriter(Request::Event).Number(number).Bytes();
    }

    static Host LoopbackHost() {
        ENetAddress address{.host = 0, .port = 0};
        enet_address_set_host_ip(&address, "127.0.0.1");
        return CreateHost(&address, 4);
    }

    Host server = LoopbackHost();
    server::SocketBatch batch{*server};
    Host client = CreateHost(nullptr, 1);
    ENetPeer* toServer = nullptr;
    ENetPeer* toClient = nullptr;
    bool isEchoing = false;
    std::vector<Frame> atServer;
    std::vector<Frame> atClient;
};

/// An answer leaves with the acknowledgement of what it answers: one datagram for each.
TEST_F(SocketBatchTest, AnAnswerCarriesTheAcknowledgementOfWhatItAnswers) {
    isEchoing = true;
    constexpr std::uint32_t Exchanges = 100;
    const enet_uint32 sentBefore = server->totalSentPackets;
    for (std::uint32_t i = 0; i < Exchanges; ++i) {
        Send(*toServer, Numbered(i));
        enet_host_flush(client.get());
        ASSERT_TRUE(PumpUntil([&] { return atClient.size() == i + 1; }));
    }
    for (std::uint32_t i = 0; i < Exchanges; ++i)
        EXPECT_EQ(atClient[i], Numbered(i));
    // A few more for ENet's pings; answers and acknowledgements apart would be twice as many.
    EXPECT_LE(server->totalSentPackets - sentBefore, Exchanges + 10);
}

/// More datagrams than one batch holds, among some larger than any of ENet's, which are passed
/// over.
TEST_F(SocketBatchTest, DatagramsBeyondOneBatchArriveWholeAndInOrder) {
    const support::UdpSocket stranger;
    // Few enough for the socket's buffer wherever the kernel keeps it small.
    constexpr auto Count = static_cast<std::uint32_t>(server::SocketBatch::MaxReceived + 45);
    for (std::uint32_t i = 0; i < Count; ++i) {
        Send(*toServer, Numbered(i), UnreliableChannel);
        // A datagram each.
        enet_host_flush(client.get());
        if (i % 100 == 0) stranger.Send(server->address.port, std::string(6000, '\x0F'));
    }
    ASSERT_TRUE(PumpUntil([&] { return atServer.size() == Count; }));
    for (std::uint32_t i = 0; i < Count; ++i)
        EXPECT_EQ(atServer[i], Numbered(i));
}

} // namespace
