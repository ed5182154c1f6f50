// The news and links file fetched at start-up: three keys, each followed by
// one separator character and '#'-terminated fields.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "platform/net/httpclient.h"

namespace vellory {

struct NewsAndLinks {
  QString StoreLink;
  QString ApkLink;
  bool NewsFlag = false;
  std::array<QString, 3> NewsLines;
};

// The longest news line kept. A notice is at most 620 pixels wide, about 100
// characters; 500 leaves room for a long address on the link line while a
// hostile server cannot make the notice lay out megabytes of text.
inline constexpr qsizetype kMaxNewsLine = 500;

// Reads the three keys anywhere in the text; an absent key leaves what it
// feeds empty, a field without its closing '#' runs to the end of the text.
// News lines are one line each (control characters become blanks), cut to
// kMaxNewsLine characters.
NewsAndLinks ParseNewsAndLinks(const QString& text);

// One fetch of the news and links file: its body, or nothing when it failed.
using NewsFetch = std::function<std::optional<QByteArray>()>;

// The fetch of the built-in news address (Config().NewsAddress, deciphered
// with the news key) over HTTP, with `client` (which can abort it) or a fresh
// client for each fetch.
NewsFetch DefaultNewsFetch(std::shared_ptr<platform::HttpClient> client = nullptr);

// The fetched file as text: UTF-8, with CR LF line ends made plain.
QString NewsText(const QByteArray& body);

// Fetches the file and reads it as UTF-8. A failed fetch leaves everything
// cleared: no news, empty links.
NewsAndLinks FetchNewsAndLinks(const NewsFetch& fetch = DefaultNewsFetch());

}  // namespace vellory
