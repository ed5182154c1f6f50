/*
 * Holds the pages' fixed wording as pairs of English and Russian text and picks one by word and
 * language. The position in the table is the only tie between a SiteWord and its text, so a new
 * word needs its pair at the same place in both. The texts go into the HTML unescaped and must
 * therefore hold no markup characters.
 */
#include "server/sitetext.h"

#include <array>
#include <utility>

namespace vellory::server {

namespace {

using Pair = std::pair<std::string_view, std::string_view>;

// In the order of SiteWord. The game's own words where it has them.
constexpr std::array<Pair, static_cast<std::size_t>(SiteWord::Count)> kWords = {{
    {"Vellory club", "Клуб Велри"},
    {"Top 10 best rated players", "Top 10 лучших игроков по рейтингу"},
    {"Club members: ", "Членов клуба: "},
    {"Place", "Место"},
    {"Nick", "Ник"},
    {"City", "Город"},
    {"Games", "Игр"},
    {"Best", "Лучший"},
    {"Rating", "Рейтинг"},
    {"World Top Ten", "Мировая десятка"},
    {"Score", "Счёт"},
    {"All games:", "Всего игр:"},
    {"Statistics", "Статистика"},
    {"Number of starts", "Число запусков"},
    {"Number of unique starts", "Число уникальных запусков"},
    {"Likes", "Лайки"},
    {"Last Like", "Последний Лайк"},
    {"Played games", "Сыгранных игр"},
    {"Played games with good score", "Сыгранных игр с хорошим счётом"},
    {"Country", "Страна"},
    {"no rated games yet", "ещё нет игр на рейтинг"},
    {"About me", "Обо мне"},
    {"Name", "Имя"},
    {"Last name", "Фамилия"},
    {"About", "О себе"},
    {"Phone", "Телефон"},
    {"E-mail", "E-Mail"},
    {"Skype", "Skype"},
    {"Web site", "Web Site"},
    {"OK", "Одноклассники"},
    {"VK", "ВКонтакте"},
    {"Telegram", "Telegram"},
    {"Facebook", "Facebook"},
    {"Twitter", "Twitter"},
    {"Instagram", "Instagram"},
    {"YouTube", "YouTube"},
    {"No such member", "Нет такого члена клуба"},
    {"The club has no member with that nick.", "В клубе нет игрока с таким ником."},
    {"No results yet.", "Результатов пока нет."},
    {"Русский", "English"},
}};

}  // namespace

// The word must be one before Count, as the index is not checked. The view points to a literal and
// stays valid for the whole run.
std::string_view Say(SiteWord word, SiteLanguage language) {
  const Pair& pair = kWords[static_cast<std::size_t>(word)];
  return language == SiteLanguage::Russian ? pair.second : pair.first;
}

// The same two codes are what ChooseLanguage accepts in the query, so the links built from them
// lead back to the same language.
std::string_view LanguageCode(SiteLanguage language) { return language == SiteLanguage::Russian ? "ru" : "en"; }

}  // namespace vellory::server
