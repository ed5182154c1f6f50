// What the shell's small windows show, worked out without a window: the
// champions window's rows and the about box's own texts.
#pragma once

#include <QString>

#include "shell/championrows.h"
#include "shell/words.h"

namespace vellory {

// One row of the champions window: the place ("1."), the name as the table
// holds it (at most 12 characters) and the score.
struct ChampionRowTexts {
  QString place;
  QString name;
  QString score;
  friend bool operator==(const ChampionRowTexts&, const ChampionRowTexts&) = default;
};

// `place` counts from 1.
ChampionRowTexts RowTexts(int place, const ChampionRow& row);
// The top of row `place` (1..10) on the scroll picture.
constexpr int ChampionRowTop(int place) { return 32 * place + 58; }

// The about box's own texts: the maker's details, which the word table does
// not carry, kept as pairs so the box reads them like every other text.
inline constexpr WordPair kAboutVersion{{"V 2.2", "V 2.2"}};
inline constexpr WordPair kAboutTown{{"Lakeside", "Лейксайд"}};
inline constexpr WordPair kAboutCreditHeading{
    {"Design and programming:", "Дизайн и программирование:"}};
inline constexpr WordPair kAboutServerCredit{{"The Vellory club team", "Команда клуба Велри"}};
inline constexpr const char* kAboutSites[2] = {"https://vellory.example",
                                               "https://club.vellory.example"};
inline constexpr const char* kAboutMail = "mail@vellory.example";
// The message when the mail program cannot be started.
inline constexpr const char* kAutoMethodFailed = "Auto method failed.";

}  // namespace vellory
