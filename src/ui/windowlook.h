// What the small windows of the game share without being widgets: the menu
// background behind them and their pictures, fonts given by their cell
// height, and the hook through which they play the click sound.
#pragma once

#include <QFont>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>

namespace vellory {

// Plays the click sound of a button or a clickable picture. The audio layer
// belongs to the main window, which hands every window this hook; an empty
// hook is silent.
using PlayClickHook = std::function<void()>;

// The menu background stretched over a client area of size `client`: what
// most windows paint behind their controls. A null background gives a
// transparent picture.
QImage StretchedBackdrop(const QImage& menuBackground, QSize client);

// The part of a window's backdrop (the picture it paints at (0,0) behind its
// controls) that lies under `control`, with `overlay` drawn over it at (0,0):
// so a picture control's transparent parts look like the window behind it.
// Cut from the window's whole backdrop, since scaling only the piece would
// sample the background at slightly different points and show its edges.
QImage PictureOnBackdrop(const QImage& backdrop, const QRect& control,
                         const QImage& overlay = QImage());

// The windows' design font, which their plain labels and links keep: a small
// sans serif of 11 pixels.
QFont DesignFont();

// The windows' links: the design font, underlined and never bold (whatever
// the window's own font).
QFont LinkFont();

// The main menu's button captions: Arial Narrow of 19 pixels (a letter size,
// not a cell height), bold.
QFont MenuButtonFont();

// A font whose line (ascent plus descent) is at most `height` pixels and as
// close to it as the family allows: the windows give their font heights as
// the height of a text line, not of the letters.
QFont CellHeightFont(const QString& family, int height, bool bold);

// `font`, made smaller when needed so that `text` fits in one line of
// `width` pixels: the windows' boxes have fixed sizes, and some texts (mostly
// Russian ones) are wider than the box they were laid out for.
QFont FitFontToWidth(QFont font, const QString& text, int width);
// `text`, cut short with an ellipsis when needed so that it fits in one line
// of `width` pixels in `font`: a table cell keeps a long text from the club
// inside it (and shows the whole text in its tooltip).
QString ElideToWidth(const QFont& font, const QString& text, int width);
// The same for a text word-wrapped in a box of `box`'s width: its lines fit
// the box's height, but for the descent of the last line (a pixel or two of
// a descender may be cut, never a whole line).
QFont FitFontToWrappedBox(QFont font, const QString& text, QSize box);

// Message box: a text longer than this widens the window.
inline constexpr int kNoticeWideAfter = 50;

struct NoticeLayout {
  int clientWidth = 400;
  int buttonWidth = 390;
  bool showLine1 = false;
  bool showLine2 = false;
  bool showLink = false;
  friend bool operator==(const NoticeLayout&, const NoticeLayout&) = default;
};

// Lengths count UTF-16 code units, as the window's texts do.
NoticeLayout LayoutNotice(const QString& line1, const QString& line2, const QString& link);

}  // namespace vellory
