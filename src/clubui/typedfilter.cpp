/*
 * Checks typed text against a box's rule character by character, in the club's encoding. A refused
 * key press is reported for the caller to drop, while a refused composition loses its text but
 * still reaches the box, so that the box can end the composition.
 */
#include "clubui/typedfilter.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QString>

#include "clubui/clubtext.h"

namespace vellory {

namespace {

// One refused character refuses the whole text; an empty text passes.
bool TextPasses(const QString& text, const TypedCharacterRule& rule) {
  // By code point, so a character outside the basic plane is judged whole.
  for (const char32_t c : text.toUcs4()) {
    if (!QChar::isPrint(c)) continue;
    const QString one = QString::fromUcs4(&c, 1);
    if (!HasClubForm(one)) return false;
    const std::string byte = ToClub(one);
    if (byte.size() != 1 || !rule(byte[0])) return false;
  }
  return true;
}

}  // namespace

bool RefuseTypedText(QEvent* event, const TypedCharacterRule& rule) {
  if (event->type() == QEvent::KeyPress) return !TextPasses(static_cast<QKeyEvent*>(event)->text(), rule);
  if (event->type() == QEvent::InputMethod) {
    auto* composed = static_cast<QInputMethodEvent*>(event);
    if (!TextPasses(composed->commitString(), rule)) composed->setCommitString(QString());
  }
  return false;
}

}  // namespace vellory
