// The account form's rules, apart from its window: the lamp of each field
// and which of the create and log-in buttons a player may press.
#pragma once

#include <cstdint>
#include <string_view>

namespace vellory {

// 1 red (invalid), 2 yellow (accepted with Cyrillic letters), 3 green.
enum class Lamp { Red = 1, Yellow = 2, Green = 3 };
enum class AccountField { TypedCharacter = 0, Nick = 1, City = 2, Password = 3, EMail = 4 };

// Judges a code page 1251 text: lengths (nick at most 12, city 15, password
// 4 to 12, e-mail 30, one character only for a typed one), the characters of
// the club's filter, yellow only for the city and typed characters, and an
// e-mail with its first "@" neither first nor last.
Lamp CheckAccountField(std::string_view cp1251, AccountField kind);

// Whether a typed character reaches the field: the nick and city take what
// is not red, the password and e-mail only green ones; backspace always.
bool AcceptsTypedCharacter(AccountField field, char typed);

struct AccountLamps {
  Lamp nick, city, password, email;
};
// "Create an account": nobody logged in, nick, password and e-mail green,
// the city not red.
bool CanCreateAccount(uint8_t clubState, const AccountLamps& lamps);
// "Log in" / "Log out": logged in, or nick and password green.
bool CanLogInOrOut(uint8_t clubState, const AccountLamps& lamps);

}  // namespace vellory
