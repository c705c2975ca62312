/*
 * Runs the network clients against a local server that answers when told to, and the file-backed
 * services in a temporary folder. Requests advance only while the test pumps them, so a test can
 * stop a transfer halfway and look at the files it has made. InAnotherProgram forks to show what a
 * second process sees, for draft names and for a secret made by several copies at once. Much of
 * the rest feeds in damaged, oversized or malformed input and checks both the outcome and what is
 * left on disk.
 */
#include "engine/core/Files.h"
#include "engine/core/Text.h"
#include "engine/services/Analytics.h"
#include "engine/services/BackendClient.h"
#include "engine/services/DeviceSecret.h"
#include "engine/services/RelayAddress.h"
#include "support/LogCapture.h"
#include "support/LoopbackSocket.h"
#include "support/TempFolder.h"
#include "support/WaitUntil.h"

#include <gmock/gmock.h>

#include <future>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace engine;
using namespace std::chrono_literals;
using testing::HasSubstr;
namespace fs = std::filesystem;

// Promises eight bytes and brings four, so progress stands at 4 / 8 = 0.5 and the transfer cannot
// complete.
constexpr std::string_view HalfAnswer = "HTTP/1.1 200 OK\r\nContent-Length: 8\r\n\r\nhalf";

// The length always matches the body, so an answer made here is complete as HTTP and can only fail
// by its status or content.
std::string Answer(int status, std::string_view body) {
    return fmt::format("HTTP/1.1 {} X\r\nContent-Length: {}\r\n\r\n{}", status, body.size(), body);
}

/// What `make` gives in a copy of this program.
template <class Make>
std::string InAnotherProgram(Make make) {
    int ends[2];
    if (pipe(ends) != 0) throw std::runtime_error("No pipe");
    const pid_t child = fork();
    if (child == 0) {
        // The child must end here with _exit: returning would carry on with the test run in a
        // second process, and a normal exit would run the parent's exit handlers again.
        const std::string made = make();
        _exit(write(ends[1], made.data(), made.size()) >= 0 ? 0 : 1);
    }
    // The parent gives up its own writing end before it reads. Otherwise a child that died without
    // writing would leave the read waiting forever, as the pipe would still have a writer.
    close(ends[1]);
    std::string made(4096, '\0');
    const ssize_t size = read(ends[0], made.data(), made.size());
    close(ends[0]);
    waitpid(child, nullptr, 0);
    // A failed read gives -1 and a child that wrote nothing gives 0; both become an empty string.
    made.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
    return made;
}

class HttpClientTest : public testing::Test {
protected:
    template <class Condition>
    bool PumpUntil(Condition condition) {
        // The client is pumped before each look at the condition, since the request makes no
        // progress by itself.
        return support::WaitUntil([&] {
            http.Pump();
            return condition();
        });
    }

    // Members are destroyed in reverse order, so the client goes before the server and the folder
    // that its requests use.
    support::TempFolder folder;
    support::StalledServer server;
    HttpClient http;
};

TEST_F(HttpClientTest, UnfinishedDownloadShowsProgressAndLeavesNoFile) {
    for (const bool isAborted : {true, false}) {
        const auto request = http.Download(server.Url(), folder / "bundle", 100);
        server.Answer(HalfAnswer);
        // Waiting for exactly half makes sure that the draft exists before the transfer is broken
        // off.
        ASSERT_TRUE(PumpUntil([&] { return request->DownloadProgress() == 0.5f; }));
        // The half that has come is a draft, under a name that no other program's draft takes.
        const fs::path partial = fs::directory_iterator(folder.Path())->path();
        EXPECT_TRUE(Files::IsDraftOf(folder / "bundle", partial)) << partial;
        // The same call in another process must give another name, so that two programs
        // downloading the same file do not write into one draft.
        EXPECT_NE(InAnotherProgram([&] { return Files::DraftName(folder / "bundle"); }),
                  Files::DraftName(folder / "bundle"));
        // Both endings count as network errors and remove the draft, but only the abort is
        // reported as "Request aborted".
        isAborted ? request->Abort() : server.HangUp();

        ASSERT_TRUE(PumpUntil([&] { return request->IsDone(); }));
        EXPECT_TRUE(request->IsNetworkError());
        EXPECT_EQ(request->Error() == "Request aborted", isAborted);
        EXPECT_TRUE(fs::is_empty(folder.Path()));
    }
}

TEST_F(HttpClientTest, DownloadLargerThanAllowedIsRefusedBeforeItsBody) {
    // The first says its size; the second only sends too much.
    for (const std::string& answer : {std::string("HTTP/1.1 200 OK\r\nContent-Length: 101\r\n\r\n"),
                                      "HTTP/1.1 200 OK\r\n\r\n" + std::string(101, 'x')}) {
        const auto request = http.Download(server.Url(), folder / "bundle", 100);
        // Both answers exceed the limit of 100 by one byte. The first sends no body at all, so its
        // header alone must lead to the refusal; the second has no length, so the bytes have to be
        // counted as they come.
        server.Answer(answer);
        ASSERT_TRUE(PumpUntil([&] { return request->IsDone(); }));
        EXPECT_TRUE(request->IsTooLarge()) << request->Error();
        EXPECT_TRUE(fs::is_empty(folder.Path()));
        server.HangUp();
    }
}

TEST_F(HttpClientTest, RefusesWhatItCannotDoSafely) {
    const std::pair<HttpRequestOptions, const char*> cases[] = {
        {{"http://example.invalid/"}, "HTTPS"},
        {{"http://127.0.0.1.example.invalid/"}, "HTTPS"},
        {{"http://127.0.0.1@example.invalid/"}, "HTTPS"},
        {{"file:///etc/passwd"}, "HTTPS"},
        {{"/api/list"}, "not a valid URL"},
        {{.url = server.Url(), .downloadFile = folder / "missing/bundle"}, "Cannot write"},
    };
    for (const auto& [options, error] : cases) {
        const auto request = http.Send(options);
        // Even a refusal known at once is reported through the pump, so callers meet every error
        // in the same way.
        EXPECT_FALSE(request->IsDone());
        ASSERT_TRUE(PumpUntil([&] { return request->IsDone(); }));
        EXPECT_TRUE(request->IsNetworkError());
        EXPECT_THAT(request->Error(), HasSubstr(error)) << options.url;
    }
}

TEST(BackendClientTest, EveryFailureIsExactlyOneErrorReply) {
    const support::TempFolder folder;
    // In turn: no answer, a body cut short, a body that is not JSON, JSON without the expected
    // content, and an error status with valid JSON.
    for (const std::string& answer : {std::string(), std::string(HalfAnswer), Answer(200, "<html>"),
                                      Answer(200, "{}"), Answer(502, "{}")}) {
        support::StalledServer server;
        // The server never hangs up in this test, so the silent and the half answer end only
        // through this limit.
        HttpClient http({.stallLimit = 300ms});
        BackendClient backend(http, server.Url(), folder / "secret");
        std::vector<std::string> errors;
        backend.RequestLeaderboard("A", 3,
                                   [&](const auto& reply) { errors.push_back(reply.errors); });
        server.Answer(answer);
        // The callback must not run inside the request call or before the first pump.
        EXPECT_TRUE(errors.empty());

        ASSERT_TRUE(support::WaitUntil([&] {
            http.Pump();
            backend.Pump();
            return !backend.IsBusy();
        }));
        EXPECT_THAT(errors, testing::ElementsAre(HasSubstr("{\"error\":"))) << answer;
    }
}

TEST(DeviceSecretTest, IsPrivateAndStableAndADamagedOneIsKept) {
    const support::TempFolder folder;
    const support::LogCapture log;
    const std::string secret = LoadDeviceSecret(folder / "secret");
    EXPECT_EQ(LoadDeviceSecret(folder / "secret"), secret);
    EXPECT_EQ(fs::status(folder / "secret").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);

    // The file still begins with the valid secret, but the added line makes it damaged as a whole.
    // A new secret of the usual length replaces it, the old contents move to "secret.damaged", and
    // the log must not reveal them.
    Files::Write(folder / "secret", secret + "\r\nX-Injected: 1");
    EXPECT_EQ(LoadDeviceSecret(folder / "secret").size(), secret.size());
    EXPECT_THAT(Files::Read(folder / "secret.damaged"), HasSubstr(secret));
    EXPECT_FALSE(log.Contains(secret));
}

TEST(DeviceSecretTest, AFolderInItsPlaceIsSetAsideLikeAnyDamage) {
    const support::TempFolder folder;
    const support::LogCapture log;
    // The usual name is already taken, so the next one set aside gets the ending "-2" and the
    // earlier one stays as it was.
    Files::CreateFolders(folder / "secret.damaged/kept");
    Files::CreateFolders(folder / "secret/inside");
    const std::string secret = LoadDeviceSecret(folder / "secret");
    EXPECT_EQ(LoadDeviceSecret(folder / "secret"), secret);
    EXPECT_TRUE(fs::is_directory(folder / "secret.damaged-2/inside"));
    EXPECT_TRUE(fs::is_directory(folder / "secret.damaged/kept"));
    EXPECT_TRUE(log.Contains("secret.damaged-2"));
}

TEST(DeviceSecretTest, ALinkThatLeadsNowhereIsSetAsideLikeAnyDamage) {
    const support::TempFolder folder;
    const struct {
        const char* name;
        fs::path target;
    } links[] = {{"to a missing file", folder / "gone"}, {"to itself", folder / "secret"}};
    for (const auto& link : links) {
        const support::LogCapture log;
        // The name for damaged files has to be free again, or the second round would get a
        // numbered one. Removing "secret" below removes a link itself, not its target.
        fs::remove_all(folder / "secret.damaged");
        fs::remove(folder / "secret");
        fs::create_symlink(link.target, folder / "secret");
        const std::string secret = LoadDeviceSecret(folder / "secret");
        EXPECT_EQ(LoadDeviceSecret(folder / "secret"), secret) << link.name;
        EXPECT_EQ(fs::read_symlink(folder / "secret.damaged"), link.target) << link.name;
        EXPECT_FALSE(fs::is_symlink(folder / "secret")) << link.name;
        // Writing through the link would have created its target, so this shows that the link was
        // moved away first.
        EXPECT_FALSE(fs::exists(folder / "gone")) << link.name;
        EXPECT_TRUE(log.Contains("secret.damaged")) << link.name;
    }
}

TEST(DeviceSecretTest, CopiesOfTheGameStartingAtOnceAgreeOnOne) {
    constexpr int Copies = 8;
    const support::TempFolder folder;
    for (int round = 0; round < 5; ++round) {
        // A new name in each round means that the secret does not exist yet and the copies compete
        // to make it.
        const fs::path file = folder / fmt::format("secret{}", round);
        int start[2];
        ASSERT_EQ(pipe(start), 0);
        std::vector<std::future<std::string>> made;
        for (int copy = 0; copy < Copies; ++copy) {
            // Each copy needs a thread of its own, because the call blocks until its child is
            // released. A deferred start would not fork anything until get().
            made.push_back(std::async(std::launch::async, [&] {
                return InAnotherProgram([&] {
                    char go = 0;
                    (void)!read(start[0], &go, 1);
                    return LoadDeviceSecret(file);
                });
            }));
        }
        // The pause lets the children reach their read. Then eight bytes are written at once, one
        // for each child, so that they start as close together as possible.
        std::this_thread::sleep_for(50ms);
        (void)!write(start[1], std::string(Copies, 'x').data(), Copies);
        std::vector<std::string> secrets;
        for (auto& secret : made)
            secrets.push_back(secret.get());
        // Agreement among the copies is not enough: the secret they return must also be the one
        // left in the file.
        EXPECT_THAT(secrets, testing::Each(Files::Read(file))) << round;
        close(start[0]);
        close(start[1]);
    }
}

TEST(AnalyticsTest, KeepsTheLatestEventsWithinItsBound) {
    const support::TempFolder folder;
    Analytics analytics(folder / "new/events", 500);
    // A hundred events do not fit into 500 bytes, so older ones have to move to "events.old" or be
    // dropped while the newest stays last.
    for (int i = 0; i < 100; ++i)
        analytics.ReportCustomEvent("Two\nLines", Json::Object({{"N", i}}));

    EXPECT_LE(fs::file_size(folder / "new/events"), 500u);
    EXPECT_LE(fs::file_size(folder / "new/events.old"), 500u);
    const auto lines = Text::Split(Text::Trim(Files::Read(folder / "new/events")), '\n');
    // The line break in the event's name must be escaped in the file. Written as it is, it would
    // split the event over two lines and the last line would not parse.
    const Json last = Json::Parse(lines.back(), "events");
    EXPECT_EQ(last["event"].AsText(), "Two\nLines");
    EXPECT_EQ(last["parameters"]["N"].As<int>(), 99);
    // Like every file of the data folder, the events are the player's alone.
    for (const char* name : {"new", "new/events", "new/events.old"}) {
        EXPECT_EQ(fs::status(folder / name).permissions() & fs::perms::all,
                  std::string_view(name) == "new" ? fs::perms::owner_all
                                                  : fs::perms::owner_read | fs::perms::owner_write)
            << name;
    }
}

TEST(RelayAddressTest, ReadsHostAndOptionalPort) {
    EXPECT_EQ(RelayAddress::Parse("relay.example")->port, relay::DefaultPort);
    EXPECT_EQ(RelayAddress::Parse("10.0.0.1:9")->host, "10.0.0.1");
    EXPECT_EQ(RelayAddress::Parse("10.0.0.1:9")->port, 9);
    // A port must be a whole number from 1 to 65535 with nothing after it, and the host must not
    // be empty.
    for (const char* bad : {"", ":9", "a:", "a:0", "a:65536", "a:9x", "a:-1"}) {
        EXPECT_FALSE(RelayAddress::Parse(bad)) << bad;
    }
}

} // namespace
