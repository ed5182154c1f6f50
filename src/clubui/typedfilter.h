// The club's boxes take only the characters their rule allows, whether typed
// as a key or composed by an input method (dead keys, compose).
#pragma once

#include <functional>

class QEvent;

namespace vellory {

// Judges one typed character in code page 1251.
using TypedCharacterRule = std::function<bool(char cp1251)>;

// For a box's event filter: true when a key press must be dropped; an input
// method's commit string that the rule refuses is emptied in place. A
// character without a code page 1251 form is refused (it would be stored as
// "?"); keys that type nothing printable (editing, shortcuts) always pass.
bool RefuseTypedText(QEvent* event, const TypedCharacterRule& rule);

}  // namespace vellory
