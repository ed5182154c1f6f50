// What the main window asks of the rest of the program: the windows it
// opens and the dialogs it shows. Handed to the main window when it is made;
// an unset hook falls back to what happens when the club server cannot be
// reached, or to the real dialog.
#pragma once

#include <QString>
#include <functional>

namespace vellory {

struct MainWindowHooks {
  std::function<void()> OnChampions, OnOptions, OnAbout, OnStatistics, OnWorldTopTen;
  // The club window; `openedForNewGame` lets it arm a rated game.
  std::function<void(bool openedForNewGame)> OnClubWindow;
  // The World Top Ten submission window for the score and place of
  // club::ClubSession() (WorldScore, WorldPlace).
  std::function<void()> OnWorldTopTenSubmit;
  // Shows the cartridge reward window (after the kind has changed).
  std::function<void()> OnCartridgeReward;
  // Every sound effect the window plays, as it plays it.
  std::function<void(const char*)> OnEffectPlayed;
  // The options window's part of applying the language.
  std::function<void()> OnApplyLanguage;
  // Shows the name entry window with the remembered name; returns the name
  // entered. Unset: the remembered name is taken as it is.
  std::function<QString(const QString&)> OnNameEntry;
  // The program's dialogs; tests replace them to see what would be shown.
  std::function<void(const QString&)> OnErrorDialog;
  std::function<void(const QString&, const QString&, const QString&)> OnNotice;
  // Offers a file to save: the proposed name, the filter and the folder;
  // returns the chosen path, or empty when the player cancels.
  std::function<QString(const QString&, const QString&, const QString&)> OnSaveDialog;
  // Asks a Yes/No question; true for Yes.
  std::function<bool(const QString&)> OnConfirm;
};

}  // namespace vellory
