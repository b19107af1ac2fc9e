// The store logo: where the copy goes, what is refused, and that a refusal keeps the old logo.
#include "settings/logic/logo_store.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include "core/translator.h"
#include "settings_fixture.h"
#include "support/png_maker.h"
#include "support/widget_test_util.h"

namespace pos::settings {
namespace {

using test::SettingsTest;

// The extension is what follows the last dot of the file name alone: "shop.logo.jpeg" keeps
// ".jpeg", the dot in the folder "/pho.tos" is ignored, and the leading dot of ".hidden" begins a
// name, not an extension. Upper case survives, so "Logo.PNG" ends in ".PNG".
TEST(LogoDestination, KeepsTheExtensionAsChosen) {
  struct Case {
    const char* chosen;
    const char* expected;
  } cases[] = {
      {"/photos/Logo.PNG", "assets/store_logo.PNG"},
      {"/photos/shop.logo.jpeg", "assets/store_logo.jpeg"},
      {"/photos/logo", "assets/store_logo"},
      {"/photos/.hidden", "assets/store_logo"},
      {"/pho.tos/logo", "assets/store_logo"},
  };
  for (const auto& c : cases) {
    // Separators are turned into slashes first, so one table of expected paths also serves a
    // platform that writes backslashes.
    EXPECT_EQ(QDir::fromNativeSeparators(logo_destination(QString::fromUtf8(c.chosen))),
              QString::fromUtf8(c.expected))
        << c.chosen;
  }
}

class LogoStoreTest : public SettingsTest {
 protected:
  // The data is PNG whatever extension `name` has, so "c.jpg" holds a PNG too. The source lies in
  // "chosen", outside "assets", and so never counts in assets(). A caller picks a size when it has
  // to tell one picture from another after the copy.
  QString picture(const QString& name, QSize size = QSize(40, 20)) {
    QDir().mkpath(dir->file("chosen"));
    const QString path = dir->file("chosen/" + name);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
  }
  // The relative path works because the fixture has made the program folder the working directory.
  // The list comes sorted by name and is empty when the folder does not exist.
  static QStringList assets() { return QDir("assets").entryList(QDir::Files); }
};

TEST_F(LogoStoreTest, StoresARelativePathAndAnUnchangedCopyWithItsTimeStamp) {
  const QString chosen = picture("Logo.PNG");
  // Thirty days back, so a copy stamped with the time of the upload cannot match by accident.
  const QDateTime old_stamp = QDateTime::currentDateTime().addDays(-30);
  {
    // The inner block closes the file before store_logo() reads it; setFileTime() itself needs it
    // open.
    QFile f(chosen);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(old_stamp, QFileDevice::FileModificationTime));
  }
  SettingsPageCache cache;
  const auto result = store_logo(cache, chosen);
  ASSERT_TRUE(result.ok) << result.error.toStdString();
  EXPECT_EQ(QDir::fromNativeSeparators(*stored("store_logo")), "assets/store_logo.PNG");
  EXPECT_TRUE(QFileInfo(*stored("store_logo")).isRelative());
  QFile copy("assets/store_logo.PNG"), original(chosen);
  ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
  ASSERT_TRUE(original.open(QIODevice::ReadOnly));
  EXPECT_EQ(copy.readAll(), original.readAll());
  // Whole seconds are compared, since a file system may keep less than the milliseconds of
  // `old_stamp`.
  EXPECT_EQ(QFileInfo(copy).lastModified().toSecsSinceEpoch(), old_stamp.toSecsSinceEpoch());
  EXPECT_EQ(assets(), QStringList{"store_logo.PNG"});  // no temporary file left behind
}

// The same extension overwrites: after 10x10 and then 30x30, "store_logo.png" measures 30x30.
// Another extension is another file name, so the .png stays beside the new .jpg and the setting
// alone tells which one counts.
TEST_F(LogoStoreTest, ALaterUploadReplacesTheCopyOrAddsOneOfAnotherExtension) {
  SettingsPageCache cache;
  ASSERT_TRUE(store_logo(cache, picture("a.png", QSize(10, 10))).ok);
  ASSERT_TRUE(store_logo(cache, picture("b.png", QSize(30, 30))).ok);
  EXPECT_EQ(QImage("assets/store_logo.png").size(), QSize(30, 30));
  ASSERT_TRUE(store_logo(cache, picture("c.jpg")).ok);
  EXPECT_EQ(QDir::fromNativeSeparators(cache.get_setting("store_logo")), "assets/store_logo.jpg");
  EXPECT_EQ(assets(), (QStringList{"store_logo.jpg", "store_logo.png"}));
}

// Refused: no picture, the stored copy itself, nothing there, a picture over the budget (from
// its header, with the translated reason) and a device (never read).
TEST_F(LogoStoreTest, RefusalsKeepTheOldSettingAndCopy) {
  SettingsPageCache cache;
  ASSERT_TRUE(store_logo(cache, picture("old.png")).ok);
  const QString before = *stored("store_logo");
  // The name ends in .png but the content is text, so the refusal has to come from the content.
  QFile text(dir->file("chosen/notes.png"));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("not a picture");
  text.close();
  QFile huge(dir->file("chosen/huge.png"));
  ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
  huge.write(test::png_of_size(30000, 30000, false));
  huge.close();
  // Cutting the translated message at its "{0}" leaves the fixed opening, so the check holds in
  // whichever language is active.
  const QString failed_prefix = _("logo_upload_failed").section("{0}", 0, 0);
  struct Case {
    QString chosen;
    QString reason;  // what the refusal says after the prefix, when it matters
  } cases[] = {
      {text.fileName(), {}},
      {QDir::current().filePath("assets/store_logo.png"), {}},
      {dir->file("chosen/missing.png"), {}},
      {huge.fileName(), _("picture_too_large", {30000, 30000, 40})},
      {QStringLiteral("/dev/zero"), _("logo_not_a_picture")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen.toStdString());
    const auto result = store_logo(cache, c.chosen);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.startsWith(failed_prefix)) << result.error.toStdString();
    // An empty `reason` is contained in every string, so this line only tests the rows that give
    // one.
    EXPECT_TRUE(result.error.contains(c.reason)) << result.error.toStdString();
    EXPECT_EQ(*stored("store_logo"), before);
    // 40x20 is the default size of picture(), so the copy of "old.png" is still whole, even after
    // the row that offers the stored copy as its own source.
    EXPECT_EQ(QImage("assets/store_logo.png").size(), QSize(40, 20));
  }
  EXPECT_EQ(assets(), QStringList{"store_logo.png"});
}

// The picture itself is good and only the row refuses the write. The setting keeps its earlier
// empty value, and no file may stay in "assets" that no setting points to.
TEST_F(LogoStoreTest, ASettingThatCannotBeWrittenLeavesNoCopy) {
  SettingsPageCache cache;
  make_writes_fail("store_logo");
  const auto result = store_logo(cache, picture("new.png"));
  EXPECT_FALSE(result.ok);
  EXPECT_TRUE(result.error.contains("disk is full"));
  EXPECT_EQ(stored("store_logo"), "");
  EXPECT_TRUE(assets().isEmpty());
}

}  // namespace
}  // namespace pos::settings
