#pragma once

#include "server/Database.h"
#include "server/Device.h"
#include "server/WebServer.h"
#include "support/PostgresServer.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace support {

enum class StoreKind { Sqlite, Postgresql };

inline void PrintTo(StoreKind kind, std::ostream* stream) {
    *stream << (kind == StoreKind::Sqlite ? "SQLite" : "PostgreSQL");
}

/// Runs each of its tests on either store: SQLite files in the data folder, or a PostgreSQL server
/// of the test's own.
class StoreTest : public testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        if (GetParam() == StoreKind::Sqlite) return;
        if (!PostgresServer::IsInstalled()) {
            GTEST_SKIP() << "PostgreSQL is not installed: Debian's postgresql package has initdb";
        }
        postgres.emplace();
    }

    server::WebSettings Settings(const std::filesystem::path& dataFolder,
                                 std::vector<std::filesystem::path> bundleFolders = {}) const {
        return {.dataFolder = dataFolder,
                .postgresqlUri = Uri(),
                .bundleFolders = std::move(bundleFolders)};
    }

    /// Empty for SQLite.
    std::string Uri() const { return postgres ? postgres->Uri() : ""; }
    server::Store Store() const { return {folder / "server", Uri()}; }
    std::vector<std::string> ServerOptions() const {
        if (!postgres) return {};
        return {"--database", postgres->Uri()};
    }

    /// All that the server has written, to search for what must not be stored. PostgreSQL writes
    /// what it commits to its log at once.
    std::string StoredBytes() const {
        return postgres ? postgres->AllBytes() : AllBytesIn(folder / "server");
    }

    TempFolder folder;
    std::optional<PostgresServer> postgres;
};

inline std::string StoreName(const testing::TestParamInfo<StoreKind>& info) {
    return testing::PrintToString(info.param);
}

} // namespace support

#define RUN_ON_BOTH_STORES(fixture)                                                                \
    INSTANTIATE_TEST_SUITE_P(                                                                      \
        , fixture, testing::Values(support::StoreKind::Sqlite, support::StoreKind::Postgresql),    \
        &support::StoreName)
