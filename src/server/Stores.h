#pragma once

#include "server/Database.h"

namespace server {

/// One connection to a store, for one thread at a time.
class Connection {
public:
    virtual ~Connection() = default;

    /// Its rows live no longer than the connection.
    virtual std::unique_ptr<Cursor> Run(const char* sql, std::span<const Value> values) = 0;
    /// Runs statements without parameters, of the store's own dialect.
    virtual void RunScript(const char* sql) = 0;
    virtual void Begin(Access access) = 0;
    /// Begins a transaction that waits for any other upgrade of the same tables to end.
    virtual void BeginUpgrade() = 0;
    virtual void Commit() = 0;
    /// Ends a failed transaction; harmless when there is none.
    virtual void RollBack() = 0;
    virtual bool IsSqlite() const = 0;
};

/// Opens or makes the file, for its owner alone.
std::unique_ptr<Connection> OpenSqlite(const std::filesystem::path& file);
/// Refuses a `uri` that holds a password, which would show in the list of processes.
std::unique_ptr<Connection> OpenPostgresql(const std::string& uri);
std::string DescribePostgresql(const std::string& uri);

} // namespace server
