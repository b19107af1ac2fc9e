#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "cloud/cloud_sync_manager.h"
#include "cloud_ui/cloud_settings_actions.h"
#include "cloud_ui/store_qr_window.h"
#include "core/db.h"
#include "core/qstring_printer.h"
#include "core/translator.h"
#include "support/cloud_stand_in.h"
#include "support/fake_key_store.h"
#include "support/language_guard.h"
#include "support/layout_audit.h"
#include "support/setting_faults.h"
#include "support/shown_boxes.h"
#include "support/temp_program_dir.h"
#include "support/widget_test_util.h"
#include "ui/modal_window.h"
#include "ui/save_dialog.h"

namespace pos::cloud_ui {
namespace {

class CloudSettingsUiTest : public ::testing::Test {
 protected:
  CloudSettingsUiTest() {
    root.resize(1366, 768);
    manager.set_key_store(store);
    manager.set_server_url(cloud.base_url());
    manager.set_website_url("https://shop.dz/");
    manager.set_store_id(QString("12"));
    manager.set_api_key(QString("key-1"));
    manager.set_pause_function([](std::chrono::milliseconds) {});
  }
  ~CloudSettingsUiTest() override {
    // The asker is set for the whole program and some tests give it lambdas that refer to their
    // own locals, so it is taken away before the next test.
    set_save_path_asker({});
    manager.wait_for_log();
  }
  // Gives each box as "title | text", so that one comparison checks the number of boxes, their
  // order and their words.
  QStringList shown() {
    QStringList out;
    for (const test::ShownBox& box : boxes.boxes) out << box.title + " | " + box.text;
    return out;
  }
  // Writes a one-colour 18 x 18 icon into the program's icon folder.
  void write_icon(const QString& name, Qt::GlobalColor colour) {
    QDir().mkpath(dir.file("assets/nav_icons"));
    QImage picture(18, 18, QImage::Format_RGB32);
    picture.fill(colour);
    ASSERT_TRUE(picture.save(dir.file("assets/nav_icons/" + name + ".png")));
  }

  test::TempProgramDir dir;
  test::CloudStandIn cloud;
  test::ShownBoxes boxes;
  QWidget root;
  std::shared_ptr<test::FakeKeyStore> store = std::make_shared<test::FakeKeyStore>();
  CloudSyncManager manager{&root};
};

TEST_F(CloudSettingsUiTest, SavingShowsSuccessOnlyOnceBothAddressesAreStored) {
  // The failing write is aimed at the web site's address, so an address pair stored by half must
  // not be reported as saved. That case stands last because the fault stays armed once it is set.
  struct Case {
    const char* what;
    QString server;
    bool fail_write;
    QString box;
  } cases[] = {
      {"saved", cloud.base_url(), false, _("success") + " | " + _("log_settings_saved")},
      {"plain http to another computer", "http://cloud.example.com", false,
       _("error") + " | " + _("msg_plain_http_address_refused")},
      {"a failed write", cloud.base_url(), true,
       _("error") + " | " + _("msg_server_settings_not_saved")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boxes.boxes.clear();
    if (c.fail_write) test::make_setting_writes_fail("website_url");
    save_server_settings(&root, manager, c.server, "https://shop.dz");
    EXPECT_EQ(shown(), QStringList{c.box});
  }
}

TEST_F(CloudSettingsUiTest, TheConnectionTestTellsWhatTheAddressAnswered) {
  struct Case {
    const char* what;
    std::optional<int> status;  // none: 503 on every try
    QString title;
    QString text;  // the box's text starts with it
  } cases[] = {
      {"200", 200, _("success"), _("log_conn_success")},
      {"404", 404, _("error"), "Status: 404"},
      {"503 on every try", std::nullopt, _("error"), "Error: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boxes.boxes.clear();
    cloud.on("GET", "/health", {.status = c.status.value_or(503)});
    test_server_connection(&root, manager, "  " + cloud.base_url() + " ");
    // The answer arrives later, through the event loop. The size check after it proves that the
    // retries end in one box and not in one box for each try.
    ASSERT_TRUE(test::wait_until([&] { return !boxes.boxes.empty(); }));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, c.title);
    EXPECT_TRUE(boxes.boxes[0].text.startsWith(c.text)) << boxes.boxes[0].text.toStdString();
    if (!c.status) {
      // "Error: " alone would tell the user nothing, so some reason has to follow it.
      EXPECT_GT(boxes.boxes[0].text.size(), c.text.size());
    }
  }
}

TEST_F(CloudSettingsUiTest, ABlankAddressIsNotTested) {
  for (const QString address : {"", "   ", "\t\n"}) {
    test_server_connection(&root, manager, address);
  }
  // Lets a request or a box that came late show itself before the two checks for none.
  manager.wait_for_log();
  test::flush_events();
  EXPECT_TRUE(cloud.requests().empty());
  EXPECT_TRUE(boxes.boxes.empty());
}

// --- The QR window -------------------------------------------------------------------------

TEST_F(CloudSettingsUiTest, NoStoreLinkGivesTheWarningAndNoWindow) {
  // An id or a key may be empty or may have no value at all. Either way there is no link to
  // encode, so a warning is shown and no window is left under the root.
  struct Case {
    std::optional<QString> id, key;
  } cases[] = {{QString(""), QString("key-1")},
               {QString("12"), QString("")},
               {std::nullopt, QString("key-1")},
               {QString("12"), std::nullopt}};
  for (const Case& c : cases) {
    boxes.boxes.clear();
    manager.set_store_id(c.id);
    manager.set_api_key(c.key);
    EXPECT_EQ(show_qr_code_window(&root, manager), nullptr);
    EXPECT_EQ(shown(), QStringList{_("warning") + " | " + _("qr_no_store_warning")});
    EXPECT_TRUE(root.findChildren<ModalWindow*>().isEmpty());
  }
}

TEST_F(CloudSettingsUiTest, TheWindowShowsTheCodeAndSavesItFullSize) {
  ASSERT_TRUE(test::show_on_screen(&root, QSize(1366, 768)));
  ModalWindow* window = show_qr_code_window(&root, manager);
  ASSERT_NE(window, nullptr);
  test::flush_events();
  EXPECT_EQ(window->size(), QSize(420, 560));
  auto* code = window->findChild<QLabel*>("qr_image");
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(code->size(), QSize(320, 320));
  // On screen the code is scaled to 320 x 320. The file must hold the unscaled picture, which is
  // what the width checks below tell: wider than 320 and a whole multiple of 10.
  EXPECT_EQ(code->pixmap().size(), QSize(320, 320));

  QString proposed;
  const QString path = dir.file("saved.png");
  // Stands in for the file dialog: it notes the proposed file name, which carries the store's id,
  // and answers with a path in the temporary folder.
  set_save_path_asker([&](QWidget*, const QString&, const QString& name) {
    proposed = name;
    return path;
  });
  window->findChild<QPushButton*>("download_qr_btn")->click();
  EXPECT_EQ(proposed, "dorvane_store_qr_12.png");
  const QImage saved(path);
  ASSERT_FALSE(saved.isNull());
  EXPECT_GT(saved.width(), 320);
  EXPECT_EQ(saved.width() % 10, 0);
  EXPECT_EQ(shown(), QStringList{_("save") + " | " + _("qr_download_success")});
  window->close_modal();
}

TEST_F(CloudSettingsUiTest, ACancelledOrFailedSaveWritesNothingAndAFailureIsTold) {
  const QImage image(50, 50, QImage::Format_RGB888);
  // An empty path is what a cancelled dialog gives. It is neither a success nor a failure, so no
  // file and no box may follow.
  set_save_path_asker([](QWidget*, const QString&, const QString&) { return QString(); });
  download_qr(&root, image, "12");
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_TRUE(QDir(dir.path()).entryList({"*.png"}).isEmpty());

  // A name typed without an extension gets one: "code" is written as "code.png".
  set_save_path_asker([&](QWidget*, const QString&, const QString&) { return dir.file("code"); });
  download_qr(&root, image, "12");
  EXPECT_TRUE(QFile::exists(dir.file("code.png")));
  boxes.boxes.clear();

  // The parent folder does not exist, so the image cannot be written, and the user must be told.
  const QString unwritable = dir.file("no such folder/code.png");
  set_save_path_asker([&](QWidget*, const QString&, const QString&) { return unwritable; });
  download_qr(&root, image, "12");
  EXPECT_FALSE(QFile::exists(unwritable));
  EXPECT_EQ(shown(), QStringList{_("error") + " | " + _("msg_qr_save_failed")});
}

// In the program's own font, whose lines are taller: the explanation shows whole.
TEST_F(CloudSettingsUiTest, TheQrWindowFitsEveryScreenInArabicAndEnglish) {
  // French is added at each audited size, beside the cases that the other layout tests share.
  std::vector<test::AuditCase> cases = test::audit_cases();
  for (const QSize& size : test::kAuditSizes) cases.push_back({"fr", false, size});
  for (const test::AuditCase& c : cases) {
    const test::AuditCaseScope scope(c);
    {
      ASSERT_TRUE(test::show_on_screen(&root, c.size));
      ModalWindow* window = show_qr_code_window(&root, manager);
      ASSERT_NE(window, nullptr);
      test::flush_events();
      // The window is an overlay inside the main window: the audit covers both.
      test::expect_layout_clean(&root, c.name());
      window->close_modal();
      test::flush_events();
    }
  }
}

// --- The key's eye button and the icons ----------------------------------------------------

TEST_F(CloudSettingsUiTest, TheEyeButtonRevealsAndMasksTheKey) {
  // One plain colour for each icon lets the test tell from a single pixel which one the button
  // shows: red for the eye, blue for the lock.
  write_icon("eye_white", Qt::red);
  write_icon("lock_white", Qt::blue);
  QLineEdit entry(&root);
  entry.setEchoMode(QLineEdit::Password);
  entry.setText("key-1");
  QPushButton button("eye", &root);
  // Reads the middle pixel of the 18 x 18 icon, the size the files are written in, so no scaling
  // blends the colour.
  const auto icon_colour = [&] { return button.icon().pixmap(18, 18).toImage().pixelColor(9, 9); };
  toggle_api_key_visibility(manager, &entry, &button);
  EXPECT_EQ(entry.echoMode(), QLineEdit::Normal);
  EXPECT_EQ(icon_colour(), QColor(Qt::blue));
  // The text is a substitute for the icon and goes once the icon could be loaded.
  EXPECT_TRUE(button.text().isEmpty());
  toggle_api_key_visibility(manager, &entry, &button);
  EXPECT_EQ(entry.echoMode(), QLineEdit::Password);
  EXPECT_EQ(icon_colour(), QColor(Qt::red));
}

TEST_F(CloudSettingsUiTest, AnIconIsReadOnceAndAMissingOneIsNotLookedForAgain) {
  write_icon("eye_white", Qt::red);
  const QPixmap first = _get_cloud_icon(manager, "eye_white");
  ASSERT_FALSE(first.isNull());
  EXPECT_EQ(first.size(), QSize(18, 18));
  QFile::remove(dir.file("assets/nav_icons/eye_white.png"));
  // The file is gone, so an equal cache key means that the picture came from the manager's memory.
  EXPECT_EQ(_get_cloud_icon(manager, "eye_white").cacheKey(), first.cacheKey());

  // A failed lookup is remembered as well: the icon is written after the first request, and this
  // manager still reports none.
  EXPECT_TRUE(_get_cloud_icon(manager, "copy_white").isNull());
  write_icon("copy_white", Qt::green);
  EXPECT_TRUE(_get_cloud_icon(manager, "copy_white").isNull());
  // The cache lives with its manager: another one reads the disk afresh.
  CloudSyncManager other(&root);
  EXPECT_FALSE(_get_cloud_icon(other, "copy_white").isNull());
  EXPECT_TRUE(_get_cloud_icon(other, "eye_white").isNull());
}

}  // namespace
}  // namespace pos::cloud_ui
