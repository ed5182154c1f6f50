/*
 * Turns the text of an account field into a lamp, and the lamps plus the club state into which
 * buttons may be pressed. The functions keep no state, so their order of calls is free. Single
 * typed characters go through the same check as whole fields, so both follow one filter.
 */
#include "clubui/accountrules.h"

#include "club/protocol/codec.h"

namespace vellory {

Lamp CheckAccountField(std::string_view text, AccountField kind) {
  if (text.empty()) return Lamp::Red;
  const std::size_t n = text.size();
  // Lengths are in bytes, one per character in code page 1251: a password of 3 or 13 is red, 4 and
  // 12 pass.
  const bool tooLong = (kind == AccountField::Nick && n > 12) || (kind == AccountField::City && n > 15) ||
                       (kind == AccountField::Password && (n > 12 || n < 4)) ||
                       (kind == AccountField::EMail && n > 30);
  if (tooLong || (kind != AccountField::TypedCharacter && n == 1)) return Lamp::Red;
  // The club's character filter: letters, digits, "!(),-.?@_" and Cyrillic.
  Lamp lamp = static_cast<Lamp>(club::CheckInput(text, club::InputMode::Character));
  if (lamp == Lamp::Yellow && kind != AccountField::City && kind != AccountField::TypedCharacter) lamp = Lamp::Red;
  if (kind == AccountField::EMail && lamp == Lamp::Green) {
    // "a@b" has its sign at 1 of 3 and stays green, while "@b" and "a@" turn red.
    const std::size_t at = text.find('@');
    if (at == std::string_view::npos || at == 0 || at == n - 1) lamp = Lamp::Red;
  }
  return lamp;
}

bool AcceptsTypedCharacter(AccountField field, char typed) {
  if (typed == '\b') return true;
  const Lamp lamp = CheckAccountField(std::string_view(&typed, 1), AccountField::TypedCharacter);
  if (field == AccountField::Password || field == AccountField::EMail) return lamp == Lamp::Green;
  return lamp != Lamp::Red;
}

bool CanCreateAccount(uint8_t clubState, const AccountLamps& l) {
  return clubState == 1 && l.nick == Lamp::Green && l.city != Lamp::Red && l.password == Lamp::Green &&
         l.email == Lamp::Green;
}

bool CanLogInOrOut(uint8_t clubState, const AccountLamps& l) {
  return clubState >= 2 || (clubState == 1 && l.nick == Lamp::Green && l.password == Lamp::Green);
}

}  // namespace vellory
