#include "server/service.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>
#include <utility>

#include "club/protocol/keyedtext.h"
#include "club/protocol/records.h"
#include "server/nicks.h"
#include "server/scorebounds.h"
#include "server/secrets.h"

namespace vellory::server {

namespace fs = std::filesystem;
using club::Fields;
using club::FieldValue;

namespace {

// Store and change answers. Refusals of a store carry neither "ok" nor "no"
// nor "is", so no scan of the client mistakes them for anything else.
const char* const kOk = "ok";
const char* const kTaken = "is";
const char* const kNo = "no";
const char* const kFailed = "fail";

Reply Text(std::string body) { return Reply{200, std::move(body)}; }
Reply Counted(int64_t n) { return Text("$" + std::to_string(n) + "$"); }

std::set<std::string> Names(const Fields& f) {
  std::set<std::string> names;
  for (const auto& [name, value] : f) names.insert(name);
  return names;
}

// Field-list bodies carry UTF-8; the records hold code page 1251.
Fields FromUtf8(Fields f) {
  for (auto& [name, value] : f) value = club::Utf8ToCp1251(value);
  return f;
}

std::string Value(const Fields& f, std::string_view name) { return FieldValue(f, name).value_or(""); }

// Copies named fields into text members of a record.
template <typename Record>
void Fill(const Fields& f, Record& r, std::initializer_list<std::pair<const char*, std::string Record::*>> map) {
  for (const auto& [name, member] : map) r.*member = Value(f, name);
}

// The input filter's verdict, and no "..": a nick names a photo file.
bool GoodNick(const std::string& nick) {
  return club::CheckInput(nick, club::InputMode::Nick) != club::InputCheck::Rejected &&
         nick.find("..") == std::string::npos;
}

// A control character, or 0x98, which code page 1251 leaves without a
// character: none may reach an answer.
bool NoCharacter(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b < 0x20 || b == 0x7F || b == 0x98;
}

// A text that goes into a blank-separated answer record: no separator or
// mark of the records, no control character; "#" only as the whole
// placeholder.
bool RecordSafe(const std::string& text, std::size_t maxLength, bool mayBeEmpty = true) {
  if (text.size() > maxLength || (!mayBeEmpty && text.empty())) return false;
  if (text == "#") return true;
  for (const char c : text) {
    if (NoCharacter(c)) return false;
    if (std::string_view(" #$~*&=").find(c) != std::string_view::npos) return false;
  }
  return true;
}

bool IsSex(const std::string& s) { return s == "M" || s == "W"; }

// A country code: continent digit 1-6, "-", three digits.
bool IsCountryCode(const std::string& s) {
  return s.size() == 5 && s[0] >= '1' && s[0] <= '6' && s[1] == '-' && std::isdigit(static_cast<unsigned char>(s[2])) &&
         std::isdigit(static_cast<unsigned char>(s[3])) && std::isdigit(static_cast<unsigned char>(s[4]));
}

// The game tag of a field named tag + suffix (lower-case letters and digits).
std::string TagOf(const std::string& name, std::string_view suffix) {
  if (name.size() <= suffix.size() || name.size() > suffix.size() + 16) return "";
  if (name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) return "";
  const std::string tag = name.substr(0, name.size() - suffix.size());
  for (const char c : tag)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return "";
  return tag;
}

// The tag of the one field among `f` that ends with `suffix`, or "".
std::string TagAmong(const Fields& f, std::string_view suffix) {
  for (const auto& [name, value] : f)
    if (const std::string tag = TagOf(name, suffix); !tag.empty()) return tag;
  return "";
}

void WriteIfMissing(const fs::path& file, const std::string& text) {
  if (fs::exists(file)) return;
  std::ofstream out(file, std::ios::binary);
  out << text;
}

}  // namespace

std::string SessionFromCookieHeader(std::string_view header) {
  const std::string key = std::string(kSessionCookie) + "=";
  std::size_t at = 0;
  while (at < header.size()) {
    while (at < header.size() && (header[at] == ' ' || header[at] == ';')) ++at;
    const std::size_t end = std::min(header.find(';', at), header.size());
    const std::string_view pair = header.substr(at, end - at);
    if (pair.substr(0, key.size()) == key) return std::string(pair.substr(key.size()));
    at = end;
  }
  return "";
}

std::string SessionCookieValue(const std::string& token) {
  return std::string(kSessionCookie) + "=" + token + "; HttpOnly; Path=/";
}

ClubService::ClubService(Store& store, fs::path dataDir, ServiceOptions options)
    : store_(store),
      dir_(std::move(dataDir)),
      photos_(options.photosDir.empty() ? dir_ / "photos" : options.photosDir),
      options_(std::move(options)) {
  if (!InitSecrets()) throw std::runtime_error("libsodium cannot start");
  fs::create_directories(photos_);
  // News: the flag "N" shows none. Paths: no pause and no moved address, so
  // the tournament stays open and the built-in addresses stay in force.
  WriteIfMissing(dir_ / "news.txt", KeyedEntry("NewsVellory2.1", {"N", "", "", "", "0"}) + "\r\n");
  WriteIfMissing(dir_ / "paths.txt", KeyedEntry("WTGamesOpen", {"1"}) + "\r\n");
}

int64_t ClubService::Now() const {
  if (options_.clock) return options_.clock();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string ClubService::OpenSession(const std::string& nick) {
  const int64_t now = Now();
  store_.DropSessionsBefore(now - options_.sessionLifetimeMs);
  std::string token = NewToken();
  store_.AddSession(token, nick, now);
  return token;
}

std::string ClubService::Member(const std::string& session) {
  if (session.empty() || session.size() > 128) return "";
  return store_.SessionMember(session, Now() - options_.sessionLifetimeMs).value_or("");
}

// ---- /club ----

Reply ClubService::Club(std::string_view body, const std::string& session, const std::string& peer) {
  const Fields f = club::DecodeForm(body);
  const std::set<std::string> n = Names(f);
  const bool nickPw = n.count("nick") && n.count("pw");
  if (n.count("label0")) return Login(FromUtf8(f), peer);
  if (n.count("label1")) return Counted(store_.MemberCount());
  if (n.count("labelquzread")) return ReadQuzs(FromUtf8(f));
  if (n.count("labelquzsave")) return AddQuzs(f, session);
  if (n.count("labelinforead")) return ReadInfo(FromUtf8(f));
  if (n.count("labelinfosave")) return SaveInfo(f, session);
  if (nickPw && n.count("city")) return CreateAccount(f);
  if (nickPw && f.size() == 3)
    if (const std::string tag = TagAmong(f, "best"); !tag.empty()) return ReadGame(FromUtf8(f), tag, peer);
  if (nickPw)
    if (const std::string tag = TagAmong(f, "kon"); !tag.empty()) return SaveGame(f, tag, session, peer);
  if (f.size() == 1) {
    if (const std::string tag = TagOf(f[0].first, "kon"); !tag.empty()) return TopTen(tag);
    if (const std::string tag = TagOf(f[0].first, "rating"); !tag.empty()) return Place(f, tag);
  }
  return Reply{400, kFailed};
}

bool ClubService::CarriesPassword(std::string_view body) {
  for (const auto& field : club::DecodeForm(body))
    if (field.first == "pw") return true;
  return false;
}

std::optional<Member> ClubService::Authenticate(const Fields& f, const std::string& peer) {
  const std::string nick = Value(f, "nick");
  const std::string pw = Value(f, "pw");
  if (!GoodNick(nick)) return std::nullopt;
  const int64_t now = Now();
  // The throttle first: a password known from the cache must not tell a
  // guesser that it is right while the guessing is held back.
  if (!throttle_.Allows(peer, nick, now)) {
    ++throttled_;
    return std::nullopt;
  }
  std::optional<server::Member> member = store_.FindMember(nick);
  if (member && credentials_.Knows(nick, pw, now)) {
    ++cacheHits_;
    return member;
  }
  if (!member || !PasswordMatches(member->passwordHash, pw)) {
    throttle_.Failed(peer, nick, now);
    return std::nullopt;
  }
  throttle_.Succeeded(peer, nick);
  credentials_.Remember(nick, pw, now);
  return member;
}

Reply ClubService::Login(const Fields& f, const std::string& peer) {
  const auto member = Authenticate(f, peer);
  if (!member) return Text(kNo);
  Reply r = Text(club::UserAnswer(member->user));
  r.newSession = OpenSession(member->user.Nick);
  return r;
}

Reply ClubService::CreateAccount(const Fields& f) {
  using U = club::TQuzUser;
  U u;
  Fill(f, u,
       {{"nick", &U::Nick}, {"pw", &U::Pw}, {"city", &U::City}, {"country1", &U::Country1}, {"country2", &U::Country2},
        {"sex", &U::Sex}, {"email", &U::EMail}, {"dater", &U::DateR}, {"R01", &U::R01}, {"R02", &U::R02},
        {"R03", &U::R03}});
  const std::string pw = std::exchange(u.Pw, "");
  // The balance and the reserved numbers are the club's, whatever is sent.
  u.R04 = u.R05 = u.R06 = 0;
  const bool valid = GoodNick(u.Nick) && RecordSafe(pw, 64, false) && RecordSafe(u.City, 15) &&
                     RecordSafe(u.Country1, 15) && IsCountryCode(u.Country2) && IsSex(u.Sex) &&
                     RecordSafe(u.EMail, 30) && RecordSafe(u.DateR, 20, false) && RecordSafe(u.R01, 15) &&
                     RecordSafe(u.R02, 15) && RecordSafe(u.R03, 15);
  if (!valid) return Text(kFailed);
  // A nick of Latin and Cyrillic letters could pass for another's: refused
  // as a taken one, the refusal the client already explains.
  if (MixesLatinAndCyrillic(u.Nick) || store_.FindMember(u.Nick)) return Text(kTaken);
  if (!store_.AddMember({u, HashPassword(pw, options_.fastHash)})) return Text(kTaken);
  Reply r = Text(kOk);
  r.newSession = OpenSession(u.Nick);
  return r;
}

// ---- Game records ----

namespace {

// A new member's record. R2 is "0", a number, because the short and the long
// reader take the same answer "$Kon Best Rating R1 R2$" and the request does
// not say which one asks: the long reader reads field 5 as an integer.
GameRecord NewGameRecord() { return GameRecord{0, 0, 0.0, 0, "0"}; }

bool Near(double a, double b, double tolerance) { return std::fabs(a - b) <= tolerance; }

}  // namespace

Reply ClubService::ReadGame(const Fields& f, const std::string& tag, const std::string& peer) {
  const std::string nick = Value(f, "nick");
  if (!Authenticate(f, peer)) return Text(kNo);
  const auto stored = store_.FindGame(nick, tag);
  const GameRecord g = stored ? stored->record : NewGameRecord();
  club::TQuzGame game;
  game.Kon = g.Kon;
  game.Best = g.Best;
  game.Rating = g.Rating;
  game.R1 = g.R1;
  game.R2 = g.R2;
  return Text(club::GameAnswer(game));
}

// The two saves a rated game makes: the charge (one more game, the rating
// as RatingAddGame gives it, the best unchanged) and, no sooner than the
// game can last, the end (same count, a rating that adds one possible score,
// the best raised to it if higher). Anything else is refused. An end sent
// from the member's own session is that session's ticket to the World Top
// Ten.
Reply ClubService::SaveGame(const Fields& f, const std::string& tag, const std::string& session,
                            const std::string& peer) {
  const std::string nick = Value(f, "nick");
  if (!GoodNick(nick)) return Text(kFailed);
  const auto kon = club::ParseInt(Value(f, tag + "kon"));
  const auto best = club::ParseInt(Value(f, tag + "best"));
  const auto rating = club::ParseReal(Value(f, tag + "rating"), 0);
  if (!kon || !best || !rating || !std::isfinite(*rating)) return Text(kFailed);
  if (!Authenticate(f, peer)) return Text(kFailed);

  const int64_t now = Now();
  std::optional<int32_t> ended;  // the score, when the change is an end
  // Decided against the record as the store holds it inside the change, so
  // that of two instances racing with the same save only one takes it.
  const auto decide = [&](const std::optional<StoredGame>& stored) -> std::optional<StoredGame> {
    const GameRecord old = stored ? stored->record : NewGameRecord();
    // R1 and R2 are the club's own: kept as stored.
    GameRecord next = old;
    ended.reset();
    next.Kon = *kon;
    next.Best = *best;
    next.Rating = *rating;

    if (old.Kon < INT32_MAX && *kon == old.Kon + 1) {
      const double expected = club::RatingAddGame(*kon, 1, 0, old.Rating, 1);
      if (*best != old.Best || !Near(*rating, expected, 1e-6 * std::max(1.0, std::fabs(expected))))
        return std::nullopt;
      return StoredGame{next, now};
    }

    const std::optional<int64_t> charged = stored ? stored->chargedMs : std::nullopt;
    if (*kon != old.Kon || old.Kon < 1 || !charged || now - *charged < options_.ratedGameMinMs) return std::nullopt;
    // The inverse of RatingAddScore(K, score, 0, old, 1).
    const double k = old.Kon;
    const double score = (*rating - k) * k - k * (old.Rating - k);
    const double whole = std::round(score);
    if (!Near(score, whole, 0.01) || whole < kLowestScore || whole > kHighestScore) return std::nullopt;
    if (*best != std::max<int64_t>(old.Best, static_cast<int64_t>(whole))) return std::nullopt;
    ended = static_cast<int32_t>(whole);
    return StoredGame{next, std::nullopt};
  };
  if (!store_.ChangeGame(nick, tag, decide)) return Text(kFailed);
  if (ended && Member(session) == nick) store_.EndRatedGame(session, nick, *ended, now);
  return Text(kOk);
}

Reply ClubService::TopTen(const std::string& tag) {
  std::string answer;
  int place = 0;
  for (const RankedMember& m : store_.TopByRating(tag, 10)) {
    club::TQuzTop10 row;
    row.Nick = m.user.Nick;
    row.City = m.user.City;
    row.Country = m.user.Country2;
    row.Sex = m.user.Sex;
    row.Rating = m.rating;
    answer += club::TopTenRow(++place, row, m.user.Country1);
  }
  return Text(answer);
}

Reply ClubService::Place(const Fields& f, const std::string& tag) {
  const auto rating = club::ParseReal(f[0].second, 0);
  if (!rating || !std::isfinite(*rating)) return Text(kFailed);
  return Counted(store_.CountRatedAbove(tag, *rating) + 1);
}

// ---- Currency ----

Reply ClubService::ReadQuzs(const Fields& f) {
  const std::string nick = Value(f, "nick");
  if (!GoodNick(nick)) return Text(kNo);
  const auto member = store_.FindMember(nick);
  if (!member) return Text(kNo);
  return Counted(member->user.R04);
}

// The request names a member and a signed amount, nothing more; who may move
// Quzs comes from the session:
// - a credit to another member is held until the same session debits itself
//   by the same amount (then both apply at once) or the hold times out;
// - a credit to oneself is only a tournament reward this session earned;
// - nothing else moves Quzs.
Reply ClubService::AddQuzs(const Fields& f, const std::string& session) {
  const std::string nick = Value(f, "nick");
  const auto amount = club::ParseInt(Value(f, "R04"));
  const std::string self = Member(session);
  if (self.empty() || !GoodNick(nick) || !amount || *amount == 0 || *amount == INT32_MIN) return Text(kFailed);
  const int64_t now = Now();
  store_.DropTransfersBefore(now - options_.transferTimeoutMs);

  if (nick != self) {
    const auto sender = store_.FindMember(self);
    if (*amount < 0 || !sender || sender->user.R04 < *amount || !store_.FindMember(nick)) return Text(kFailed);
    store_.HoldTransfer({session, self, nick, *amount, now});
    return Text(kOk);
  }
  if (*amount > 0) return Text(store_.ClaimReward(session, self, *amount) ? kOk : kFailed);
  const auto held = store_.HeldTransfer(session);
  if (!held || held->from != self || held->amount != -*amount) return Text(kFailed);
  return Text(store_.CompleteTransfer(*held) ? kOk : kFailed);
}

// ---- Profiles ----

Reply ClubService::ReadInfo(const Fields& f) {
  const std::string nick = Value(f, "nick");
  if (!GoodNick(nick)) return Text(kNo);
  const auto member = store_.FindMember(nick);
  if (!member) return Text(kNo);
  return Text(club::InfoAnswer(member->user.Info));
}

Reply ClubService::SaveInfo(const Fields& f, const std::string& session) {
  const std::string nick = Value(f, "nick");
  if (!GoodNick(nick) || Member(session) != nick) return Text(kFailed);
  club::TInfo14 info;
  for (auto& [name, value] : club::InfoWireFields(info)) {
    *value = Value(f, name);
    if (value->size() > 200) return Text(kFailed);
    // "$" and "~" would cut the profile's answer record.
    for (char& c : *value)
      if (c == '$' || c == '~' || NoCharacter(c)) c = ' ';
  }
  store_.SetProfile(nick, info);
  return Text(kOk);
}

// ---- /wtt ----

Reply ClubService::Tournament(std::string_view body, const std::string& session) {
  Fields f = club::DecodeForm(body);
  const std::set<std::string> n = Names(f);
  if (f.size() == 1 && n.count("gid")) {
    const auto table = club::ParseInt(club::Utf8ToCp1251(f[0].second));
    if (!table) return Text(kFailed);
    std::string answer;
    for (const club::TQuzRecord& row : store_.WorldTop(*table, 10)) answer += club::WorldRow(row);
    return Text(answer);
  }
  if (f.size() == 1 && n.count("rgid")) {
    const auto table = club::ParseInt(club::Utf8ToCp1251(f[0].second));
    return table ? Counted(store_.WorldCount(*table)) : Text(kFailed);
  }
  if (!n.count("gid") || !n.count("nick") || !n.count("score")) return Reply{400, kFailed};
  // A result counts only as the score of a rated game this server timed and
  // ended for the session, lately and once: the server cannot tell a played
  // result from a typed one otherwise.
  if (Member(session).empty()) return Text(kFailed);

  // The submission's body ends with one "*" after its last value.
  std::string& last = f.back().second;
  if (!last.empty() && last.back() == '*') last.pop_back();
  const auto table = club::ParseInt(Value(f, "gid"));
  const auto score = club::ParseInt(Value(f, "score"));
  using R = club::TQuzRecord;
  R row;
  Fill(f, row,
       {{"nick", &R::Nick}, {"city", &R::City}, {"country", &R::Country}, {"R7", &R::R07}, {"R8", &R::R08},
        {"R9", &R::R09}, {"R10", &R::R10}});
  const bool valid = table && (*table == 1 || *table == 101) && score && *score >= kWorldTopTenEntry &&
                     *score <= kHighestScore && GoodNick(row.Nick) &&
                     club::CheckInput(row.City, club::InputMode::City) != club::InputCheck::Rejected &&
                     RecordSafe(row.Country, 15, false) && IsSex(row.R07) && RecordSafe(row.R08, 10) &&
                     RecordSafe(row.R09, 15) && RecordSafe(row.R10, 15);
  if (!valid) return Text(kFailed);
  row.Score = *score;
  const auto place = store_.AddTimedWorldResult(session, *table, row, Now() - options_.worldResultWindowMs);
  if (!place) return Text(kFailed);
  // The reward the member may then credit to itself, once.
  if (*place >= 1 && *place <= 10) store_.GrantReward(session, *place == 1 ? 25 : 10);
  return Counted(*place);
}

// ---- /stat ----

Reply ClubService::Statistics(std::string_view body) {
  const Fields f = club::DecodeForm(body);
  const std::set<std::string> n = Names(f);
  const auto gid = club::ParseInt(club::Utf8ToCp1251(Value(f, "gid")));
  if (!gid || *gid < 1) return Reply{400, kFailed};
  if (f.size() == 1) return Text(club::StatAnswer(store_.Statistics(*gid)));

  // Each report counts one event: every counter moves by 0 or 1.
  auto flag = [&f](std::string_view name) -> std::optional<int32_t> {
    const auto v = club::ParseInt(Value(f, name), false);
    return v && *v <= 1 ? v : std::nullopt;
  };
  club::TQuzStat delta;
  if (n.count("stat1")) {
    const auto start = flag("stat1"), unique = flag("stat2");
    if (!start || !unique) return Text(kFailed);
    delta.Stat1 = *start;
    delta.Stat2 = *unique;
  } else if (n.count("stat3")) {
    const auto like = flag("stat3");
    delta.Stat4 = Value(f, "stat4");
    if (!like || !GoodNick(delta.Stat4)) return Text(kFailed);
    delta.Stat3 = *like;
  } else if (n.count("R1")) {
    for (std::size_t i = 0; i < 12; ++i) {
      const auto v = flag("R" + std::to_string(i + 1));
      if (!v) return Text(kFailed);
      delta.StatX[i] = *v;
    }
  } else {
    return Reply{400, kFailed};
  }
  store_.AddStatistics(*gid, delta);
  return Text(std::string(club::kStatisticsOkAnswer));
}

// ---- Files ----

Reply ClubService::TextFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return Reply{404, "", "text/plain"};
  std::ostringstream text;
  text << in.rdbuf();
  return Reply{200, text.str(), "text/plain; charset=utf-8"};
}

// Every client asks for the news and paths at start: they are read again at
// most once a second, so that an operator's edit shows at once but a crowd
// of readers costs no file reads.
Reply ClubService::CachedFile(FileCache& cache, const fs::path& file) {
  const auto now = std::chrono::steady_clock::now();
  std::lock_guard lock(cache.mutex);
  if (!cache.readAt || now - *cache.readAt >= std::chrono::seconds(1)) {
    cache.reply = TextFile(file);
    cache.readAt = now;
  }
  return cache.reply;
}

Reply ClubService::News() { return CachedFile(news_, dir_ / "news.txt"); }
Reply ClubService::Paths() { return CachedFile(paths_, dir_ / "paths.txt"); }

Reply ClubService::Health() {
  try {
    store_.MemberCount();
    return Reply{200, "ok", "text/plain"};
  } catch (const std::exception&) {
    return Reply{503, "the store does not answer", "text/plain"};
  }
}

// The file name comes from the address: it must be a valid nick and ".jpg",
// and the file must lie in the photo folder itself.
Reply ClubService::Photo(std::string_view fileName) {
  const Reply refused{400, "", "text/plain"};
  const std::string_view suffix = ".jpg";
  if (fileName.size() <= suffix.size() || fileName.substr(fileName.size() - suffix.size()) != suffix) return refused;
  // The game asks in code page 1251, a browser in UTF-8; the files are named
  // in code page 1251, as the game uploads them.
  const std::string nick = NickFromAddress(fileName.substr(0, fileName.size() - suffix.size()));
  if (nick.find('/') != std::string::npos || nick.find('\\') != std::string::npos ||
      nick.find("..") != std::string::npos || !GoodNick(nick))
    return refused;
  std::error_code ec;
  const fs::path folder = fs::canonical(photos_, ec);
  if (ec) return Reply{404, "", "text/plain"};
  const fs::path file = fs::weakly_canonical(folder / (nick + ".jpg"), ec);
  if (ec || file.parent_path() != folder) return refused;
  if (!fs::is_regular_file(file, ec)) return Reply{404, "", "text/plain"};
  // No photo of the club is larger; a file that is would cost the server its
  // size in memory for every reader at once.
  const auto size = fs::file_size(file, ec);
  if (ec || size > kLargestPhoto) return Reply{404, "", "text/plain"};
  Reply photo{200, "", "image/jpeg"};
  photo.file = file;
  return photo;
}

}  // namespace vellory::server
