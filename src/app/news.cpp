#include "app/news.h"

#include <vector>

#include "club/protocol/appconfig.h"
#include "club/protocol/cipher.h"
#include "platform/net/httpclient.h"

namespace vellory {
namespace {

// The first `count` fields after `key` and its separator, or nothing when the
// key is absent.
bool Fields(const QString& text, const QString& key, int count, std::vector<QString>& out) {
  const qsizetype at = text.indexOf(key);
  if (at < 0) return false;
  qsizetype pos = at + key.size() + 1;  // the separator is skipped whatever it is
  for (int i = 0; i < count; ++i) {
    if (pos > text.size()) { out.push_back(QString()); continue; }
    qsizetype end = text.indexOf('#', pos);
    if (end < 0) end = text.size();
    out.push_back(text.mid(pos, end - pos));
    pos = end + 1;
  }
  return true;
}

}  // namespace

NewsAndLinks ParseNewsAndLinks(const QString& text) {
  NewsAndLinks result;
  std::vector<QString> f;
  if (Fields(text, "Google_Play_Link_Vellory", 1, f)) result.StoreLink = f[0];
  f.clear();
  if (Fields(text, "DownLoad_Link_Vellory", 1, f)) result.ApkLink = f[0];
  f.clear();
  if (Fields(text, "NewsVellory2.1", 4, f)) {
    result.NewsFlag = f[0] == "Y";
    for (int i = 0; i < 3; ++i) result.NewsLines[i] = f[i + 1];
  }
  return result;
}

NewsFetch DefaultNewsFetch(std::shared_ptr<platform::HttpClient> client) {
  return [client]() -> std::optional<QByteArray> {
    platform::HttpClient fresh;
    const auto body = platform::FetchFile(client ? *client : fresh,
                                          DecodeText(Config().NewsAddress, Config().NewsKey), platform::SmallFileLimits());
    if (!body) return std::nullopt;
    return QByteArray::fromStdString(*body);
  };
}

QString NewsText(const QByteArray& body) {
  QString text = QString::fromUtf8(body);
  text.replace("\r\n", "\n");
  return text;
}

NewsAndLinks FetchNewsAndLinks(const NewsFetch& fetch) {
  const std::optional<QByteArray> body = fetch();
  if (!body) return {};
  return ParseNewsAndLinks(NewsText(*body));
}

}  // namespace vellory
