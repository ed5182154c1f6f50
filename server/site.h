// The club on the web: public pages of the club's top ten with the two World
// Top Ten tables (/), a member's card (/member/NICK) and the statistics
// (/stats), in English or Russian, rendered on the server as HTML that needs
// no script, with one stylesheet and the game's own pictures (/site/...).
// Every text a member wrote is escaped; the e-mail of the account, the
// password and the balance never appear.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "server/service.h"
#include "server/sitetext.h"
#include "server/store.h"

namespace vellory::server {

// The language a request asks for: `lang=ru` or `lang=en` in the query
// (`explicitly` then set), else Russian when the Accept-Language entry of
// the highest weight is Russian, else English.
SiteLanguage ChooseLanguage(std::string_view query, std::string_view acceptLanguage, bool* explicitly = nullptr);

// UTF-8 text for HTML, in element content and in quoted attributes alike.
std::string HtmlEscape(std::string_view utf8);

// What a page request carries besides its address.
struct PageRequest {
  SiteLanguage language = SiteLanguage::English;
  // The language came from the query: the page's own links keep it.
  bool languageInQuery = false;
};

class Site {
 public:
  // `folder` holds site.css and img/; its files are read once, here.
  // `hasPhoto(nick)` tells whether GET /photo/NICK.jpg has a photo to send.
  Site(Store& store, const std::filesystem::path& folder, std::function<bool(const std::string&)> hasPhoto);

  // False when the folder held no stylesheet: the pages would come unstyled.
  bool HasFiles() const { return files_.count("site.css") > 0; }

  Reply Home(const PageRequest& request);
  Reply Statistics(const PageRequest& request);
  // `addressNick`: the path's segment after /member/, its escapes decoded.
  Reply Member(std::string_view addressNick, const PageRequest& request);
  // GET /site/NAME: a stylesheet or picture of the folder, or 404.
  Reply File(std::string_view name) const;

 private:
  struct SiteFile {
    std::string body, contentType;
  };
  Store& store_;
  std::function<bool(const std::string&)> hasPhoto_;
  std::map<std::string, SiteFile, std::less<>> files_;
};

// The folder of the site's files beside an executable at `executable`: its
// site/ in the build tree, else ../share/vellory-club/site of an install.
std::filesystem::path DefaultSiteFolder(const std::filesystem::path& executable);

}  // namespace vellory::server
