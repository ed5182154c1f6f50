// Handing links to the desktop: the user's browser and mail program.
#pragma once

#include <QString>

namespace vellory::platform {

// Opens a web address in the user's browser. Returns false, and opens
// nothing, for anything IsWebAddress refuses or when there is no GUI
// application.
bool OpenWebAddress(const QString& url);

// Opens the user's mail program on a new message to `address`.
bool OpenMailTo(const QString& address);

}  // namespace vellory::platform
