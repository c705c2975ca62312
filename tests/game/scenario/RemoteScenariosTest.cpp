/*
 * Checks how the game lists, downloads and drops scenarios from a service, and how an author signs
 * in to it. The good cases run against a real local service fed from the shelf folder; the
 * failures use a stalled server that sends exactly the bytes a test gives it. Requests are
 * answered while the game steps, so a test starts one, lets Settle or SettleWith run it to its
 * end, and then looks at the manager, the log and the files on disk.
 */
#include "engine/bundle/Archive.h"
#include "engine/core/Files.h"
#include "engine/services/Online.h"
#include "engine/storage/Storage.h"
#include "game/scenario/remote/RemoteScenarioManager.h"
#include "game/scenario/remote/ScenarioEditorAuthenticator.h"
#include "server/LocalServers.h"
#include "support/GameTest.h"
#include "support/LoopbackSocket.h"
#include "support/WaitUntil.h"

#include <future>

namespace Zelkova {
namespace {

using namespace engine;
namespace fs = std::filesystem;
namespace Author = ScenarioEditorAuthenticator;

const std::string AwkwardTitle = "../Hill 60? #1 & more";

class RemoteScenarios : public support::GameTest {
protected:
    // The file name stays the same, so a second Offer replaces the first; a different payload
    // gives the bundle different bytes and so a different hash.
    void Offer(std::string_view payload) {
        const Json manifest = Json::Object({{"Title", AwkwardTitle}, {"Author", "Ann"}});
        Files::Write(shelf / "hill.scenario", Archive::Pack({{"manifest.json", manifest.Dump()},
                                                             {"x", std::string(payload)}}));
    }

    void StartService() {
        service.emplace(folder.Path() / "server", std::vector{shelf});
        Online::Open({.serviceUrl = service->Url(), .dataFolder = folder.Path()});
    }

    /// Plays until every request has been answered and noticed.
    void Settle() {
        ASSERT_TRUE(support::WaitUntil([&] {
            Step();
            return !Online::IsBusy();
        }));
        // An idle Online is not enough: the game needs some more time to act on the answers.
        Play(0.3f);
    }

    void SettleWith(support::StalledServer& server, const std::string& answer) {
        // Settle has to step the game on this thread while the server answers, so the answer is
        // sent from another. The future needs its name: its destructor waits for the task, and an
        // unnamed one would wait here, before Settle began.
        const auto serving = std::async(std::launch::async, [&] {
            server.Answer(answer);
            server.HangUp();
        });
        Settle();
    }

    static std::string Reply(int status, std::string_view body) {
        return fmt::format("HTTP/1.1 {} X\r\nConnection: close\r\nContent-Length: {}\r\n\r\n{}",
                           status, body.size(), body);
    }

    // Writes a list of one scenario, "Dunes", whose expected hash is that of the given bytes. It
    // has to be in place before Init for the tests to find the scenario without a listing.
    static void Cache(std::string_view bundle) {
        const RemoteScenarioDTO record{.Title = "Dunes",
                                       .AndroidBundleHash = FileHasher::GetHash(bundle)};
        Files::Write(RemoteScenarioManager::CacheFilename(),
                     PersistedScenarioSet{{record}}.ToJson().Dump());
    }

    static RemoteScenarioManager& Manager() { return RemoteScenarioManager::Instance(); }
    static RemoteScenario& First() { return *Manager().RemoteScenarios().at(0); }

    const fs::path shelf = folder.Path() / "shelf";
    std::optional<server::LocalService> service;
};

TEST_F(RemoteScenarios, AreListedDownloadedAndDroppedWhenObsolete) {
    Files::Write(RemoteScenarioManager::CacheFilename(), "{ not a cache");
    Offer("first");
    StartService();
    Manager().Init();
    EXPECT_TRUE(Manager().RemoteScenarios().empty());
    Settle();
    EXPECT_EQ(First().Title(), AwkwardTitle);
    EXPECT_FALSE(First().IsDownloaded());

    First().DownloadBundle();
    EXPECT_TRUE(First().IsDownloading());
    // Refreshing the list in the middle of a download must not lose the download or its state.
    Manager().Refresh();
    Settle();
    EXPECT_TRUE(First().IsDownloaded());
    EXPECT_FALSE(First().IsDownloading());
    EXPECT_EQ(First().DownloadProgress(), 1.0f);
    // The slash and the question mark of the title become underscores, so "../" cannot lead out of
    // the data folder.
    EXPECT_EQ(First().BundleFilename(),
              Storage::Folders().data / ".._Hill 60_ #1 & moreAndroid.scenario");

    // The new bytes change the hash in the listing, so the refresh must delete the bundle already
    // on disk.
    Offer("a second edition");
    Manager().Refresh();
    Settle();
    EXPECT_TRUE(log.Contains("is obsolete."));
    EXPECT_FALSE(Files::Exists(First().BundleFilename()));

    First().DownloadBundle();
    Settle();
    EXPECT_TRUE(First().IsDownloaded());
    First().DeleteBundle();
    EXPECT_FALSE(First().IsDownloaded());
}

TEST_F(RemoteScenarios, KeepTheCachedListThroughEveryKindOfFailure) {
    support::StalledServer server;
    Online::Open({.serviceUrl = server.Url(), .dataFolder = folder.Path()});
    Cache("bytes");
    // The content matches the cached hash, so the scenario counts as downloaded from the start and
    // has to stay so through the failures.
    Files::Write(RemoteScenarioManager::GetScenarioBundleFilename("Dunes"), "bytes");
    const std::string cache = Files::Read(RemoteScenarioManager::CacheFilename());
    Manager().Init();

    const std::pair<std::string, const char*> failures[] = {
        {"nonsense", "Error getting remote scenarios: "},
        {Reply(500, "{}"), "Error getting remote scenarios: "},
        {Reply(200, "[1]"), "The raw response was [ [1]]."},
        {Reply(200, R"({"ErrorMessage": "No"})"), "for listing remote scenarios: No"}};
    for (const auto& [answer, complaint] : failures) {
        // The first time round, the request that Init made is still waiting and takes the answer.
        // Later rounds have to ask again.
        if (!Online::IsBusy()) Manager().Refresh();
        // Two of the failures share a complaint, so the count is compared with the one before and
        // not with 1.
        const int before = log.Count(complaint);
        SettleWith(server, answer);
        EXPECT_EQ(log.Count(complaint), before + 1) << answer;
        EXPECT_EQ(Files::Read(RemoteScenarioManager::CacheFilename()), cache);
        EXPECT_TRUE(First().IsDownloaded());
    }
}

TEST_F(RemoteScenarios, CountNoFaultyDownload) {
    support::StalledServer server;
    Online::Open({.serviceUrl = server.Url(), .dataFolder = folder.Path()});
    Cache("the real bytes");
    Manager().Init();
    // Answers the listing that Init asked for, so that the next answer goes to a download. The
    // failure leaves the cached list in use.
    SettleWith(server, Reply(500, ""));

    const std::string whole = Reply(200, "the real bytes");
    // The first reply promises 14 bytes and ends after 7. The last has the right length and
    // status, so the hash alone gives it away, and it alone counts as damaged.
    const std::tuple<std::string, const char*, bool> failures[] = {
        {whole.substr(0, whole.size() - 7), "Failed to download scenario bundle from ", false},
        {Reply(404, ""), " with status code: 404", false},
        {Reply(200, "the fake bytes"), "does not match its hash. It was deleted.", true}};
    for (const auto& [answer, complaint, isDamaged] : failures) {
        First().DownloadBundle();
        SettleWith(server, answer);
        EXPECT_TRUE(log.Contains(complaint)) << complaint;
        EXPECT_FALSE(First().IsDownloaded());
        EXPECT_FALSE(First().IsDownloading());
        EXPECT_EQ(First().WasDownloadDamaged(), isDamaged) << complaint;
        // Nothing of the bundle is left, whole or in part.
        for (const auto& entry : fs::directory_iterator(Storage::Folders().data)) {
            EXPECT_FALSE(entry.path().filename().string().starts_with("Dunes")) << entry.path();
        }
    }
}

TEST_F(RemoteScenarios, ABundleLargerThanTheGameOpensIsRefusedWithAReason) {
    support::StalledServer server;
    Online::Open({.serviceUrl = server.Url(), .dataFolder = folder.Path()});
    Cache("bytes");
    Manager().Init();
    SettleWith(server, Reply(500, ""));

    // Only the size is sent: the download must end on it.
    First().DownloadBundle();
    SettleWith(server,
               fmt::format("HTTP/1.1 200 OK\r\nContent-Length: {}\r\n\r\n", MaxBundleBytes + 1));
    EXPECT_EQ(First().DownloadFailure(), "Over 128 MB: too large to play.");
    EXPECT_FALSE(fs::exists(First().BundleFilename()));
    EXPECT_FALSE(First().IsDownloading());

    // A later failure of another kind must clear the reason given for the size.
    First().DownloadBundle();
    SettleWith(server, Reply(404, ""));
    EXPECT_EQ(First().DownloadFailure(), "");
}

TEST_F(RemoteScenarios, AnAuthorRegistersAndKeepsHisToken) {
    StartService();
    std::vector<std::string> outcomes;
    const auto note = [&](const std::optional<std::string>& error) {
        outcomes.push_back(error.value_or("ok"));
    };
    // The outcome is delivered by OnEditorUpdate. It is called twice to show that one answer is
    // reported once: the list of outcomes must hold a single "ok".
    const auto poll = [&] {
        Settle();
        Author::OnEditorUpdate();
        Author::OnEditorUpdate();
    };

    Author::Register("Ann", "secret", "secret", note);
    poll();
    ASSERT_EQ(outcomes, std::vector<std::string>{"ok"});
    const std::string file = *Author::AuthToken() + ",Ann";
    EXPECT_EQ(Files::Read(Author::AuthTokenFilename()), file);
    EXPECT_EQ(fs::status(Author::AuthTokenFilename()).permissions(), fs::perms(0600));
    EXPECT_EQ(fs::status(Author::AuthTokenDirectory()).permissions(), fs::perms(0700));

    Author::Login("Ann", "mistaken", note);
    poll();
    EXPECT_NE(outcomes.at(1), "ok");
    // No new callback is passed, so the message arrives through the one given to Login. Neither
    // the refused login nor this token may touch the file that is stored.
    Author::Handle(LoginResponse{.Token = "too short"});
    EXPECT_TRUE(outcomes.at(2).starts_with("Our server seems to be having trouble."));
    EXPECT_EQ(Files::Read(Author::AuthTokenFilename()), file);

    Author::Logout();
    EXPECT_FALSE(Author::IsLoggedIn());
    // From here the file is written directly, and the state must follow it. A third field makes it
    // invalid; a space at the end of the token is kept, not trimmed.
    Files::Write(Author::AuthTokenFilename(), file + ",more");
    EXPECT_FALSE(Author::IsLoggedIn());
    Files::Write(Author::AuthTokenFilename(), std::string(32, 't') + " ,Bob");
    EXPECT_EQ(Author::AuthToken(), std::string(32, 't') + " ");
    EXPECT_EQ(Author::Username(), "Bob");
}

TEST_F(RemoteScenarios, AnAuthorsInputIsCheckedFirst) {
    const std::string tooLong(51, 'p');
    // The order of the checks shows where a row has two faults: "a" and "b" are reported as
    // different before they are too short, and the long name comes before its short password. 26
    // plain letters pass, but 25 and an emoji do not, so the emoji counts as more than one
    // character.
    const std::array<std::string, 4> cases[] = {
        {std::string(26, 'n'), "sixsix", "sixsix", ""},
        {"", "", "", "Name cannot be empty"},
        {"Ann", "", "", "Password cannot be empty"},
        {"Ann", "sixsix", "", "Confirm password cannot be empty"},
        {"Ann", "a", "b", "Password and confirm password do no match - please retype them both"},
        {std::string(25, 'n') + "\U0001F600", "a", "a", "Name must be less than 26 characters"},
        {"Ann", tooLong, tooLong, "Password must be less than 50 characters"},
        {"Ann", "five5", "five5", "Password must be at least 6 characters"}};
    for (const auto& [name, password, confirmation, expected] : cases) {
        std::string fault;
        const auto note = [&](const std::optional<std::string>& error) { fault = *error; };
        EXPECT_EQ(Author::Validate(name, password, confirmation, note), expected.empty());
        EXPECT_EQ(fault, expected);
    }
}

} // namespace
} // namespace Zelkova
