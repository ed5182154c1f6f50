// The about box on the offscreen platform: its texts in both languages, the
// pictures on their backdrop, the site chosen at random and the two links.
#include "shell/aboutwindow.h"

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QTest>

#include "controls/quzsuperbutton.h"
#include "platform/widgets/gifplayer.h"
#include "platform/core/random.h"
#include "support/scripted_random.h"
#include "platform/assets/resources.h"
#include "shell/window_test_util.h"
#include "shell/windowtexts.h"
#include "shell/words.h"

using namespace vellory;
using testing_util::MenuBackground;

namespace {

// The form is built from the background and the random source, so both are declared above it:
// members are built in declaration order and destroyed in reverse, which keeps both alive for as
// long as the form exists. The callbacks append to one shared list, so a single comparison checks
// what happened, in which order and how often.
class FormAboutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Words() = {};
    form.SetPlayClick([this] { events.push_back("click"); });
    form.OpenWebAddress = [this](const QString& url) {
      events.push_back("open " + url.toStdString());
      return true;
    };
    form.OpenMailTo = [this](const QString& address) {
      events.push_back("mail " + address.toStdString());
      // Read when the label is clicked, not when the callback is set, so a test may clear the flag
      // after SetUp.
      return mailWorks;
    };
  }
  void TearDown() override { Words() = {}; }

  void Show(int site = 0) {
    // The form draws its site while it is being shown, so the number must be queued first. One
    // show uses up one queued number.
    random.QueueInts({site});
    form.show();
  }

  // A complaint from the scripted source becomes a test failure instead of passing unnoticed.
  vellory::testing::ScriptedRandom random{[](const std::string& m) { ADD_FAILURE() << m; }};
  QImage bg = MenuBackground();
  TFormAbout form{bg, nullptr, &random};
  std::vector<std::string> events;
  bool mailWorks = true;
};

struct TextsCase {
  uint8_t language;
  const char *caption, *date, *credit, *thanksHeading, *site, *mail, *php;
};

class FormAboutTextsTest : public FormAboutTest, public ::testing::WithParamInterface<TextsCase> {};

TEST_P(FormAboutTextsTest, TextsOfTheLanguage) {
  const TextsCase& c = GetParam();
  // The fixture has already built the form by now, so the texts must be chosen when it is shown,
  // not when it is constructed.
  Words().LanguageIndex = c.language;
  Show();
  EXPECT_EQ(form.windowTitle(), QString::fromUtf8(c.caption));
  EXPECT_EQ(form.Label2->text(), "V 2.2");
  EXPECT_EQ(form.Label3->text(), QString::fromUtf8(c.date));
  EXPECT_EQ(form.Label5->text(), QString::fromUtf8(c.credit));
  EXPECT_EQ(form.Label10->text(), QString::fromUtf8(c.thanksHeading));
  EXPECT_EQ(form.Label1->text(), QString::fromUtf8(c.site));
  EXPECT_EQ(form.Label6->text(), QString::fromUtf8(c.mail));
  EXPECT_EQ(form.LabelWex1->text(), QString::fromUtf8(c.php));
  EXPECT_EQ(form.Label11->text(), Text(wThanksToAuthors));
  for (QLabel* label : {form.Label15, form.Label4, form.LabelWex2})
    EXPECT_FALSE(label->text().isEmpty());
  EXPECT_EQ(form.LabelMail->text(), "mail@vellory.example");

  // Every text fits its box whole.
  for (QLabel* label : form.findChildren<QLabel*>()) {
    SCOPED_TRACE(label->text().toStdString());
    // Measured with the label's own font, since labels may differ in size. A wrapped label is laid
    // out at its real width in a box 65536 high, so the height is never the limit; with two lines
    // of 16 and a descent of 4, it needs 32 - 4 = 28.
    const QFontMetrics metrics(label->font());
    if (label->wordWrap()) {
      // Every line down to the last one's baseline.
      EXPECT_LE(metrics.boundingRect(QRect(0, 0, label->width(), 1 << 16),
                                     Qt::TextWordWrap | Qt::AlignHCenter, label->text())
                        .height() -
                    metrics.descent(),
                label->height());
    } else {
      EXPECT_LE(metrics.horizontalAdvance(label->text()), label->width());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, FormAboutTextsTest,
                         ::testing::Values(TextsCase{0, "About", "9 May, 2020",
                                                   "Made by the Vellory team", "Special thanks to:",
                                                   "Official site:", "E-Mail:", "Programming php:"},
                                         TextsCase{1, "О программе", "9 Мая, 2020",
                                                   "Сделано командой Велри",
                                                   "Отдельное спасибо:", "Официальный сайт:",
                                                   "Электронная почта:", "Программирование php:"}));

TEST_F(FormAboutTest, EachShowPicksOneOfTheTwoSites) {
  // The order 1, 0, 1 changes the site at each step, so a choice kept from an earlier show would
  // fail.
  for (int site : {1, 0, 1}) {
    Show(site);
    EXPECT_EQ(form.LabelSite->text(), kAboutSites[site]);
    // Showing a visible window again does nothing in Qt; closing it makes the next show a real one
    // with a new draw.
    form.close();
  }
  EXPECT_EQ(random.RangesAsked(), (std::vector<int>{2, 2, 2}));
}

TEST_F(FormAboutTest, SiteClickPlaysTheClickThenOpensTheShownAddress) {
  Show(1);
  QTest::mouseClick(form.LabelSite, Qt::LeftButton);
  EXPECT_EQ(events, (std::vector<std::string>{"click", "open https://club.vellory.example"}));
}

TEST_F(FormAboutTest, MailClickPlaysTheClickThenOpensTheMailProgram) {
  Show();
  QTest::mouseClick(form.LabelMail, Qt::LeftButton);
  EXPECT_EQ(events, (std::vector<std::string>{"click", "mail mail@vellory.example"}));
}

TEST_F(FormAboutTest, MailFailureIsReported) {
  mailWorks = false;
  Show();
  bool found = false;
  QString message;
  // The message box blocks inside the click, so the first callback has to read and close it while
  // the click is still running. The flag tells a box that never came from one with the wrong text.
  testing_util::WhileModal<QMessageBox>(
      [&](QMessageBox& box) {
        message = box.text();
        box.close();
      },
      [&] { QTest::mouseClick(form.LabelMail, Qt::LeftButton); }, &found);
  ASSERT_TRUE(found);
  EXPECT_EQ(message, "Auto method failed.");
}

TEST_F(FormAboutTest, AnimationsLoopWhileShown) {
  Show();
  for (auto* gif : {form.RxGIFAn1, form.RxGIFAn2}) {
    EXPECT_GT(gif->FrameCount(), 1);
    EXPECT_TRUE(gif->IsRunning());
    EXPECT_TRUE(gif->IsLooping());
  }
  // The button both plays the click and closes the form, and closing must stop the animations too.
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  EXPECT_FALSE(form.isVisible());
  EXPECT_FALSE(form.RxGIFAn1->IsRunning());
  EXPECT_FALSE(form.RxGIFAn2->IsRunning());
  EXPECT_EQ(events, std::vector<std::string>{"click"});
}

TEST_F(FormAboutTest, PicturesLieOnTheirPartOfTheBackground) {
  Show();
  const QSize client(436, 395);
  EXPECT_EQ(form.size(), client);
  const struct {
    TImageBox* box;
    const char* resource;
    QRect at;
  } pictures[] = {{form.Image2, "GPortrait", {5, 108, 170, 210}},
                  {form.Image3, "Logo", {60, 323, 64, 64}}};
  // The expected picture is composed from the backdrop stretched to the whole client area, then
  // taken at the picture's place. The portrait covers rows 108 to 317 and the logo starts at row
  // 323, so neither lies on the other.
  for (const auto& p : pictures) {
    EXPECT_EQ(p.box->geometry(), p.at);
    EXPECT_EQ(p.box->Picture(), PictureOnBackdrop(StretchedBackdrop(bg, client), p.at,
                                                  platform::LoadImageResource(p.resource)))
        << p.resource;
  }
}

TEST_F(FormAboutTest, CaptionPictureFollowsTheLanguageAtItsSize) {
  QImage captions[2];
  for (uint8_t language : {0, 1}) {
    Words().LanguageIndex = language;
    Show();
    captions[language] = form.ImageCap->Picture();
    // Equal sizes make the final comparison one of pixels: the two captions cannot differ merely
    // in their dimensions.
    EXPECT_EQ(captions[language].size(), QSize(255, 50));
    form.close();
  }
  EXPECT_NE(captions[0], captions[1]);
}

TEST_F(FormAboutTest, EscapeClosesWithoutTheClick) {
  Show();
  // The key goes to the button, which has to let it through to the form without treating it as a
  // press.
  QTest::keyClick(form.Button1, Qt::Key_Escape);
  EXPECT_FALSE(form.isVisible());
  EXPECT_TRUE(events.empty());
}

}  // namespace
