#include "server/Database.h"

#include "server/Stores.h"

#include <chrono>
#include <random>
#include <thread>

namespace server {

std::unique_ptr<Database> Database::Open(const Store& store, std::string_view name,
                                         std::span<const Step> steps) {
    std::unique_ptr<Database> database = Open(store, name);
    database->Upgrade(name, steps);
    return database;
}

std::unique_ptr<Database> Database::Open(const Store& store, std::string_view name) {
    if (store.postgresqlUri.empty()) return OpenSqlite(store.folder / fmt::format("{}.db", name));
    return OpenPostgresql(store.postgresqlUri);
}

std::string Describe(const Store& store) {
    if (store.postgresqlUri.empty())
        return fmt::format("SQLite files in {}", store.folder.string());
    return DescribePostgresql(store.postgresqlUri);
}

void Database::PauseAfterCollision(int attempt) {
    // A random pause, longer each time, lets the transactions that collided go one after the other.
    thread_local std::minstd_rand random(std::random_device{}());
    std::uniform_int_distribution<int> microseconds(0, 1000 << std::min(attempt, 6));
    std::this_thread::sleep_for(std::chrono::microseconds(microseconds(random)));
}

void Database::Upgrade(std::string_view name, std::span<const Step> steps) {
    BeginUpgrade();
    try {
        Execute("CREATE TABLE IF NOT EXISTS schema_versions ("
                "part TEXT PRIMARY KEY, version BIGINT NOT NULL)");
        std::int64_t taken = 0;
        if (Rows row = Query("SELECT version FROM schema_versions WHERE part = ?", name);
            row.Next())
            taken = row.Integer(0);
        if (taken > std::ssize(steps)) {
            throw engine::Error(
                "The {} tables are of version {}, newer than this server knows ({})", name, taken,
                steps.size());
        }
        for (const Step& step : steps.subspan(taken))
            RunScript(IsSqlite() ? step.sqlite : step.postgresql);
        Execute("INSERT INTO schema_versions (part, version) VALUES (?, ?) "
                "ON CONFLICT (part) DO UPDATE SET version = excluded.version",
                name, std::ssize(steps));
        Commit();
    } catch (...) {
        RollBack();
        throw;
    }
}

} // namespace server
