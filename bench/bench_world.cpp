// Placing a World Top Ten result as its table grows, on the SQLite store:
// the store's whole call (a low result, which every kept best stands above)
// against the count over every result that placing used to run (measured
// first, while the table holds just its results). The files
// lie in memory (/dev/shm when there is one), so that the commit's flush to
// disk does not hide the cost of the place itself.
//
//   bench_world [--benchmark_filter=...]
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "server/migrations.h"
#include "server/secrets.h"
#include "server/sqlitestore.h"

namespace {

namespace fs = std::filesystem;
using vellory::server::Dialect;
using vellory::server::Migrations;

fs::path Folder() {
  const fs::path shm = "/dev/shm";
  return (fs::is_directory(shm) ? shm : fs::temp_directory_path()) / ("bench-world-" + std::to_string(getpid()));
}

// A club file whose table 1 holds `results` results of as many members,
// spread over the scores a game reaches: written in one transaction in the
// shape the store had before it kept counts, which its opening then brings
// up to date (filling the counts as it would for an older club).
std::string ClubWith(int results) {
  static std::map<int, std::string> made;
  if (const auto it = made.find(results); it != made.end()) return it->second;
  fs::create_directories(Folder());
  const std::string file = (Folder() / ("club-" + std::to_string(results) + ".sqlite")).string();
  fs::remove(file);
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_exec(db, vellory::server::kSchemaVersionTable, nullptr, nullptr, nullptr);
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  for (const auto& m : Migrations()) {
    if (m.version > 2) break;
    for (const char* statement : m.statements)
      sqlite3_exec(db, vellory::server::InDialect(statement, Dialect::Sqlite).c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(db, ("INSERT INTO schema_version VALUES (" + std::to_string(m.version) + ", 'bench')").c_str(),
                 nullptr, nullptr, nullptr);
  }
  sqlite3_stmt* add = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO world (tbl, score, nick) VALUES (1, ?1, 'x')", -1, &add, nullptr);
  for (int i = 0; i < results; ++i) {
    sqlite3_bind_int(add, 1, 1600 + (i * 7919) % 20000);
    sqlite3_step(add);
    sqlite3_reset(add);
  }
  sqlite3_finalize(add);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  vellory::server::SqliteStore migrate(file);
  return made[results] = file;
}

// The count placing used to run: every result above the new one.
void BM_CountAboveLowResult(benchmark::State& state) {
  sqlite3* db = nullptr;
  sqlite3_open(ClubWith(static_cast<int>(state.range(0))).c_str(), &db);
  sqlite3_stmt* count = nullptr;
  sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM world WHERE tbl = 1 AND (score > 1600 OR (score = 1600 AND rid < ?1))",
                     -1, &count, nullptr);
  for (auto _ : state) {
    sqlite3_bind_int64(count, 1, INT64_MAX);
    sqlite3_step(count);
    benchmark::DoNotOptimize(sqlite3_column_int64(count, 0));
    sqlite3_reset(count);
  }
  sqlite3_finalize(count);
  sqlite3_close(db);
}
BENCHMARK(BM_CountAboveLowResult)->Arg(1'000)->Arg(10'000)->Arg(30'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);


void BM_PlaceLowResult(benchmark::State& state) {
  vellory::server::SqliteStore store(ClubWith(static_cast<int>(state.range(0))));
  vellory::club::TQuzRecord row;
  row.Score = 1600;
  int64_t member = 0;
  for (auto _ : state) benchmark::DoNotOptimize(store.AddWorldResult(1, row, "low" + std::to_string(++member)));
}
BENCHMARK(BM_PlaceLowResult)->Arg(1'000)->Arg(10'000)->Arg(30'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  vellory::server::InitSecrets();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  fs::remove_all(Folder(), ec);
  return 0;
}
