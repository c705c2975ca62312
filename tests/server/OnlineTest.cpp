#include "engine/services/Online.h"

#include "engine/core/Files.h"
#include "engine/scene/World.h"
#include "server/LocalServers.h"
#include "server/relay/RelayServer.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "support/WaitUntil.h"

#include <gmock/gmock.h>

namespace {

using namespace engine;

class OnlineTest : public testing::Test {
protected:
    template <class Condition>
    bool StepUntil(Condition condition) {
        return support::WaitUntil([&] {
            world.Step();
            return condition();
        });
    }

    support::TempFolder folder;
    server::LocalService service{folder / "server", {}};
    std::unique_ptr<server::RelayServer> relay = server::RelayServer::Start({});
    OnlineSettings settings{.serviceUrl = service.Url() + "/",
                            .relay = {.port = relay->Port()},
                            .dataFolder = folder / "player"};
    World world;
};

TEST_F(OnlineTest, RequestsKeepTheirOrderAndRepliesDieWithTheirOwner) {
    Online::Open(settings);
    auto screen = std::make_unique<Tracked>();
    std::vector<int> replies;
    const auto note = [&](const AccountDetailsReply& reply) {
        replies.push_back(reply.scriptData["xp"].As<int>());
    };
    for (const int xp : {1, 20, 300}) {
        Online::Backend().LogEvent("earnxp", {{"xp", xp}}, {});
        Online::Backend().RequestAccountDetails(note);
        Online::Backend().RequestAccountDetails(TiedTo(screen.get(), note));
    }
    screen.reset();
    Online::ReportCustomEvent("Voted");

    ASSERT_TRUE(StepUntil([] { return !Online::IsBusy(); }));
    EXPECT_THAT(replies, testing::ElementsAre(1, 21, 321));
    EXPECT_THAT(Files::Read(folder / "player/analytics.jsonl"), testing::HasSubstr("Voted"));
}

TEST_F(OnlineTest, WithoutAServiceTheErrorComesInALaterFrame) {
    std::string errors;
    Online::Backend().AuthenticateDevice("Ann", [&](const auto& reply) { errors = reply.errors; });
    world.Step();
    EXPECT_EQ(errors, "");
    world.Step();
    EXPECT_NE(errors, "");
}

TEST_F(OnlineTest, RelayCallbacksSurviveAThrowAndStopWithTheirListener) {
    struct Thrower : Tracked, RelayListener {
        void OnConnectedToMaster() override {
            Online::Relay().JoinRandomRoom();
            Online::Relay().CreateRoom();
        }
        void OnRelayRandomJoinFailed() override { throw std::runtime_error("oops"); }
    };
    const support::LogCapture log;
    Online::Open(settings);
    auto listener = std::make_unique<Thrower>();
    Online::SetRelayListener(listener.get());
    Online::Relay().Connect("v1");
    ASSERT_TRUE(StepUntil([] { return Online::Relay().PlayerCount() == 1; }));
    EXPECT_EQ(log.Count("oops"), 1);

    listener.reset();
    relay.reset();
    EXPECT_TRUE(StepUntil([] { return !Online::Relay().IsConnected(); }));
}

} // namespace
