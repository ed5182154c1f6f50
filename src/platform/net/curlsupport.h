// What the HTTP client and the FTP upload share in their use of libcurl
// (this folder's own use only).
#pragma once

#include <chrono>

namespace vellory::platform::net_detail {

// curl_global_init, once per run, from whichever thread comes first.
void InitCurlOnce();

// A time limit as libcurl's milliseconds: at least 1, since 0 means "no limit"
// to libcurl and every limit of ours is in force.
long CurlMs(std::chrono::milliseconds t);

}  // namespace vellory::platform::net_detail
