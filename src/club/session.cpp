/*
 * Keeps one state for the whole program; a reset overwrites it in place.
 */
#include "club/session.h"

namespace vellory::club {

ClubSessionState& ClubSession() {
  static ClubSessionState state;
  return state;
}

void ResetClubSession() { ClubSession() = ClubSessionState{}; }

}  // namespace vellory::club
