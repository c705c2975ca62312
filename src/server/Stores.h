#pragma once

#include "server/Database.h"

namespace server {

/// Opens or makes the file, for its owner alone.
std::unique_ptr<Database> OpenSqlite(const std::filesystem::path& file);
/// Refuses a `uri` that holds a password, which would show in the list of processes.
std::unique_ptr<Database> OpenPostgresql(const std::string& uri);
std::string DescribePostgresql(const std::string& uri);

} // namespace server
