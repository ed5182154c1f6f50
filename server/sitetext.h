// The words of the club's public pages in its two languages.
#pragma once

#include <string_view>

namespace vellory::server {

enum class SiteLanguage { English, Russian };

enum class SiteWord {
  Club,
  TopTen,
  ClubMembers,
  Place,
  Nick,
  City,
  Games,
  Best,
  Rating,
  WorldTopTen,
  Score,
  AllGames,
  Statistics,
  Starts,
  UniqueStarts,
  Likes,
  LastLike,
  PlayedGames,
  GoodGames,
  Country,
  NotRanked,
  AboutMe,
  Name,
  LastName,
  About,
  Phone,
  EMail,
  Skype,
  WebSite,
  OK,
  VK,
  Telegram,
  FaceBook,
  Twitter,
  Instagram,
  YouTube,
  NoMember,
  NoMemberText,
  NoResults,
  OtherLanguage,
  Count  // the number of words, not a word
};

// UTF-8.
std::string_view Say(SiteWord word, SiteLanguage language);

// "en" or "ru".
std::string_view LanguageCode(SiteLanguage language);

}  // namespace vellory::server
