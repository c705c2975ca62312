#include "engine/core/Files.h"
#include "engine/core/Text.h"
#include "engine/storage/Storage.h"
#include "support/WorldTest.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace engine {
namespace {

namespace fs = std::filesystem;

class PreferenceStoreTest : public support::WorldTest {
protected:
    void Reopen() { Storage::Open(UserFolders::Under(folder.Path())); }
};

TEST_F(PreferenceStoreTest, AValueSurvivesAKillInTheNextFrame) {
    const pid_t child = fork();
    if (child == 0) {
        Storage::Plain().SetString("Name", "Jäger");
        Storage::Encrypted().SetInt("Xp", 1200);
        Step();
        raise(SIGKILL);
    }
    waitpid(child, nullptr, 0);

    Reopen();
    EXPECT_EQ(Storage::Plain().GetString("Name"), "Jäger");
    EXPECT_EQ(Storage::Encrypted().GetInt("Xp"), 1200);
    EXPECT_EQ(Storage::Encrypted().GetString("Xp", "other kind"), "other kind");
}

TEST_F(PreferenceStoreTest, ProgressIsUnreadableWithoutItsPrivateKey) {
    Storage::Encrypted().SetString("Medal", "BronzeStar");
    Step();
    EXPECT_FALSE(Text::Contains(Files::Read(folder / "progress.dat"), "BronzeStar"));
    EXPECT_EQ(fs::status(folder / "progress.key").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(PreferenceStoreTest, AnUnreadableStoreIsSetAsideAndNeverOverwritten) {
    for (const std::string name : {"preferences.json", "progress.dat", "progress.key"}) {
        for (const std::string number : {"1", "2"}) {
            Files::Write(folder / name, "damaged " + number);
            Reopen();
            Storage::Plain().SetInt("A", 1);
            Storage::Encrypted().SetInt("A", 1);
            Step();
            EXPECT_EQ(Files::Read(folder / (name + ".unreadable-" + number)), "damaged " + number);
            EXPECT_TRUE(log.Contains(name + ".unreadable-" + number));
        }
    }
}

TEST_F(PreferenceStoreTest, AFolderThatCannotBeWrittenIsReportedOnceAndPlayGoesOn) {
    Files::Write(folder / "file", "");
    Storage::Open(UserFolders::Under(folder / "file"));
    for (int value = 1; value <= 3; ++value) {
        Storage::Plain().SetInt("A", value);
        Step();
    }
    EXPECT_EQ(Storage::Plain().GetInt("A"), 3);
    EXPECT_EQ(log.Count("not being saved"), 1);
}

} // namespace
} // namespace engine
