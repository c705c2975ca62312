/*
 * Checks the thread pool behind Workers: work runs off the calling thread, up to ThreadCount
 * pieces run at once, further work waits for the same threads, and destruction finishes what was
 * handed in. Start returns a future, through which results and exceptions come back. The tests
 * tell threads apart by collecting their ids in a set. The last test gets the pool from World and
 * expects it to outlive a change of scene.
 */
#include "engine/scene/Workers.h"
#include "engine/core/Error.h"
#include "support/WorldTest.h"

#include <fmt/format.h>

#include <atomic>
#include <chrono>
#include <set>

namespace engine {
namespace {

using namespace std::chrono_literals;

TEST(WorkersTest, WorkRunsElsewhereAndItsResultOrErrorComesBack) {
    Workers workers;
    std::future<std::thread::id> where = workers.Start([] { return std::this_thread::get_id(); });
    std::future<int> failing = workers.Start([]() -> int { throw Error("No such terrain"); });

    EXPECT_NE(where.get(), std::this_thread::get_id());
    // The exception is stored in the future and thrown again by get(), on the thread that asks.
    EXPECT_THROW(failing.get(), Error);
}

TEST(WorkersTest, AsMuchWorkAsThreadsRunsSideBySide) {
    Workers workers;
    std::atomic<int> arrived = 0;
    // Each waits for all the others, which only threads of their own let come.
    const auto meet = [&arrived] {
        ++arrived;
        // The time limit keeps a pool with too few threads from hanging the test: the pieces that
        // did arrive give up after ten seconds and return false.
        const auto giveUp = std::chrono::steady_clock::now() + 10s;
        while (arrived < Workers::ThreadCount && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(1ms);
        }
        return arrived == Workers::ThreadCount;
    };
    std::vector<std::future<bool>> meetings;
    for (int count = 0; count < Workers::ThreadCount; ++count) {
        meetings.push_back(workers.Start(meet));
    }
    for (std::future<bool>& met : meetings) {
        EXPECT_TRUE(met.get());
    }
}

TEST(WorkersTest, MoreWorkWaitsItsTurnOnTheSameThreads) {
    Workers workers;
    std::set<std::thread::id> threads;
    for (int round = 0; round < 3; ++round) {
        std::vector<std::future<std::thread::id>> results;
        for (int count = 0; count < 10; ++count) {
            results.push_back(workers.Start([] {
                std::this_thread::sleep_for(1ms);
                return std::this_thread::get_id();
            }));
        }
        for (std::future<std::thread::id>& result : results) {
            // get() blocks, so a round is over before the next begins and its ten pieces come to
            // threads that are already there. Threads started anew for a round would add ids to
            // the set.
            threads.insert(result.get());
        }
    }
    EXPECT_LE(threads.size(), std::size_t{Workers::ThreadCount});
    // A started thread that never ran any work would make the count larger than the set.
    EXPECT_EQ(workers.StartedCount(), std::ssize(threads));
}

TEST(WorkersTest, TheyFinishWhatTheyWereGivenBeforeTheyGo) {
    std::atomic<int> done = 0;
    {
        // The inner block ends the pool's life before the count is checked. The futures are
        // dropped, so only the destructor can have waited for the work; `done` is declared outside
        // because the threads use it until then.
        Workers workers;
        for (int count = 0; count < 12; ++count) {
            workers.Start([&done] {
                std::this_thread::sleep_for(2ms);
                ++done;
            });
        }
    }
    EXPECT_EQ(done, 12);
}

class WorkersInAWorldTest : public support::WorldTest {};

TEST_F(WorkersInAWorldTest, TheSameThreadsServeScenesOneAfterAnother) {
    const auto work = [] {
        std::vector<std::future<std::thread::id>> results;
        for (int count = 0; count < Workers::ThreadCount; ++count) {
            results.push_back(World::Get<Workers>().Start([] {
                std::this_thread::sleep_for(2ms);
                return std::this_thread::get_id();
            }));
        }
        std::set<std::thread::id> threads;
        for (std::future<std::thread::id>& result : results) {
            threads.insert(result.get());
        }
        return threads;
    };
    std::set<std::thread::id> threads;
    const Workers* workers = nullptr;
    for (const char* const name : {"First", "Second", "Third"}) {
        // fmt reads doubled braces as single ones, so the first scene is {"children": {"First":
        // {}}}.
        LoadScene(fmt::format(R"({{"children": {{"{}": {{}}}}}})", name));
        Step();
        threads.merge(work());
        // The address from the first scene is kept and compared in the later ones, which shows
        // that loading a scene does not replace the pool.
        if (!workers) workers = &World::Get<Workers>();
        EXPECT_EQ(&World::Get<Workers>(), workers);
    }
    EXPECT_LE(threads.size(), std::size_t{Workers::ThreadCount});
    EXPECT_LE(workers->StartedCount(), Workers::ThreadCount);
}

} // namespace
} // namespace engine
