/*
 * Turns the body of the news file into a flag, three notice lines and two links. FetchNewsAndLinks
 * does it in one blocking call: fetch, decode, parse. A caller with a body already in hand can run
 * NewsText and ParseNewsAndLinks itself.
 */
#include "app/news.h"

#include "club/protocol/appconfig.h"
#include "club/protocol/cipher.h"
#include "club/protocol/keyedtext.h"
#include "platform/net/httpclient.h"

namespace vellory {

namespace {

// One line of a label: control characters (a line break would stack lines
// over each other) become blanks, and the text stops at kMaxNewsLine without
// splitting a character in two.
QString NewsLine(const std::string& field) {
  QString line = QString::fromStdString(field);
  for (QChar& c : line)
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = u' ';
  // If the 500th unit (index 499) is a high surrogate, its partner at index 500 would be cut off,
  // so the line then stops at 499 units.
  if (line.size() > kMaxNewsLine) line.truncate(line.at(kMaxNewsLine - 1).isHighSurrogate() ? kMaxNewsLine - 1 : kMaxNewsLine);
  return line;
}

}  // namespace

NewsAndLinks ParseNewsAndLinks(const QString& text) {
  const std::string bytes = text.toStdString();
  auto fields = [&bytes](const char* key, int count) { return KeyedFields(bytes, key, count); };
  NewsAndLinks result;
  if (const auto f = fields("Google_Play_Link_Vellory", 1)) result.StoreLink = QString::fromStdString((*f)[0]);
  if (const auto f = fields("DownLoad_Link_Vellory", 1)) result.ApkLink = QString::fromStdString((*f)[0]);
  // Field 0 is the flag, on only for exactly "Y"; fields 1 to 3 are the lines.
  if (const auto f = fields("NewsVellory2.1", 4)) {
    result.NewsFlag = (*f)[0] == "Y";
    for (int i = 0; i < 3; ++i) result.NewsLines[i] = NewsLine((*f)[i + 1]);
  }
  return result;
}

NewsFetch DefaultNewsFetch(std::shared_ptr<platform::HttpClient> client) {
  return [client]() -> std::optional<QByteArray> {
    const auto body = platform::FetchSmallFile(client, DecodeText(Config().NewsAddress, Config().NewsKey));
    if (!body) return std::nullopt;
    return QByteArray::fromStdString(*body);
  };
}

QString NewsText(const QByteArray& body) {
  QString text = QString::fromUtf8(body);
  // Done before parsing, or each CR LF inside a news line would become two blanks instead of one.
  text.replace("\r\n", "\n");
  return text;
}

NewsAndLinks FetchNewsAndLinks(const NewsFetch& fetch) {
  const std::optional<QByteArray> body = fetch();
  if (!body) return {};
  return ParseNewsAndLinks(NewsText(*body));
}

}  // namespace vellory
