/*
 * Renders the public pages as finished HTML strings and answers the site's own files from memory.
 * A PageRequest carries the language, which ChooseLanguage can work out, into the Site methods;
 * they read the Store, build the page's main part and pass it to PageWriter for the shared frame,
 * then to PageReply for the headers. Members' texts are in code page 1251 and go through Shown,
 * which converts to UTF-8 and escapes, before they join the HTML. The constructor fills the file
 * map once and the rest only reads it, so the map also tells the pages which flag pictures exist.
 */
#include "server/site.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

#include "club/protocol/codec.h"
#include "club/protocol/countries.h"
#include "server/nicks.h"

namespace vellory::server {

namespace fs = std::filesystem;
using W = SiteWord;

namespace {

// Nothing runs, nothing loads from elsewhere, nothing frames the pages.
constexpr const char* kPolicy =
    "default-src 'none'; style-src 'self'; img-src 'self'; base-uri 'none'; form-action 'none'; "
    "frame-ancestors 'none'";
// Long enough for a proxy to answer a crowd from one rendering, short enough
// that a new result shows at once.
constexpr const char* kPageCaching = "public, max-age=5";
// The most a site file may weigh; the pictures are a few hundred bytes.
constexpr std::uintmax_t kLargestSiteFile = 1024 * 1024;
// A nick is at most 12 characters; an address segment far longer is no nick.
constexpr std::size_t kLongestAddressNick = 64;

// Changes ASCII letters only and ignores the locale, so the Cyrillic bytes of code page 1251 pass
// through unchanged.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// An Accept-Language weight: "q=0.8" and the like; 1 without one, 0 for
// anything unreadable.
double Weight(std::string_view params) {
  // An entry without a q parameter keeps this full weight.
  double weight = 1;
  std::size_t at = 0;
  while (at != std::string_view::npos) {
    const std::size_t next = params.find(';', at);
    // The last parameter has no semicolon after it, so npos goes to substr as the length and takes
    // the rest of the text.
    const std::string_view p = Trim(params.substr(at, next == std::string_view::npos ? next : next - at));
    // The size test asks for at least one character after "q=", so a bare "q=" is passed over and
    // leaves the weight as it was.
    if (p.size() > 2 && Lower(p[0]) == 'q' && p[1] == '=') {
      const auto q = club::ParseReal(p.substr(2), -1);
      // A number outside 0 to 1 counts as 0, like an unreadable one, so "q=5" cannot outrank
      // honest entries.
      weight = q && *q >= 0 && *q <= 1 ? *q : 0;
    }
    // After the last parameter npos is kept as the position, which ends the loop.
    at = next == std::string_view::npos ? next : next + 1;
  }
  return weight;
}

std::string Utf8(const std::string& cp1251) { return club::Cp1251ToUtf8(cp1251); }
// A member's text (code page 1251) for the page.
std::string Shown(const std::string& cp1251) { return HtmlEscape(Utf8(cp1251)); }
// Makes a std::string of the view, because the pages are put together with + on strings.
std::string Word(W word, SiteLanguage language) { return std::string(Say(word, language)); }

// Three decimals, as the game shows a rating, with the language's mark.
std::string RatingText(double rating, SiteLanguage language) {
  // An infinity or a NaN would print as a word in the rating column; it is shown as 0.000 instead.
  if (!std::isfinite(rating)) rating = 0;
  char text[64];
  // The swap below looks for a point, the decimal mark of the default C locale: 1234.5 becomes
  // "1234.500" and, in Russian, "1234,500".
  std::snprintf(text, sizeof text, "%.3f", rating);
  std::string s = text;
  if (language == SiteLanguage::Russian)
    for (char& c : s)
      if (c == '.') c = ',';
  return s;
}

// An empty answer means the file is not one to serve. The constructor relies on this to pick only
// stylesheets and pictures, and the comparison is case-sensitive, so ".PNG" is left out.
std::string ContentTypeOf(const fs::path& file) {
  const std::string ext = file.extension().string();
  if (ext == ".css") return "text/css; charset=utf-8";
  if (ext == ".png") return "image/png";
  return "";
}

// Binary mode keeps picture bytes exact on platforms that translate line ends. A file that cannot
// be opened gives an empty string, not an error.
std::string ReadWhole(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Builds one page: the frame every page shares around its `main`.
class PageWriter {
 public:
  // Keeps a reference to the request, which must outlive the writer. The path goes into an href
  // unchanged, so it must come already percent-encoded, as MemberPath gives it.
  PageWriter(const PageRequest& request, std::string selfPath) : r_(request), self_(std::move(selfPath)) {}

  SiteLanguage language() const { return r_.language; }
  std::string Say(W word) const { return Word(word, r_.language); }

  // An address of the site, keeping the language when it came from the query.
  std::string Link(const std::string& path) const {
    // The path must have no query of its own, since "?lang=" is simply appended: "/stats" becomes
    // "/stats?lang=ru" for a reader who chose Russian in the address.
    return r_.languageInQuery ? path + "?lang=" + std::string(LanguageCode(r_.language)) : path;
  }

  // Title and main are inserted as they are, so callers must have escaped every member's text in
  // them already.
  std::string Finish(const std::string& title, const std::string& main) const {
    const SiteLanguage other = r_.language == SiteLanguage::Russian ? SiteLanguage::English : SiteLanguage::Russian;
    const std::string otherCode(LanguageCode(other));
    std::string html;
    // The extra 2048 bytes are an allowance for the frame; a longer page still works, at the price
    // of another allocation.
    html.reserve(main.size() + 2048);
    html += "<!DOCTYPE html>\n<html lang=\"" + std::string(LanguageCode(r_.language)) + "\">\n<head>\n";
    html += "<meta charset=\"utf-8\">\n";
    html += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    html += "<title>" + title + " &middot; " + Say(W::Club) + "</title>\n";
    html += "<link rel=\"stylesheet\" href=\"/site/site.css\">\n";
    html += "<link rel=\"icon\" href=\"/site/img/Logo.png\">\n</head>\n<body>\n";
    html += "<header class=\"bar\"><a class=\"brand\" href=\"" + Link("/") +
            "\"><img src=\"/site/img/Logo.png\" width=\"32\" height=\"32\" alt=\"\">" + Say(W::Club) + "</a>\n";
    // The language switch names its language in the query whether or not this request did, because
    // only the query can overrule the browser's Accept-Language. It leads back to the same page
    // through the writer's own path.
    html += "<nav><a href=\"" + Link("/") + "\">" + Say(W::Rating) + "</a> <a href=\"" + Link("/stats") + "\">" +
            Say(W::Statistics) + "</a> <a class=\"lang\" href=\"" + self_ + "?lang=" + otherCode + "\" hreflang=\"" +
            otherCode + "\" lang=\"" + otherCode + "\">" + Say(W::OtherLanguage) + "</a></nav></header>\n";
    html += "<main>\n" + main + "</main>\n</body>\n</html>\n";
    return html;
  }

 private:
  const PageRequest& r_;
  std::string self_;
};

}  // namespace

SiteLanguage ChooseLanguage(std::string_view query, std::string_view acceptLanguage, bool* explicitly) {
  // Cleared first, so the caller's flag is set on every path, also when the header or the default
  // decides.
  if (explicitly) *explicitly = false;
  for (const auto& [name, value] : club::DecodeForm(query)) {
    // Unknown values are skipped rather than ending the search: "lang=de&lang=ru" still gives
    // Russian.
    if (name != "lang" || (value != "ru" && value != "en")) continue;
    if (explicitly) *explicitly = true;
    return value == "ru" ? SiteLanguage::Russian : SiteLanguage::English;
  }
  // The first entry of the highest weight decides.
  double best = 0;
  bool russian = false;
  std::size_t at = 0;
  while (at < acceptLanguage.size()) {
    // For the last entry find returns npos, which min turns into the end of the header; the step
    // past the comma then ends the loop.
    const std::size_t next = std::min(acceptLanguage.find(',', at), acceptLanguage.size());
    const std::string_view entry = acceptLanguage.substr(at, next - at);
    const std::size_t semicolon = entry.find(';');
    const std::string_view range = Trim(entry.substr(0, semicolon));
    const double weight = semicolon == std::string_view::npos ? 1 : Weight(entry.substr(semicolon + 1));
    // The strict comparison keeps the earlier of two equal weights, and an entry of weight 0 can
    // never win. With "en;q=0.8, ru-RU;q=0.9" English leads at 0.8, then Russian takes over at
    // 0.9.
    if (!range.empty() && weight > best) {
      best = weight;
      // Accepts "ru" alone or followed by a region, as in "ru-RU", but not a longer tag that
      // merely begins with these letters.
      russian = range.size() >= 2 && Lower(range[0]) == 'r' && Lower(range[1]) == 'u' &&
                (range.size() == 2 || range[2] == '-');
    }
    at = next + 1;
  }
  // An empty header, or one where nothing has a weight above 0, ends here as English.
  return russian ? SiteLanguage::Russian : SiteLanguage::English;
}

// Working byte by byte cannot split a character: the five escaped ones are ASCII, and UTF-8 uses
// no ASCII byte inside a longer sequence.
std::string HtmlEscape(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (const char c : utf8) {
    switch (c) {
      // Each input byte is looked at once, so the ampersands added by the other cases are not
      // escaped again.
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

fs::path DefaultSiteFolder(const fs::path& executable) {
  const fs::path beside = executable.parent_path() / "site";
  std::error_code ec;
  // The error_code form reports a missing or unreadable folder as false instead of throwing, and
  // the installed place is used.
  if (fs::is_directory(beside, ec)) return beside;
  // Worked out from the text of the path alone: /opt/bin/club gives /opt/share/vellory-club/site.
  // Whether that folder exists is not checked here.
  return (executable.parent_path() / ".." / "share" / "vellory-club" / "site").lexically_normal();
}

// Reads every fitting file below the folder into memory. A missing folder throws nothing and
// leaves the map empty, which HasFiles then reports.
Site::Site(Store& store, const fs::path& folder, std::function<bool(const std::string&)> hasPhoto)
    : store_(store), hasPhoto_(std::move(hasPhoto)) {
  std::error_code ec;
  // An error while walking stops the loop, and the files read up to then stay.
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string type = ContentTypeOf(it->path());
    std::error_code sizeError;
    // The order matters: the size is asked only of a regular file, and sizeError is tested last so
    // that it covers both calls. A folder named like a stylesheet is skipped too.
    if (type.empty() || !it->is_regular_file(sizeError) || it->file_size(sizeError) > kLargestSiteFile || sizeError)
      continue;
    // The key is the path below the folder with forward slashes on every platform, such as
    // "img/Logo.png", the form in which FlagImage and File look names up.
    files_[it->path().lexically_relative(folder).generic_string()] = {ReadWhole(it->path()), type};
  }
}

namespace {

Reply PageReply(int status, std::string html, SiteLanguage language) {
  Reply reply{status, std::move(html), "text/html; charset=utf-8"};
  // Vary keeps a shared cache from giving a page chosen by one reader's Accept-Language to a
  // reader with another. A language in the query needs no such help, being part of the address.
  reply.headers = {{"Cache-Control", kPageCaching},
                   {"Content-Security-Policy", kPolicy},
                   {"Vary", "Accept-Language"},
                   {"Content-Language", std::string(LanguageCode(language))},
                   {"Referrer-Policy", "same-origin"}};
  return reply;
}

// Converts before encoding, so the escapes stand for UTF-8 bytes and the result can go into an
// href without HtmlEscape.
std::string MemberPath(const std::string& nick) { return "/member/" + club::PercentEncodePath(Utf8(nick)); }

}  // namespace

// ---- Pictures ----

namespace {

// The game's flag of a country code, or "" for a code the catalogue lacks.
std::string FlagImage(const std::string& code, const std::function<bool(const std::string&)>& have) {
  const auto parts = SplitCountryCode(code);
  if (!parts) return "";
  char name[32];
  // The index is padded to three digits: continent 2 with index 7 gives "img/Flag2_007.png".
  std::snprintf(name, sizeof name, "img/Flag%d_%03d.png", parts->continent, parts->index);
  // A flag without a picture file is left out, so the page shows no broken image.
  if (!have(name)) return "";
  const std::string country = HtmlEscape(CountryOfCode(code).name);
  return std::string("<img class=\"flag\" src=\"/site/") + name + "\" width=\"14\" height=\"12\" alt=\"" + country +
         "\" title=\"" + country + "\">";
}

// Every value other than "M", an empty one included, gets the woman's face.
std::string FaceImage(const std::string& sex) {
  const char* file = sex == "M" ? "FaceMan16" : "FaceWoman16";
  return std::string("<img class=\"face\" src=\"/site/img/") + file + ".png\" width=\"16\" height=\"16\" alt=\"\">";
}

}  // namespace

// ---- Pages ----

Reply Site::Home(const PageRequest& request) {
  const PageWriter page(request, "/");
  const auto have = [this](const std::string& name) { return files_.count(name) > 0; };
  std::string main;
  main += "<section class=\"topten\">\n<h1>" + page.Say(W::TopTen) + "</h1>\n";
  main += "<p class=\"members\">" + page.Say(W::ClubMembers) + "<strong>" + std::to_string(store_.MemberCount()) +
          "</strong></p>\n";
  main += "<table class=\"rank\">\n<thead><tr><th class=\"place\">№</th><th class=\"nick\">" + page.Say(W::Nick) +
          "</th><th class=\"city\">" + page.Say(W::City) + "</th><th class=\"games\">" + page.Say(W::Games) +
          "</th><th class=\"best\">" + page.Say(W::Best) + "</th><th class=\"rating\">" + page.Say(W::Rating) +
          "</th></tr></thead>\n<tbody>\n";
  // Counts the rows in the order the store returns them, and still being 0 after the loop means
  // that the ranking is empty.
  int place = 0;
  for (const RankedMember& m : store_.TopByRating(std::string(club::GameId), 10)) {
    // The city is written twice in each row, under the nick and in its own column.
    const std::string city = Shown(m.user.City);
    main += "<tr><td class=\"place\">" + std::to_string(++place) + "</td><td class=\"nick\">" +
            FlagImage(m.user.Country2, have) + "<a href=\"" + page.Link(MemberPath(m.user.Nick)) + "\">" +
            Shown(m.user.Nick) + "</a><span class=\"sub\">" + city + "</span></td><td class=\"city\">" + city +
            "</td><td class=\"games\">" + std::to_string(m.kon) + "</td><td class=\"best\">" + std::to_string(m.best) +
            "</td><td class=\"rating\">" + RatingText(m.rating, page.language()) + "</td></tr>\n";
  }
  if (place == 0) main += "<tr><td colspan=\"6\" class=\"none\">" + page.Say(W::NoResults) + "</td></tr>\n";
  main += "</tbody>\n</table>\n</section>\n";

  main += "<section class=\"world\">\n<h2><img src=\"/site/img/Earth48.png\" width=\"48\" height=\"48\" alt=\"\">" +
          page.Say(W::WorldTopTen) + "</h2>\n<div class=\"tables\">\n";
  // These numbers are the store's table numbers and also end up in the element ids, "world1" for
  // Windows and "world101" for Android.
  for (const int table : {1, 101}) {
    const bool windows = table == 1;
    const char* platform = windows ? "Windows" : "Android";
    main += std::string("<div class=\"table\" id=\"world") + std::to_string(table) + "\">\n<h3><img src=\"/site/img/" +
            platform + ".png\" width=\"24\" height=\"24\" alt=\"\">" + platform + "</h3>\n";
    main += "<table class=\"rank\">\n<thead><tr><th class=\"place\">№</th><th class=\"nick\">" + page.Say(W::Nick) +
            "</th><th class=\"city\">" + page.Say(W::City) + "</th><th class=\"score\">" + page.Say(W::Score) +
            "</th></tr></thead>\n<tbody>\n";
    // Serves only to notice an empty table; the place printed in a row is the one stored with the
    // record.
    int rows = 0;
    for (const club::TQuzRecord& row : store_.WorldTop(table, 10)) {
      ++rows;
      // As the game's list: the flag on the Windows table, the country as
      // text after the city on the Android one.
      const std::string city = windows ? Shown(row.City) : Shown(row.City) + ", " + Shown(row.Country);
      main += "<tr><td class=\"place\">" + std::to_string(row.Place) + "</td><td class=\"nick\">" +
              (windows ? FlagImage(row.Country, have) : std::string()) + FaceImage(row.R07) + "<span class=\"name\">" +
              Shown(row.Nick) + "</span><span class=\"sub\">" + city + "</span></td><td class=\"city\">" + city +
              "</td><td class=\"score\">" + std::to_string(row.Score) + "</td></tr>\n";
    }
    if (rows == 0) main += "<tr><td colspan=\"4\" class=\"none\">" + page.Say(W::NoResults) + "</td></tr>\n";
    main += "</tbody>\n</table>\n<p class=\"count\">" + page.Say(W::AllGames) + " <strong>" +
            std::to_string(store_.WorldCount(table)) + "</strong></p>\n</div>\n";
  }
  main += "</div>\n</section>\n";
  return PageReply(200, page.Finish(page.Say(W::TopTen), main), request.language);
}

Reply Site::Statistics(const PageRequest& request) {
  const PageWriter page(request, "/stats");
  const club::TQuzStat s = store_.Statistics(1);
  // The values go into the table unescaped, so the one text among them, Stat4, passes through
  // Shown here; the others are plain numbers.
  const std::pair<W, std::string> rows[] = {
      {W::Starts, std::to_string(s.Stat1)},      {W::UniqueStarts, std::to_string(s.Stat2)},
      {W::Likes, std::to_string(s.Stat3)},       {W::LastLike, Shown(s.Stat4)},
      {W::PlayedGames, std::to_string(s.StatX[0])}, {W::GoodGames, std::to_string(s.StatX[1])},
  };
  std::string main = "<section class=\"stats\">\n<h1><img src=\"/site/img/GStat48.png\" width=\"48\" height=\"48\" "
                     "alt=\"\">" +
                     page.Say(W::Statistics) + "</h1>\n<table class=\"counters\">\n<tbody>\n";
  for (const auto& [word, value] : rows)
    main += "<tr><th>" + page.Say(word) + "</th><td>" + value + "</td></tr>\n";
  main += "</tbody>\n</table>\n</section>\n";
  return PageReply(200, page.Finish(page.Say(W::Statistics), main), request.language);
}

Reply Site::Member(std::string_view addressNick, const PageRequest& request) {
  // An escape takes three characters for one byte, so an address of more than 3 * 64 = 192
  // characters cannot decode to a nick within the limit and is refused undecoded.
  const auto decoded = addressNick.size() <= 3 * kLongestAddressNick ? club::PercentDecodePath(addressNick)
                                                                      : std::nullopt;
  // The length is tested again because 192 unescaped characters pass the first test. Failed
  // decoding, a slash or too long a text all give an empty nick, which means no member.
  const std::string nick =
      decoded && decoded->size() <= kLongestAddressNick && decoded->find('/') == std::string::npos
          ? NickFromAddress(*decoded)
          : "";
  const std::optional<server::Member> member = nick.empty() ? std::nullopt : store_.FindMember(nick);
  if (!member) {
    // The missing page uses "/" as its own path, so its language switch leads to the home page and
    // the unknown nick is not repeated.
    const PageWriter page(request, "/");
    const std::string main = "<section class=\"missing\">\n<h1>" + page.Say(W::NoMember) + "</h1>\n<p>" +
                             page.Say(W::NoMemberText) + "</p>\n<p><a href=\"" + page.Link("/") + "\">" +
                             page.Say(W::TopTen) + "</a></p>\n</section>\n";
    return PageReply(404, page.Finish(page.Say(W::NoMember), main), request.language);
  }
  // Refers into the local `member`, which lives until the page is returned.
  const club::TQuzUser& u = member->user;
  // The page's own address comes from the stored nick, not from the way the visitor spelled it.
  const PageWriter page(request, MemberPath(u.Nick));
  const auto have = [this](const std::string& name) { return files_.count(name) > 0; };
  const auto stored = store_.FindGame(u.Nick, std::string(club::GameId));
  const GameRecord game = stored ? stored->record : GameRecord{};

  std::string main = "<article class=\"card\">\n";
  // The callback is tested first, since calling an empty std::function throws; without one the
  // drawn picture for the member's sex is used.
  if (hasPhoto_ && hasPhoto_(u.Nick))
    main += "<img class=\"photo\" src=\"/photo/" + club::PercentEncodePath(Utf8(u.Nick)) +
            ".jpg\" width=\"200\" height=\"250\" alt=\"\">\n";
  else
    main += std::string("<img class=\"photo\" src=\"/site/img/") + (u.Sex == "M" ? "GAcNoM" : "GAcNoF") +
            ".png\" width=\"200\" height=\"250\" alt=\"\">\n";
  main += "<div class=\"facts\">\n<h1>" + FlagImage(u.Country2, have) + "<span class=\"name\">" + Shown(u.Nick) +
          "</span></h1>\n<dl>\n";
  // Label and value are written as they are, so a caller passes numbers, the site's own words or
  // text already escaped.
  const auto fact = [&main](const std::string& label, const std::string& value, const char* cls) {
    main += std::string("<dt>") + label + "</dt><dd class=\"" + cls + "\">" + value + "</dd>\n";
  };
  if (IsValidCountryCode(u.Country2)) fact(page.Say(W::Country), HtmlEscape(CountryOfCode(u.Country2).name), "country");
  if (!u.City.empty()) fact(page.Say(W::City), Shown(u.City), "city");
  // The place that follows is one more than the number of members the store counts above this
  // rating: with 4 above, the member is 5th.
  fact(page.Say(W::Rating), RatingText(game.Rating, page.language()), "rating");
  // A member without rated games stands nowhere in the ranking.
  fact(page.Say(W::Place),
       game.Kon > 0 ? std::to_string(store_.CountRatedAbove(std::string(club::GameId), game.Rating) + 1)
                    : page.Say(W::NotRanked),
       "place");
  fact(page.Say(W::Games), std::to_string(game.Kon), "games");
  fact(page.Say(W::Best), std::to_string(game.Best), "best");
  main += "</dl>\n</div>\n</article>\n";

  // The profile as the member filled it in; web addresses become links only
  // when they are plain http(s) addresses.
  const club::TInfo14& i = u.Info;
  // Holds pointers to the member's fields, not copies, in the order the rows appear on the page.
  const std::pair<W, const std::string*> profile[] = {
      {W::Name, &i.Name1},         {W::LastName, &i.Name2}, {W::About, &i.About},         {W::Phone, &i.Telephone},
      {W::EMail, &i.EMailO},       {W::WebSite, &i.WebSite}, {W::Skype, &i.Skype},        {W::OK, &i.OK},
      {W::VK, &i.VK},              {W::Telegram, &i.Telegram}, {W::FaceBook, &i.FaceBook}, {W::Twitter, &i.Twitter},
      {W::Instagram, &i.Instagramm}, {W::YouTube, &i.YouTube},
  };
  // Gathered apart from the page, so the heading is written only when at least one field is filled
  // in.
  std::string about;
  for (const auto& [word, text] : profile) {
    // Blank fields and a lone "#" count as not filled in.
    if (Trim(*text).empty() || *text == "#") continue;
    // Escaped before it may become a link, so a quote in the address cannot end the href
    // attribute.
    std::string value = Shown(*text);
    std::string lower;
    for (const char c : text->substr(0, 8)) lower += Lower(c);
    // Only the web site field can become a link. An address with another scheme, such as
    // "javascript:", stays plain text.
    if (word == W::WebSite && (lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0))
      value = "<a href=\"" + value + "\" rel=\"nofollow ugc noopener noreferrer\">" + value + "</a>";
    about += "<dt>" + page.Say(word) + "</dt><dd>" + value + "</dd>\n";
  }
  if (!about.empty()) main += "<section class=\"about\">\n<h2>" + page.Say(W::AboutMe) + "</h2>\n<dl>\n" + about +
                              "</dl>\n</section>\n";
  return PageReply(200, page.Finish(Shown(u.Nick), main), request.language);
}

// The name is only looked up in the map and never opened as a path, so a name with ".." in it
// simply finds nothing.
Reply Site::File(std::string_view name) const {
  const auto found = files_.find(name);
  if (found == files_.end()) return Reply{404, "", "text/plain"};
  // Pictures may then be kept for a day, 86400 seconds, and the stylesheet for an hour.
  Reply reply{200, found->second.body, found->second.contentType};
  // The stylesheet may change with a new version of the server; the
  // pictures hardly ever do.
  reply.headers = {{"Cache-Control", found->second.contentType == "image/png" ? "public, max-age=86400"
                                                                              : "public, max-age=3600"}};
  return reply;
}

}  // namespace vellory::server
