#include "engine/core/Crypto.h"
#include "engine/core/Text.h"
#include "server/Device.h"
#include "server/StoreTest.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <zip.h>

namespace {

namespace Files = engine::Files;
using engine::Json;

class ScenariosTest : public support::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        if (IsSkipped()) return;
        service.emplace(Settings(folder / "server", {folder / "bundles"}));
        device.emplace(service->LocalUrl(), folder / "secret");
    }

    /// Returns the bundle's bytes.
    std::string Pack(const std::string& fileName, std::string_view manifest) const {
        Files::CreateFolders(folder / "bundles");
        const auto file = folder / "bundles" / fileName;
        zip_t* const zip = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
        zip_file_add(zip, "manifest.json",
                     zip_source_buffer(zip, manifest.data(), manifest.size(), 0), 0);
        zip_close(zip);
        return Files::Read(file);
    }

    Json List() {
        return Json::Parse(device->Fetch({service->LocalUrl() + "/api/list"})->Text(), "list");
    }

    Json Post(const std::string& path, std::string_view name, std::string_view password) {
        const auto request =
            device->Fetch({.url = service->LocalUrl() + path,
                           .method = "POST",
                           .body = Json::Object({{"Name", name}, {"Password", password}}).Dump()});
        EXPECT_EQ(request->StatusCode(), 200);
        return Json::Parse(request->Text(), path);
    }

    support::LogCapture log;
    std::optional<server::WebServer> service;
    std::optional<support::Device> device;
};
RUN_ON_BOTH_STORES(ScenariosTest);

TEST_P(ScenariosTest, ListsSoundBundlesAndServesThemByTitleOnly) {
    EXPECT_EQ(List().Dump(), R"({"Scenarios":[],"ErrorMessage":""})");

    const std::string title = "Höhe 1/2? #3 + 100%";
    const std::string bytes =
        Pack("a.scenario", R"({"Title":")" + title + R"(","Description":"Up","Author":"Ann"})");
    Pack("twin.scenario", R"({"Title":")" + title + R"("})");
    Pack("untitled.scenario", "{}");
    Pack("bomb.scenario", R"({"Title":"Bomb"})" + std::string(1 << 20, ' '));
    Files::Write(folder / "bundles/cut.scenario", bytes.substr(0, bytes.size() / 2));

    const Json list = List();
    ASSERT_EQ(list["Scenarios"].Items().size(), 1u);
    const Json& record = list["Scenarios"].Items()[0];
    EXPECT_EQ(record.Members().size(), 9u);
    EXPECT_EQ(record["Title"].AsText(), title);
    EXPECT_EQ(record["Author"].AsText(), "Ann");
    EXPECT_EQ(record["AndroidBundleHash"].AsText(),
              engine::Crypto::Base64(engine::Crypto::Md5(bytes)));

    const auto download = [&](const std::string& name) {
        return device
            ->Fetch({.url = service->LocalUrl() + "/scenarios/" + engine::Text::EscapeUri(name) +
                            "?a+b/c",
                     .downloadFile = folder / "download"})
            ->StatusCode();
    };
    EXPECT_EQ(download(title + "Android"), 200);
    for (const char* name : {"a.scenario", "../server/accounts.db", "/etc/passwd", "Android"}) {
        EXPECT_EQ(download(name), 404) << name;
    }
    EXPECT_EQ(Files::Read(folder / "download"), bytes);
    EXPECT_EQ(log.Count("Not offering"), 4);
}

TEST_P(ScenariosTest, ATitleIsMatchedExactlyAndNoneReadsAsAnothersOnAPlatform) {
    const std::string dunes = Pack("a.scenario", R"({"Title":"Dunes"})");
    Pack("b.scenario", R"({"Title":"DunesWebGL"})");
    const std::string hill = Pack("c.scenario", R"({"Title":"HillAndroid"})");
    EXPECT_EQ(List()["Scenarios"].Items().size(), 2u);
    EXPECT_TRUE(log.Contains("'DunesWebGL' would be taken for 'Dunes'"));

    const auto download = [&](const std::string& name) {
        device->Fetch(
            {.url = service->LocalUrl() + "/scenarios/" + name, .downloadFile = folder / "got"});
        return Files::Read(folder / "got");
    };
    EXPECT_EQ(download("DunesWebGL"), dunes);
    EXPECT_EQ(download("Dunes"), dunes);
    // A Linux client asks for the title alone.
    EXPECT_EQ(download("HillAndroid"), hill);
    EXPECT_EQ(download("HillAndroidStandaloneOSX"), hill);

    // A look-alike offered later, under a file name that comes first, leaves the first in place.
    Pack("0.scenario", R"({"Title":"DunesAndroid"})");
    std::filesystem::last_write_time(
        folder / "bundles/0.scenario",
        std::filesystem::last_write_time(folder / "bundles/a.scenario") + std::chrono::hours(1));
    EXPECT_EQ(List()["Scenarios"].Items().size(), 2u);
    EXPECT_TRUE(log.Contains("'DunesAndroid' would be taken for 'Dunes'"));
    EXPECT_EQ(download("Dunes"), dunes);
}

TEST_P(ScenariosTest, AuthorsRegisterAndLogIn) {
    const std::string first = Post("/api/register", "Ann", "tiger-tank")["Token"].AsText();
    const Json login = Post("/api/login", "Ann", "tiger-tank");
    const std::string second = login["Token"].AsText();
    EXPECT_EQ(login["ErrorMessage"].AsText(), "");
    EXPECT_THAT(first, testing::MatchesRegex("[0-9a-f]{32}"));
    EXPECT_NE(first, second);

    const char* const refused[][3] = {
        {"/api/register", "ann", "another-one"}, {"/api/register", "A,B", "tiger-tank"},
        {"/api/register", "", "tiger-tank"},     {"/api/register", "Bob", "short"},
        {"/api/login", "Ann", "another-one"},    {"/api/login", "Bob", "tiger-tank"},
    };
    for (const auto& [path, name, password] : refused) {
        const Json answer = Post(path, name, password);
        EXPECT_EQ(answer["Token"].AsText(), "") << path << name;
        EXPECT_NE(answer["ErrorMessage"].AsText(), "") << path << name;
    }

    const std::string stored = StoredBytes();
    for (const std::string& secret : {std::string("tiger-tank"), first, second}) {
        EXPECT_FALSE(engine::Text::Contains(stored, secret) || log.Contains(secret));
    }
}

} // namespace
