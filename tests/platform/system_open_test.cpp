// Opening links with a GUI application present. Handlers stand in for the
// browser and the mail program, so nothing is launched.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QUrl>

#include "platform/core/system.h"
#include "platform/widgets/desktop.h"

using namespace vellory::platform;

namespace {

// Collects the addresses handed to it. QDesktopServices calls its handler by slot name through the
// meta-object, so the class needs Q_OBJECT, the slot must stay public and be called "Open" as in
// SetUp, and the moc output is included at the end.
class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> urls;
 public Q_SLOTS:
  void Open(const QUrl& url) { urls.append(url); }
};

// Routes the listed schemes to catcher_ for one test. The handlers are process-wide and point at
// this fixture's member, so TearDown removes them before the member is destroyed.
class OpenLinks : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* scheme : kSchemes) QDesktopServices::setUrlHandler(scheme, &catcher_, "Open");
  }
  void TearDown() override {
    for (const char* scheme : kSchemes) QDesktopServices::unsetUrlHandler(scheme);
  }
  // The refused schemes are listed too: a link wrongly let through lands in the catcher and fails
  // the test instead of starting a program.
  static constexpr const char* kSchemes[] = {"http", "https", "mailto", "file", "javascript", "ftp"};
  UrlCatcher catcher_;
};

}  // namespace

TEST(ProgramFolderWithApplication, IsTheExecutablesFolder) {
  ASSERT_NE(QCoreApplication::instance(), nullptr);
  EXPECT_EQ(ProgramFolder(), QStringLiteral(VELLORY_TEST_BINARY_DIR "/"));
}

TEST_F(OpenLinks, WebAddressesReachTheBrowserUnchanged) {
  EXPECT_TRUE(OpenWebAddress("https://example.com/help/index.html?lang=ru#top"));
  EXPECT_TRUE(OpenWebAddress("http://127.0.0.1:8080/pay"));
  // ASSERT, not EXPECT, because the lines below index the list.
  ASSERT_EQ(catcher_.urls.size(), 2);
  EXPECT_EQ(catcher_.urls[0].toString(), "https://example.com/help/index.html?lang=ru#top");
  EXPECT_EQ(catcher_.urls[1].toString(), "http://127.0.0.1:8080/pay");
}

TEST_F(OpenLinks, AnythingElseIsRefusedAndNothingOpens) {
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.com/", "example.com", "",
                          "https://example.com/a b", "https://example.com/\nx", "mailto:x@example.com"})
    EXPECT_FALSE(OpenWebAddress(QString::fromUtf8(url))) << url;
  EXPECT_TRUE(catcher_.urls.isEmpty());
}

TEST_F(OpenLinks, MailToOpensAnEncodedAddressOnly) {
  EXPECT_TRUE(OpenMailTo("support@example.com"));
  EXPECT_TRUE(OpenMailTo("a b+c@example.com"));
  EXPECT_FALSE(OpenMailTo("x@example.com?body=hello"));
  EXPECT_FALSE(OpenMailTo("x@example.com\r\nCc: y@example.com"));
  EXPECT_FALSE(OpenMailTo(""));
  ASSERT_EQ(catcher_.urls.size(), 2);
  EXPECT_EQ(catcher_.urls[0].toEncoded(), "mailto:support@example.com");
  // The space becomes %20 and the plus %2B, while the @ stays. toEncoded is compared because
  // toString could show a decoded form.
  EXPECT_EQ(catcher_.urls[1].toEncoded(), "mailto:a%20b%2Bc@example.com");
}

#include "system_open_test.moc"
