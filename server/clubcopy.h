// Moving a club that has outgrown its SQLite file into PostgreSQL.
#pragma once

#include <cstdint>
#include <string>

namespace vellory::server {

// Copies every row of the club in the SQLite file `sqliteFile` (opened read
// only; stop the server that uses it first) into the PostgreSQL database
// `conninfo`. The tables are created there when missing and must hold no
// rows yet. One transaction: on any failure nothing is copied. Returns how
// many rows were copied; throws std::runtime_error saying what went wrong.
int64_t CopyClubToPostgres(const std::string& sqliteFile, const std::string& conninfo);

}  // namespace vellory::server
