// The club over HTTP: each route hands its request to the service (or, for
// the public pages, to the site) and its answer back, counted for /metrics,
// until SIGINT or SIGTERM.
#pragma once

#include <signal.h>

#include "server/options.h"
#include "server/service.h"
#include "server/site.h"

namespace vellory::server {

// Listens where `options` say, prints "listening on HOST:PORT" and serves
// until one of `stopSignals` (blocked in every thread by the caller) comes.
// The exit code of the server: 0 after a clean stop.
int ServeHttp(const CommandLine& options, ClubService& service, Site& site, const sigset_t& stopSignals);

}  // namespace vellory::server
