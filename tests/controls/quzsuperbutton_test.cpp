// The skinned push button on real pixels: the embedded pieces, grabbed from
// the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

#include "controls/quzsuperbutton.h"
#include "platform/assets/resources.h"

using namespace vellory;

namespace {

// The host window is filled with this colour, so any pixel of a grab that still has it is one the
// button left undrawn.
const QRgb kBackground = qRgb(0x20, 0x40, 0x60);
const QRgb kYellow = qRgb(255, 255, 0);
const QRgb kLime = qRgb(0, 255, 0);
const QRgb kSilver = qRgb(0xC0, 0xC0, 0xC0);

// Builds the expected picture of a piece straight from its image resource and the tint, without
// the button's painting, so the tests compare two separate routes to the same pixels.
QImage TintedPiece(THeightSB h, Piece p, bool lit, TColorSB scheme, int k) {
  return TintImage(platform::LoadImageResource(PieceName(h, p, lit).toStdString()), scheme, k);
}

// y is a row of the button, not an index: row 0 belongs to the top strip, so row 15 reads entry 14
// of the column. The entries carry no alpha, hence the opaque 0xFF000000 added before tinting. y
// must be at least 1.
QRgb BodyColour(THeightSB h, bool lit, int y, TColorSB scheme = QRed, int k = 0) {
  return Tint(0xFF000000u | BodyColumn(h, lit)[y - 1], scheme, k);
}

// Counts exact matches only, alpha included. The blended pixels at the edges of letters do not
// count, so caption tests ask for more than 20 matches instead of a fixed number.
int Count(const QImage& img, QRgb colour) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) == colour;
  return n;
}

// The largest gap over red, green and blue; alpha is ignored.
int MaxChannelDifference(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                   std::abs(qBlue(a) - qBlue(b))});
}

// Each test gets a fresh host holding the button and a line edit that can take the focus away from
// it. Both children belong to the host, which is a plain member, so they are destroyed with it.
class ButtonTest : public testing::Test {
 protected:
  void SetUp() override {
    host.setAutoFillBackground(true);
    QPalette pal = host.palette();
    pal.setColor(QPalette::Window, QColor(kBackground));
    host.setPalette(pal);
    host.resize(400, 120);
    button = new TQuzSuperButton(&host);
    button->move(10, 10);
    other = new QLineEdit(&host);
    other->move(10, 80);
    host.show();
    // A fatal failure here also skips the test body. The window has to be exposed before the focus
    // and the grabs can be relied on.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    // Keep the mouse off the button and the focus elsewhere: the shown
    // window would otherwise hand the button the focus, hence the default style.
    QCursor::setPos(host.mapToGlobal(QPoint(390, 110)));
    Focus(other);
  }

  // The look of the program's windows: yellow bold caption, lime under the mouse.
  void UseWindowLook() {
    // Turns on both mouse effects, LightFont for the caption and LightRect for the skin. A test
    // that wants just one of them must switch the other off after this call.
    QFont f("Arial");
    f.setBold(true);
    f.setPixelSize(26);
    button->setFont(f);
    button->SetFontColor(QColor(kYellow));
    button->SetColorMouse(QColor(kLime));
    button->SetLightFont(true);
    button->SetLightRect(true);
  }

  // SetHeightSB sets the widget's pixel height itself, so the resize reads that height back and
  // changes only the width.
  void Size(THeightSB h, int width) {
    button->SetHeightSB(h);
    button->resize(width, button->height());
  }

  // Grabs the host, not the button, so that transparent parts show blended over the window colour.
  // The geometry is in host coordinates, which makes pixel (0, 0) of the result the button's top
  // left corner. Pending events run first, and the fixed format keeps pixel values comparable
  // between images.
  QImage Grab() {
    QCoreApplication::processEvents();
    return host.grab(button->geometry()).toImage().convertToFormat(QImage::Format_ARGB32);
  }

  // Sends the event directly, so the button has handled it when this returns and the real cursor
  // plays no part. The second point is the first moved by the button's position in the host: 5 +
  // 10 = 15.
  void Enter() {
    QEnterEvent enter(QPointF(5, 5), QPointF(15, 15), QPointF(15, 15));
    QApplication::sendEvent(button, &enter);
  }
  void Leave() {
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
  }

  // The window is activated before the focus is set, since a widget in an inactive window does not
  // report having the focus. The assertion leaves only this helper; the calling test runs on.
  void Focus(QWidget* w) {
    host.activateWindow();
    QApplication::setActiveWindow(&host);
    w->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    ASSERT_TRUE(w->hasFocus());
  }

  QWidget host;
  TQuzSuperButton* button = nullptr;
  QLineEdit* other = nullptr;
};

}  // namespace

TEST_F(ButtonTest, Defaults) {
  EXPECT_EQ(button->size(), QSize(100, 30));
  EXPECT_EQ(button->ColorSB(), QRed);
  EXPECT_EQ(button->HeightSB(), Q30);
  EXPECT_EQ(button->KLightSB(), 0);
  EXPECT_TRUE(button->Kontur());
  EXPECT_FALSE(button->LightFont());
  EXPECT_FALSE(button->LightRect());
  EXPECT_FALSE(button->GrayDis());
  EXPECT_FALSE(button->MouseInPos());
  EXPECT_EQ(button->Margin(), -1);
  EXPECT_EQ(button->Canvas(), nullptr);

  // The width must stay at 100 through every change of height, which is what lets Size set the two
  // one after the other.
  for (auto [h, px] : {std::pair{Q45, 45}, std::pair{Q60, 60}, std::pair{Q30, 30}}) {
    button->SetHeightSB(h);
    EXPECT_EQ(button->height(), px);
    EXPECT_EQ(button->width(), 100);
  }
}

// A 240 x 45 button: caps of 26 x 44, strips, 41 body lines, the last row and
// column left free for the pressed look; in every scheme.
struct SchemeCase {
  TColorSB scheme;
  int k;
};
class ButtonSchemes : public ButtonTest, public testing::WithParamInterface<SchemeCase> {};

// Across, the left cap fills columns 0 to 25, the body 26 to 212 and the right cap 213 to 238,
// leaving 239 free. Down, the top strip is row 0, the body rows 1 to 41 and the bottom strip rows
// 42 and 43, leaving 44 free.
TEST_P(ButtonSchemes, PiecesAndBodyLinesOfA240By45Button) {
  const auto [scheme, k] = GetParam();
  Size(Q45, 240);
  button->SetColorSB(scheme);
  button->SetKLightSB(k);
  const QImage img = Grab();
  ASSERT_EQ(img.size(), QSize(240, 45));

  for (int y = 1; y <= 41; ++y)
    for (int x = 26; x <= 212; ++x)
      ASSERT_EQ(img.pixel(x, y), BodyColour(Q45, false, y, scheme, k)) << x << "," << y;
  const QImage top = TintedPiece(Q45, Piece::TopTile, false, scheme, k);
  const QImage bottom = TintedPiece(Q45, Piece::BottomTile, false, scheme, k);
  // The strips repeat every two pixels. As the body starts at the even column 26, x % 2 gives the
  // same phase whether counted from the button's edge or from the body's.
  for (int x = 26; x <= 212; ++x) {
    EXPECT_EQ(img.pixel(x, 0), top.pixel(x % 2, 0)) << x;
    EXPECT_EQ(img.pixel(x, 42), bottom.pixel(x % 2, 0)) << x;
    EXPECT_EQ(img.pixel(x, 43), bottom.pixel(x % 2, 1)) << x;
  }
  for (int x = 0; x < 240; ++x) EXPECT_EQ(img.pixel(x, 44), kBackground) << x;
  for (int y = 0; y < 45; ++y) EXPECT_EQ(img.pixel(239, y), kBackground) << y;

  // The caps, tinted, over what lies beneath.
  for (auto [piece, left] : {std::pair{Piece::Left, 0}, std::pair{Piece::Right, 213}}) {
    // The caps are blended, not copied, so the expected picture starts from the window colour and
    // draws the tinted piece over it.
    QImage expected(26, 44, QImage::Format_ARGB32);
    expected.fill(kBackground);
    QPainter p(&expected);
    p.drawImage(0, 0, TintedPiece(Q45, piece, false, scheme, k));
    p.end();
    int worst = 0;
    for (int y = 0; y < 44; ++y)
      for (int x = 0; x < 26; ++x)
        worst = std::max(worst, MaxChannelDifference(img.pixel(left + x, y), expected.pixel(x, y)));
    // A difference of 2 per channel is allowed for rounding in the blend. Keeping only the worst
    // value gives one failure per cap instead of one per pixel.
    EXPECT_LE(worst, 2) << (left ? "right" : "left") << " cap";
  }
}

INSTANTIATE_TEST_SUITE_P(Schemes, ButtonSchemes,
                         testing::Values(SchemeCase{QRed, 0}, SchemeCase{QGreen, 0},
                                         SchemeCase{QBlue, 0}, SchemeCase{QNavy, 20},
                                         SchemeCase{QYellow, 0}, SchemeCase{QViolet, 0},
                                         SchemeCase{QOrang, 0}, SchemeCase{QRed, 50}));

TEST_F(ButtonTest, LightenedRedTurns8C0000IntoC68080) {
  button->SetKLightSB(50);
  const QImage img = Grab();
  // Pins the untinted source colour first, so a changed skin is told apart from a changed tint.
  // The result fits a move half way to 255: 0x8C is 140, giving 197.5 and so 198 = 0xC6, while 0
  // gives 127.5 and so 128 = 0x80.
  ASSERT_EQ(BodyColumn(Q30, false)[14], 0x8C0000u);
  EXPECT_EQ(img.pixel(50, 15), qRgb(0xC6, 0x80, 0x80));
}

TEST_F(ButtonTest, MouseOverSwitchesToTheLitLookAndCaption) {
  UseWindowLook();
  Size(Q45, 240);
  button->setText("WWW");
  const int x = 30;  // clear of the caption

  Enter();
  EXPECT_TRUE(button->MouseInPos());
  QImage img = Grab();
  // The lit body runs one row further than the normal one, to 42, because the lit look has a
  // single glowing row at the bottom, 43, in the same colour as row 0.
  for (int y = 1; y <= 42; ++y) EXPECT_EQ(img.pixel(x, y), BodyColour(Q45, true, y)) << y;
  const QRgb glow = TintedPiece(Q45, Piece::TopTile, true, QRed, 0).pixel(0, 0);
  EXPECT_EQ(img.pixel(x, 0), glow);
  EXPECT_EQ(img.pixel(x, 43), glow);
  EXPECT_GT(Count(img, kLime), 20);
  // No yellow may remain: the caption is drawn in the other colour, not painted over the old one.
  EXPECT_EQ(Count(img, kYellow), 0);

  Leave();
  EXPECT_FALSE(button->MouseInPos());
  img = Grab();
  for (int y = 1; y <= 41; ++y) EXPECT_EQ(img.pixel(x, y), BodyColour(Q45, false, y)) << y;
  EXPECT_GT(Count(img, kYellow), 20);
  EXPECT_EQ(Count(img, kLime), 0);
}

TEST_F(ButtonTest, WithoutLightRectTheMouseChangesOnlyTheCaption) {
  UseWindowLook();
  // Has to follow UseWindowLook, which turns LightRect on. The lime caption then shows that
  // LightFont works without the lit skin.
  button->SetLightRect(false);
  Size(Q45, 240);
  button->setText("WWW");
  Enter();
  const QImage img = Grab();
  for (int y = 1; y <= 41; ++y) EXPECT_EQ(img.pixel(30, y), BodyColour(Q45, false, y)) << y;
  EXPECT_GT(Count(img, kLime), 20);
}

TEST_F(ButtonTest, CaptionColours) {
  UseWindowLook();
  Size(Q45, 240);
  button->setText("WWW");
  // Silver needs a disabled button with GrayDis, lime an enabled one under the mouse; every other
  // case stays yellow. GrayDis has no effect while the button is enabled.
  struct Case { bool enabled, grayDis, mouse; QRgb shown; };
  const Case cases[] = {
      {true, false, false, kYellow},
      {true, true, true, kLime},
      {false, true, false, kSilver},
      {false, true, true, kSilver},
      {false, false, true, kYellow},  // no lime on a disabled button
      {false, false, false, kYellow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "enabled " << c.enabled << " grayDis " << c.grayDis
                                    << " mouse " << c.mouse);
    button->setEnabled(c.enabled);
    button->SetGrayDis(c.grayDis);
    // One button serves all the cases, so Leave is sent explicitly to clear the mouse state left
    // by the case before.
    if (c.mouse) Enter();
    else Leave();
    const QImage img = Grab();
    for (QRgb colour : {kYellow, kLime, kSilver}) {
      if (colour == c.shown) {
        EXPECT_GT(Count(img, colour), 20) << std::hex << colour;
      } else {
        EXPECT_EQ(Count(img, colour), 0) << std::hex << colour;
      }
    }
  }
}

TEST_F(ButtonTest, PressedMovesPictureAndCaptionByOnePixel) {
  UseWindowLook();
  Size(Q45, 240);
  button->setText("WWW");
  const QImage up = Grab();
  button->setDown(true);
  const QImage down = Grab();
  // The free last row and column make room for the move: the picture's last pixel (238, 43) lands
  // on (239, 44), so nothing is cut off.
  for (int y = 0; y < 44; ++y)
    for (int x = 0; x < 239; ++x) ASSERT_EQ(down.pixel(x + 1, y + 1), up.pixel(x, y)) << x << "," << y;
  for (int x = 0; x < 240; ++x) EXPECT_EQ(down.pixel(x, 0), kBackground) << x;
}

// The rounded focus outline: only for the focused default button, with the
// outline property and without the lit look.
struct FocusCase {
  // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
  // and underscores.
  const char* name;
  // What the test sets up; the two flags on the next line are what it expects to see. The outline
  // is also expected with makeDefault false, as AutoDefaultWithFocus shows.
  bool lightRect, kontur, makeDefault, focusButton, pressed;
  bool outline, lit;
};
class ButtonFocus : public ButtonTest, public testing::WithParamInterface<FocusCase> {};

TEST_P(ButtonFocus, OutlineAndLitLook) {
  const FocusCase c = GetParam();
  Size(Q45, 240);
  button->SetLightRect(c.lightRect);
  button->SetKontur(c.kontur);
  button->setDefault(c.makeDefault);
  Focus(c.focusButton ? static_cast<QWidget*>(button) : other);
  // Comes after the focus is settled, because a button that loses the focus drops its pressed
  // state.
  button->setDown(c.pressed);
  const QImage img = Grab();

  // A pressed button is drawn one pixel right and down, so the sample points move with it while
  // the body line they are compared with keeps its number.
  const int d = c.pressed ? 1 : 0;
  const QRgb pen = FocusPenColour(QRed);
  // The straight part of the outline's top edge, at y = 6 (7 when pressed).
  const QRgb at = img.pixel(120, 6 + d);
  if (c.outline) {
    EXPECT_EQ(at, pen);
    EXPECT_EQ(img.pixel(20 + d, 22 + d), pen);   // left edge
    EXPECT_EQ(img.pixel(219 + d, 22 + d), pen);  // right edge: W - 20 - 1
    EXPECT_EQ(img.pixel(120, 38 + d), pen);      // bottom edge: H - 6 - 1
  } else {
    // Searches the whole picture, so an outline drawn in the wrong place fails too.
    EXPECT_EQ(Count(img, pen), 0);
  }
  if (!c.outline) {
    EXPECT_EQ(at, BodyColour(Q45, c.lit, 6)) << std::hex << at;
  }
  EXPECT_EQ(img.pixel(30, 20 + d), BodyColour(Q45, c.lit, 20));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonFocus,
    testing::Values(
        FocusCase{"DefaultWithFocus", false, true, true, true, false, true, false},
        FocusCase{"Pressed", false, true, true, true, true, true, false},
        FocusCase{"AutoDefaultWithFocus", false, true, false, true, false, true, false},
        FocusCase{"NoKontur", false, false, true, true, false, false, false},
        FocusCase{"FocusElsewhere", false, true, true, false, false, false, false},
        // With LightRect the outline is never drawn; the focus lights the button.
        FocusCase{"LightRect", true, true, true, true, false, false, true},
        FocusCase{"LightRectFocusElsewhere", true, true, true, false, false, false, false}),
    [](const testing::TestParamInfo<FocusCase>& p) { return std::string(p.param.name); });

TEST_F(ButtonTest, FocusOutlineColourFollowsTheScheme) {
  Size(Q30, 100);
  button->SetColorSB(QGreen);
  Focus(button);
  const QImage img = Grab();
  EXPECT_EQ(img.pixel(50, 4), FocusPenColour(QGreen));  // top edge of (10, 4)-(90, 26)
  // The rectangle's lower bound is exclusive: 30 - 4 = 26, so the last outlined row is 25.
  EXPECT_EQ(img.pixel(50, 25), FocusPenColour(QGreen));
}

TEST_F(ButtonTest, GlyphPlacement) {
  // 12 x 12 with a transparent border around a 10 x 10 blue square.
  QPixmap glyph(12, 12);
  // A new pixmap has undefined content, so the border must be cleared explicitly. The inner block
  // ends the painter before the glyph is handed over.
  glyph.fill(Qt::transparent);
  {
    QPainter p(&glyph);
    p.fillRect(1, 1, 10, 10, Qt::blue);
  }
  button->SetGlyph(glyph);
  const QRgb blue = qRgb(0, 0, 255);
  // The half goes to the even 8. With the one-pixel border the square then covers (16, 9) to (25,
  // 18), and a count of 100 shows it is neither scaled nor clipped.
  QImage img = Grab();  // 100 x 30, left: at (15, round(8.5) = 8)
  EXPECT_EQ(img.pixel(16, 9), blue);
  EXPECT_EQ(img.pixel(25, 18), blue);
  EXPECT_NE(img.pixel(15, 9), blue);
  EXPECT_NE(img.pixel(16, 8), blue);
  EXPECT_NE(img.pixel(26, 18), blue);
  EXPECT_EQ(Count(img, blue), 100);

  button->SetLayout(TButtonLayout::blGlyphRight);
  img = Grab();
  EXPECT_EQ(img.pixel(74, 9), blue);  // at 100 - 12 - 15 = 73
  EXPECT_NE(img.pixel(73, 9), blue);
  EXPECT_EQ(Count(img, blue), 100);

  button->SetLayout(TButtonLayout::blGlyphBottom);
  img = Grab();
  EXPECT_EQ(img.pixel(45, 9), blue);  // at round(88 / 2) = 44
  EXPECT_NE(img.pixel(44, 9), blue);

  button->SetLayout(TButtonLayout::blGlyphTop);
  EXPECT_EQ(Count(Grab(), blue), 0);
}

TEST_F(ButtonTest, GlyphWithoutAlphaIsTransparentByItsCornerColour) {
  // This format has no alpha, so the magenta frame can only vanish by being matched with the
  // corner colour. The blue square spans 2 to 7 both ways, 6 x 6 = 36 pixels.
  QImage pic(10, 10, QImage::Format_RGB32);
  pic.fill(qRgb(255, 0, 255));
  for (int y = 2; y < 8; ++y)
    for (int x = 2; x < 8; ++x) pic.setPixel(x, y, qRgb(0, 0, 255));
  button->SetGlyph(QPixmap::fromImage(pic));
  const QImage img = Grab();
  EXPECT_EQ(Count(img, qRgb(0, 0, 255)), 36);
  EXPECT_EQ(Count(img, qRgb(255, 0, 255)), 0);
}

TEST_F(ButtonTest, DrawHookSeesRectangleStateAndCanvas) {
  Size(Q45, 200);
  int calls = 0;
  QRect seen;
  TOwnerDrawState state = 0;
  bool hadCanvas = false;
  button->SetOnDrawButton([&](TQuzSuperButton& sender, const QRect& rect, TOwnerDrawState s) {
    ++calls;
    seen = rect;
    state = s;
    hadCanvas = sender.Canvas() != nullptr;
    if (sender.Canvas()) sender.Canvas()->fillRect(QRect(100, 20, 3, 3), Qt::cyan);
  });
  QImage img = Grab();
  // A lower bound, since the number of paints behind one grab is not fixed.
  EXPECT_GE(calls, 1);
  EXPECT_TRUE(hadCanvas);
  EXPECT_EQ(button->Canvas(), nullptr);
  EXPECT_EQ(seen, QRect(0, 0, 200, 45));
  // Only these two bits are checked; the others may take any value.
  EXPECT_EQ(state & (odSelected | odDisabled), 0u);
  // The middle of the 3 x 3 square filled by the hook. Its colour survives, so the skin is not
  // painted over what the hook draws.
  EXPECT_EQ(img.pixel(101, 21), qRgb(0, 255, 255));

  button->setDown(true);
  Grab();
  // The rectangle moves with the pressed picture but keeps its full size, so it reaches one pixel
  // past the button on the right and at the bottom.
  EXPECT_EQ(seen, QRect(1, 1, 200, 45));
  EXPECT_EQ(state & (odSelected | odDisabled), unsigned(odSelected));

  button->setEnabled(false);  // which releases the button
  Grab();
  EXPECT_EQ(seen, QRect(0, 0, 200, 45));
  EXPECT_EQ(state & (odSelected | odDisabled), unsigned(odDisabled));
}

TEST_F(ButtonTest, MouseEnterAndLeaveRepaintAtOnce) {
  int paints = 0;
  button->SetOnDrawButton([&](TQuzSuperButton&, const QRect&, TOwnerDrawState) { ++paints; });
  Grab();
  // Grab itself paints, so the count is cleared after it. A repaint that was merely queued would
  // leave the count at 0 here, as no events are processed before the check.
  paints = 0;
  Enter();  // no event processing in between
  EXPECT_GE(paints, 1);
  paints = 0;
  Leave();
  EXPECT_GE(paints, 1);
}

TEST_F(ButtonTest, PropertyChangesRepaint) {
  int paints = 0;
  button->SetOnDrawButton([&](TQuzSuperButton&, const QRect&, TOwnerDrawState) { ++paints; });
  // The changes add up on the same button, so each must set a value that differs from the current
  // one.
  const std::function<void()> changes[] = {
      [&] { button->SetColorSB(QNavy); },
      [&] { button->SetKLightSB(40); },
      [&] { button->SetHeightSB(Q60); },
      [&] { button->setEnabled(false); },
      [&] { button->setFont(QFont("Arial", 20)); },
  };
  for (const auto& change : changes) {
    Grab();
    paints = 0;
    change();
    // Runs queued updates, so here a deferred repaint is enough, unlike for the mouse.
    QCoreApplication::processEvents();
    EXPECT_GE(paints, 1);
  }
}

TEST_F(ButtonTest, ClickWorksAsOnAnyButton) {
  int clicks = 0;
  QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(50, 15));
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, OtherHeightsDrawNoPieces) {
  // A plain resize bypasses SetHeightSB and gives 40 pixels, none of the heights that setter
  // produces. All 4800 pixels must then show the window behind.
  button->resize(120, 40);
  const QImage img = Grab();
  EXPECT_EQ(Count(img, kBackground), 120 * 40);
}
