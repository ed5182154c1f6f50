// What the HTTP client and the FTP upload share in their use of libcurl
// (this folder's own use only).
#pragma once

#include <chrono>
#include <string_view>

namespace vellory::platform::net_detail {

// curl_global_init, once per run, from whichever thread comes first.
void InitCurlOnce();

// A time limit as libcurl's milliseconds: at least 1, since 0 means "no limit"
// to libcurl and every limit of ours is in force.
long CurlMs(std::chrono::milliseconds t);

// The schemes a request may be redirected to: once on https, never back to
// plain http, where the cookies and the answer could be read or changed.
const char* RedirectProtocols(std::string_view url);

// "https", in any case (libcurl's CURLINFO_SCHEME is upper case).
bool IsSecureScheme(std::string_view scheme);

// Whether the next hop of one request, over `scheme`, gives up the encryption
// of an earlier hop (`secureSoFar`).
bool IsDowngrade(bool secureSoFar, std::string_view scheme);

}  // namespace vellory::platform::net_detail
