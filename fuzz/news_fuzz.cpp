// The news and links file as the server sends it. Besides the sanitizers'
// checks: every news line is one line within the cap, and what was read
// reads back the same when written as the server would write it.
#include <QByteArray>
#include <QString>
#include <cstdint>

#include "app/news.h"
#include "require.h"

namespace {

using vellory::fuzz::Require;

void Check(const QString& text) {
  const vellory::NewsAndLinks news = vellory::ParseNewsAndLinks(text);
  QString entry = QStringLiteral("NewsVellory2.1#") + (news.NewsFlag ? "Y" : "N") + "#";
  for (const QString& line : news.NewsLines) {
    Require(line.size() <= vellory::kMaxNewsLine, "a news line is within the cap");
    Require(!line.contains('#'), "a field holds no '#'");
    for (const QChar c : line) Require(c.unicode() >= 0x20 && c.unicode() != 0x7F, "a news line is one line of text");
    Require(line.isEmpty() || !line.back().isHighSurrogate(), "no character is cut in two");
    entry += line + "#";
  }
  const vellory::NewsAndLinks again = vellory::ParseNewsAndLinks(entry + "0#");
  Require(again.NewsFlag == news.NewsFlag && again.NewsLines == news.NewsLines, "the news read back the same");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray body(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  Check(vellory::NewsText(body));
  Check(QString::fromLatin1(body));  // texts that UTF-8 decoding would never give
  return 0;
}
