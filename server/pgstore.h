// The store for a club that outgrows one machine: PostgreSQL through libpq,
// shared by any number of server instances. Every statement is prepared
// once per connection and gets its values as parameters; changes that move
// Quzs or places are transactions that hold the rows they change.
#pragma once

#include <memory>
#include <string>

#include "server/store.h"

namespace vellory::server {

// `conninfo` is a libpq URI or key=value string. Connects and applies the
// migrations; throws std::runtime_error when the database cannot be
// reached. At most `connections` are open at once; the server's threads wait
// for one beyond that. A connection the database dropped is opened anew on
// the next call; while the database is down, every call throws.
std::unique_ptr<Store> OpenPgStore(std::string conninfo, int connections = 8);

}  // namespace vellory::server
