/*
 * Fetches the member's and the chairman's data from the club and stores it in the shared session,
 * where flags record whether the game record, member count and photos arrived. Addresses are asked
 * for anew in each read. The chairman's read starts from the first top-ten entry, so that table
 * has to be filled beforehand. Photos stay as raw JPEG bytes until ProfilePhoto decodes them for
 * display.
 */
#include "clubui/clubreads.h"

#include "club/account.h"
#include "club/gamerecord.h"
#include "club/profile.h"
#include "club/session.h"
#include "clubui/clubrequests.h"
#include "platform/assets/resources.h"

namespace vellory {

namespace {

using GameReader = bool (*)(platform::HttpClient&, const club::ClubAddresses&, const std::string&, const std::string&,
                            club::TQuzGame&);

// The two public variants differ only in the reader passed in, which fills QuzGame and reports
// success.
void ReadOwnGameAndPlaceWith(GameReader read) {
  club::ClubSessionState& s = club::ClubSession();
  const club::ClubAddresses addresses = ClubAddressesNow();
  s.GameRecordRead = read(ClubClient(), addresses, s.QuzUser.Nick, s.QuzUser.Pw, s.QuzGame);
  // Comes after the game read because the place is looked up by the rating just stored; -1 marks a
  // place that could not be read.
  s.QuzGame.Place = club::ReadPlace(ClubClient(), addresses, s.QuzGame.Rating).value_or(-1);
}

}  // namespace

void ReadOwnGameAndPlace() { ReadOwnGameAndPlaceWith(club::ReadGame); }

void ReadNewMemberGameAndPlace() { ReadOwnGameAndPlaceWith(club::ReadGameFull); }

void ReadMemberCountNow() {
  club::ClubSessionState& s = club::ClubSession();
  const std::optional<int32_t> count = club::ReadMemberCount(ClubClient(), ClubAddressesNow());
  s.MemberCountRead = count.has_value();
  // A failed read keeps the previous count and only clears the flag.
  if (count) s.MemberCount = *count;
}

void ReadOwnPhotoAndProfile() {
  club::ClubSessionState& s = club::ClubSession();
  std::optional<std::string> photo = club::ReadPhoto(ClubAddressesNow(), s.QuzUser.Nick);
  s.OwnPhotoLoaded = photo.has_value();
  // Without a photo the old bytes are dropped, so they cannot outlive the cleared flag.
  s.OwnPhoto = photo ? std::move(*photo) : std::string();
  ReadOwnProfile();
}

void ReadOwnProfile() {
  club::ClubSessionState& s = club::ClubSession();
  club::ReadInfo(ClubClient(), ClubAddressesNow(), s.QuzUser.Nick, s.QuzUser.Info);
}

void ReadChairman() {
  club::ClubSessionState& s = club::ClubSession();
  const club::ClubAddresses addresses = ClubAddressesNow();
  const std::string nick = s.TopTen[0].Nick;
  // A failed read must not leave the last chairman's profile beside this nick.
  s.ChairmanInfo = {};
  club::ReadInfo(ClubClient(), addresses, nick, s.ChairmanInfo);
  std::optional<std::string> photo = club::ReadPhoto(addresses, nick);
  s.ChairmanPhotoLoaded = photo.has_value();
  s.ChairmanPhoto = photo ? std::move(*photo) : std::string();
}

QImage ProfilePhoto(bool loaded, const std::string& jpeg, const std::string& sex) {
  if (loaded) {
    const QImage photo =
        QImage::fromData(reinterpret_cast<const uchar*>(jpeg.data()), static_cast<int>(jpeg.size()), "JPEG");
    // The club keeps 200 x 250 photos; anything else would spill over the frame.
    if (!photo.isNull()) return photo.size() == QSize(200, 250) ? photo : photo.scaled(200, 250);
  }
  return platform::LoadImageResource(sex == "M" ? "GAcNoM" : "GAcNoF");
}

}  // namespace vellory
