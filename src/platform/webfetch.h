// The one libcurl transfer behind every fetch of ours (platform use only).
#pragma once

#include <QString>
#include <cstddef>
#include <functional>

namespace vellory::platform {

// Receives each piece of the body; returning false aborts the transfer.
using BodySink = std::function<bool(const char* data, std::size_t size)>;

// GETs a web address (the caller has checked it with IsWebAddress), following
// redirects to http and https only. Fails on an HTTP status of 400 or more,
// on no connection within connectSeconds, and on no data arriving for
// stallSeconds in the middle of the answer. True when the whole body arrived.
bool FetchWebAddress(const QString& url, long connectSeconds, long stallSeconds, const BodySink& sink);

}  // namespace vellory::platform
