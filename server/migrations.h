// The database's shape, as an ordered list of migrations that both engines
// run: each store applies at start, in one transaction, those its
// schema_version table does not list yet. The SQL is written once; the few
// words the engines spell differently are marked and filled per engine.
#pragma once

#include <string>
#include <vector>

namespace vellory::server {

enum class Dialect { Sqlite, Postgres };

struct Migration {
  int version;
  // Statements without values; "{id}" stands for an automatic integer key.
  std::vector<const char*> statements;
};

// Every migration, oldest first, versions 1, 2, ...
const std::vector<Migration>& Migrations();

// A statement of a migration in the engine's words.
std::string InDialect(const char* statement, Dialect dialect);

// The table that records the versions applied.
inline constexpr const char* kSchemaVersionTable =
    "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER PRIMARY KEY, applied TEXT NOT NULL)";

}  // namespace vellory::server
