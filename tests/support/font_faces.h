// Which faces draw a text: a text whose letters the face of its font does
// not hold is drawn letter by letter from another face (a Russian word in a
// face without Cyrillic letters). Header-only: tests of several folders use it.
#pragma once

#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>
#include <QGlyphRun>
#include <QRawFont>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTextLayout>

namespace vellory::testing {

// The family `font` resolves to, without the foundry that tells same-named
// families apart.
inline QString FamilyOf(const QFont& font) {
  return QFontInfo(font).family().remove(QRegularExpression(QStringLiteral(" \\[.*\\]$")));
}

// Every letter of `text` drawn by the face `font` resolves to.
inline ::testing::AssertionResult InOneFace(QString text, const QFont& font) {
  // Line ends are no letters.
  text.remove(QRegularExpression(QStringLiteral("[\\x00-\\x1f]")));
  QTextLayout layout(text, font);
  layout.beginLayout();
  while (layout.createLine().isValid()) {
  }
  layout.endLayout();
  const QString own = FamilyOf(font);
  for (const QGlyphRun& run : layout.glyphRuns()) {
    const QString family = run.rawFont().familyName();
    if (run.glyphIndexes().contains(0))
      return ::testing::AssertionFailure() << "\"" << text.toStdString() << "\" has a letter no face holds";
    if (family.compare(own, Qt::CaseInsensitive) != 0)
      return ::testing::AssertionFailure() << "\"" << text.toStdString() << "\" in " << own.toStdString()
                                           << " takes letters from " << family.toStdString();
  }
  return ::testing::AssertionSuccess();
}

}  // namespace vellory::testing
