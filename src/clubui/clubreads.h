// The club reads that several tabs repeat (opening, login, refresh, after
// the profile editor), each into ClubSession(). They run on the calling
// thread: a window wraps them in ClubRequest.
#pragma once

#include <QImage>
#include <string>

namespace vellory {

// The member's game record (GameRecordRead) and the place of its rating.
void ReadOwnGameAndPlace();
// The same for a member just created: the game record in the layout the
// club answers a creation with.
void ReadNewMemberGameAndPlace();
// MemberCount and MemberCountRead.
void ReadMemberCountNow();
// The member's profile into the user record's Info.
void ReadOwnProfile();
// The member's photo (slot 1) and profile.
void ReadOwnPhotoAndProfile();
// The profile and photo (slot 2) of the top ten's first member.
void ReadChairman();

// A profile photo as the pages show it: the downloaded JPEG when there is
// one, else the default picture for the sex letter ("M" a man, any other
// letter a woman). Always 200 x 250.
QImage ProfilePhoto(bool loaded, const std::string& jpeg, const std::string& sex);

}  // namespace vellory
