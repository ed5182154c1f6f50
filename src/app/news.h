// The news and links file fetched at start-up: three keys, each followed by
// one separator character and '#'-terminated fields.
#pragma once

#include <QString>
#include <array>

namespace vellory {

struct NewsAndLinks {
  QString StoreLink;
  QString ApkLink;
  bool NewsFlag = false;
  std::array<QString, 3> NewsLines;
};

// Reads the three keys anywhere in the text; an absent key leaves what it
// feeds empty, a field without its closing '#' runs to the end of the text.
NewsAndLinks ParseNewsAndLinks(const QString& text);

}  // namespace vellory
