// Named resources embedded in the executable, looked up without regard to case.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <span>
#include <string>
#include <string_view>

namespace vellory::platform {

// Registers the asset bundle linked into this executable (vellory_assets).
// Returns false when the bundle is missing or malformed.
bool RegisterEmbeddedAssets();
// The bundle's bytes as linked in (read-only data of the executable), for
// measuring how much of it a run touches.
std::span<const unsigned char> EmbeddedAssetData();

// Name of frame `frame` of a numbered family: the stem and the decimal number
// without leading zeros ("GPtiz3", 12 -> "GPtiz312").
std::string FrameName(std::string_view stem, int frame);
// The animated background layer always uses two digits ("Gbg002", 7 -> "Gbg00207").
std::string LayerFrameName(std::string_view stem, int frame);

bool HasResource(std::string_view name);
// Resource path (":/assets/<file>") of a name, or an empty string.
QString ResourcePath(std::string_view name);
// The resource's bytes; empty when there is no such resource.
QByteArray ResourceBytes(std::string_view name);
// Decodes a picture resource; a null image when missing or undecodable.
QImage LoadImageResource(std::string_view name);

// Later lookups of that name read the file at path instead of the embedded
// resource (an empty path ends it). For checking tools that draw the program
// with a stand-in picture.
void RedirectResource(std::string_view name, const QString& path);

}  // namespace vellory::platform
