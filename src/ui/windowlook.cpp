/*
 * Supplies the small windows with backdrops, fonts and the notice layout, as plain functions
 * without shared state. A window's backdrop is stretched once, and pieces for its picture controls
 * are then cut from it. The fitting functions all search the same way: they lower the pixel size
 * step by step until the measured text fits or the size reaches 1.
 */
#include "ui/windowlook.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace vellory {

namespace {

QImage Transparent(QSize size) {
  QImage picture(size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds uninitialised pixels, so it has to be cleared before anything is blended
  // onto it.
  picture.fill(Qt::transparent);
  return picture;
}

}  // namespace

QImage StretchedBackdrop(const QImage& menuBackground, QSize client) {
  QImage picture = Transparent(client);
  if (menuBackground.isNull() || client.isEmpty()) return picture;
  QPainter canvas(&picture);
  canvas.setRenderHint(QPainter::SmoothPixmapTransform);
  canvas.drawImage(QRect(QPoint(0, 0), client), menuBackground);
  return picture;
}

QImage PictureOnBackdrop(const QImage& backdrop, const QRect& control, const QImage& overlay) {
  // The copy is a separate image, so drawing the overlay does not alter the window's own backdrop.
  QImage picture =
      backdrop.isNull()
          ? Transparent(control.size())
          : backdrop.copy(control).convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (!overlay.isNull()) {
    QPainter canvas(&picture);
    canvas.drawImage(0, 0, overlay);
  }
  return picture;
}

QFont DesignFont() {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(11);
  return font;
}

QFont LinkFont() {
  QFont font = DesignFont();
  font.setUnderline(true);
  font.setBold(false);
  return font;
}

QFont MenuButtonFont() {
  QFont font(QStringLiteral("Arial Narrow"));
  font.setPixelSize(19);
  font.setBold(true);
  return font;
}

QFont CellHeightFont(const QString& family, int height, bool bold) {
  QFont font(family);
  font.setBold(bold);
  // Starts with letters as tall as the wanted line and shrinks from there, so the first size that
  // fits is the largest one tried. Heights below 1 end at size 1.
  int size = std::max(height, 1);
  font.setPixelSize(size);
  while (size > 1 && QFontMetrics(font).height() > height) font.setPixelSize(--size);
  return font;
}

QFont FitFontToWidth(QFont font, const QString& text, int width) {
  // Needs a font sized in pixels: one sized in points reports -1 here and comes back unchanged.
  int size = font.pixelSize();
  while (size > 1 && QFontMetrics(font).horizontalAdvance(text) > width) font.setPixelSize(--size);
  return font;
}

QString ElideToWidth(const QFont& font, const QString& text, int width) {
  return QFontMetrics(font).elidedText(text, Qt::ElideRight, std::max(width, 0));
}

QFont FitFontToWrappedBox(QFont font, const QString& text, QSize box) {
  // Captures the font by reference, so each call measures the size the loop has just set. The very
  // tall rectangle leaves room for any number of lines. Three lines of 14 pixels with a descent of
  // 3 count as 39 and fit a box of 40.
  const auto height = [&] {
    const QFontMetrics metrics(font);
    return metrics
               .boundingRect(QRect(0, 0, box.width(), 1 << 16), Qt::TextWordWrap | Qt::AlignHCenter,
                             text)
               .height() -
           metrics.descent();
  };
  int size = font.pixelSize();
  while (size > 1 && height() > box.height()) font.setPixelSize(--size);
  return font;
}

NoticeLayout LayoutNotice(const QString& line1, const QString& line2, const QString& link) {
  NoticeLayout layout;
  // One long text is enough to widen the whole box: 50 units stay at the default 400 pixels, 51
  // give 620.
  if (line1.size() > kNoticeWideAfter || line2.size() > kNoticeWideAfter ||
      link.size() > kNoticeWideAfter) {
    layout.clientWidth = 620;
    layout.buttonWidth = 610;
  }
  layout.showLine1 = !line1.isEmpty();
  layout.showLine2 = !line2.isEmpty();
  layout.showLink = !link.isEmpty();
  return layout;
}

}  // namespace vellory
