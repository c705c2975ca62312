/*
 * Checks that preferences and progress survive kills, damage, a second running copy and a folder
 * that cannot be written. Storage holds a plain and an encrypted store; a Set call changes the
 * value in memory and Step, one frame, lets it reach the disk. Reopening the folder then shows
 * what was really saved. Where two processes are needed, the tests fork and use pipes to fix the
 * order in which they open the folder.
 */
#include "engine/core/Files.h"
#include "engine/core/Text.h"
#include "engine/storage/Storage.h"
#include "support/WorldTest.h"

#include <gmock/gmock.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <map>

namespace engine {
namespace {

namespace fs = std::filesystem;

class PreferenceStoreTest : public support::WorldTest {
protected:
    // Opens the test's folder again, so that later reads come from the files and not from values
    // in memory.
    void Reopen() { Storage::Open(UserFolders::Under(folder.Path())); }

    std::vector<std::string> FileNames(const fs::path& where) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(where))
            names.push_back(entry.path().filename().string());
        // A directory is listed in no particular order.
        std::ranges::sort(names);
        return names;
    }
};

/// One end of a pipe each way, for two processes to take turns.
class Turns {
public:
    // The pipe must exist before the fork, so that both processes share it. It keeps a byte until
    // it is read, so a Give that comes before its Await is not lost.
    Turns() {
        if (pipe(_ends) != 0) throw std::runtime_error("No pipe");
    }
    ~Turns() {
        close(_ends[0]);
        close(_ends[1]);
    }
    void Give() const { (void)!write(_ends[1], "x", 1); }
    void Await() const {
        char byte = 0;
        (void)!read(_ends[0], &byte, 1);
    }

private:
    int _ends[2] = {-1, -1};
};

/// Runs `body` in a child process, whose exit code is its result.
template <class Body>
pid_t InChild(Body body) {
    const pid_t child = fork();
    // _exit keeps the child from returning into the test and running the remaining ones a second
    // time.
    if (child == 0) _exit(body() ? 0 : 1);
    return child;
}

bool HasSucceeded(pid_t child) {
    int status = 0;
    waitpid(child, &status, 0);
    // A child that was killed by a signal has no exit code and counts as failed.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(PreferenceStoreTest, AValueSurvivesAKillInTheNextFrame) {
    const pid_t child = fork();
    if (child == 0) {
        Storage::Plain().SetString("Name", "Jäger");
        Storage::Encrypted().SetInt("Xp", 1200);
        Step();
        // SIGKILL cannot be caught, so no destructor or exit handler can save anything: what is
        // read later was written by the single Step.
        raise(SIGKILL);
    }
    waitpid(child, nullptr, 0);

    Reopen();
    EXPECT_EQ(Storage::Plain().GetString("Name"), "Jäger");
    EXPECT_EQ(Storage::Encrypted().GetInt("Xp"), 1200);
    // A value of another kind is treated as missing, and the fallback is returned.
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
        // Damaging the same file twice shows that the second copy gets the next number and does
        // not replace the first.
        for (const std::string number : {"1", "2"}) {
            Files::Write(folder / name, "damaged " + number);
            Reopen();
            // The new values give both stores a reason to save, which is when a damaged file could
            // be overwritten.
            Storage::Plain().SetInt("A", 1);
            Storage::Encrypted().SetInt("A", 1);
            Step();
            EXPECT_EQ(Files::Read(folder / (name + ".unreadable-" + number)), "damaged " + number);
            EXPECT_TRUE(log.Contains(name + ".unreadable-" + number));
        }
    }
}

TEST_F(PreferenceStoreTest, ADamagedProgressFileGivesWayToTheGenerationBefore) {
    // Two saves are needed: the second puts 200 into progress.dat and leaves 100 as the generation
    // before.
    for (const int xp : {100, 200}) {
        Storage::Encrypted().SetInt("Xp", xp);
        Step();
    }
    const std::string newest = Files::Read(folder / "progress.dat");
    // The map runs in the order of its keys, so "empty" is damage 1 and "truncated" is damage 4.
    // "torn" keeps the full length but has zeros after the first 30 bytes.
    const std::map<std::string, std::string> damages{
        {"truncated", newest.substr(0, newest.size() / 2)},
        {"torn", newest.substr(0, 30) + std::string(newest.size() - 30, '\0')},
        {"empty", ""},
        {"garbage", std::string(newest.rbegin(), newest.rend())},
    };
    int number = 0;
    for (const auto& [damage, contents] : damages) {
        Files::Write(folder / "progress.dat", contents);
        Reopen();
        EXPECT_EQ(Storage::Encrypted().GetInt("Xp"), 100) << damage;
        // The log is shared by all rounds, so the warnings add up, one for each damage.
        EXPECT_EQ(log.Count("is taken instead"), ++number) << damage;
        // This saves the recovered 100 as a good file, so the next round starts with something
        // sound to damage.
        Step();
        EXPECT_EQ(Files::Read(folder / fmt::format("progress.dat.unreadable-{}", number)),
                  contents);
    }
    // Saved from the previous generation, the file reads again without a warning.
    Reopen();
    EXPECT_EQ(Storage::Encrypted().GetInt("Xp"), 100);
    EXPECT_EQ(log.Count("is taken instead"), number);
}

TEST_F(PreferenceStoreTest, TwoCopiesOnOneFolderNeitherLoseNorSpoilProgress) {
    constexpr int Saves = 100;
    const fs::path shared = folder / "shared";
    const Turns firstHasOpened;
    const Turns secondHasOpened;
    const auto open = [&] { Storage::Open(UserFolders::Under(shared)); };
    // The two ranges, 1000 to 1099 and 5000 to 5099, do not overlap, so a value found later tells
    // which copy saved it.
    const auto saveOften = [&](int base) {
        for (int value = base; value < base + Saves; ++value) {
            Storage::Encrypted().SetInt("Xp", value);
            Storage::Plain().SetInt("Volume", value);
            Step();
        }
    };
    open();
    Storage::Encrypted().SetInt("Xp", 1);
    Step();
    // The parent has to leave the shared folder before the children start, or it would be the copy
    // that holds it and the first child could not save.
    Storage::Open(UserFolders::Under(folder.Path()));

    const pid_t first = InChild([&] {
        open();
        firstHasOpened.Give();
        // Saving begins only when both copies have the folder open, so they are sure to overlap.
        secondHasOpened.Await();
        saveOften(1000);
        return !log.Contains("Another copy") && !Storage::WhyNotSaving();
    });
    const pid_t second = InChild([&] {
        firstHasOpened.Await();
        open();
        secondHasOpened.Give();
        // The first copy may already be saving by now, so the value can be the parent's 1 or
        // anything from 1000 on.
        const bool readsTheFirstsProgress = Storage::Encrypted().GetInt("Xp") >= 1;
        saveOften(5000);
        // The player is told in the same words, with the folder.
        const std::string expected = fmt::format(
            "Another copy of Zelkova is using {}. Progress and settings are not being saved.",
            shared.string());
        return readsTheFirstsProgress && log.Contains(expected) &&
               Storage::WhyNotSaving() == expected;
    });
    EXPECT_TRUE(HasSucceeded(first));
    EXPECT_TRUE(HasSucceeded(second));

    open();
    // The last value of the first copy is 1000 + 100 - 1 = 1099; the second copy's values must not
    // appear.
    EXPECT_EQ(Storage::Encrypted().GetInt("Xp"), 1000 + Saves - 1);
    EXPECT_EQ(Storage::Plain().GetInt("Volume"), 1000 + Saves - 1);
    EXPECT_FALSE(log.Contains("unreadable"));
    EXPECT_THAT(FileNames(shared),
                testing::IsSupersetOf({"progress.dat", "progress.dat.previous", "progress.key",
                                       "preferences.json", "preferences.json.previous"}));
    // The five names above and one more make six, and a draft left behind would make seven.
    EXPECT_EQ(FileNames(shared).size(), 6u) << "no drafts are left";

    // Once the first copy has gone, the next one saves.
    Storage::Encrypted().SetInt("Xp", 7);
    // There is no Step after the last change, so leaving the folder must itself write the 7 that
    // is read below.
    Storage::Open(UserFolders::Under(folder.Path()));
    open();
    EXPECT_EQ(Storage::Encrypted().GetInt("Xp"), 7);
}

TEST_F(PreferenceStoreTest, AFolderThatCannotBeWrittenIsReportedOnceAndPlayGoesOn) {
    // An ordinary file stands where the folder should be, so nothing can be created beneath it.
    Files::Write(folder / "file", "");
    Storage::Open(UserFolders::Under(folder / "file"));
    EXPECT_EQ(Storage::WhyNotSaving(), std::nullopt) << "nothing has been lost yet";
    for (int value = 1; value <= 3; ++value) {
        Storage::Plain().SetInt("A", value);
        Step();
    }
    EXPECT_EQ(Storage::Plain().GetInt("A"), 3);
    // Every frame has a new value to save, yet the message comes once and not three times.
    EXPECT_EQ(log.Count("not being saved"), 1);
    EXPECT_EQ(Storage::WhyNotSaving(), PreferenceStore::NotSavingText);
}

} // namespace
} // namespace engine
