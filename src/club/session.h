// The program-wide club state: who is logged in, the records read from the
// club and the pictures shown by the club window. One struct, one accessor,
// so that a test can start from a clean state.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "club/protocol/records.h"

namespace vellory::club {

enum ClubStates : int { kLoggedOut = 1, kLoggedIn = 2, kRatedArmed = 3 };

struct ClubSessionState {
  // 1 nobody logged in, 2 logged in, 3 logged in with a rated game armed.
  int ClubState = kLoggedOut;
  TQuzUser QuzUser;  // the current user record
  bool UserFileStored = false;
  int32_t MemberCount = 0;
  bool MemberCountRead = false;
  TQuzGame QuzGame;  // the current game record
  bool GameRecordRead = false;
  std::array<TQuzTop10, 10> TopTen{};
  bool TopTenRead = false;
  TInfo14 ChairmanInfo;
  // JPEG bytes as downloaded; the window decodes them.
  std::string OwnPhoto, ChairmanPhoto;
  bool OwnPhotoLoaded = false, ChairmanPhotoLoaded = false;
  // The game under way counts for the rating.
  bool RatedGame = false;
  int32_t WorldScore = 0;
  int32_t WorldPlace = -1;
};

ClubSessionState& ClubSession();
void ResetClubSession();

}  // namespace vellory::club
