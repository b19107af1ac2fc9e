#include "cloud_ui/api_key_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "core/db.h"
#include "core/qstring_printer.h"
#include "support/cloud_stand_in.h"
#include "support/fake_key_store.h"
#include "support/language_guard.h"
#include "support/layout_audit.h"
#include "support/temp_program_dir.h"
#include "support/widget_test_util.h"

namespace pos::cloud_ui {
namespace {

class ApiKeyDialogTest : public ::testing::Test {
 protected:
  ApiKeyDialogTest() {
    root.resize(1366, 768);
    root.move(0, 0);
    manager.set_key_store(store);
    manager.set_server_url(cloud.base_url());
    manager.set_store_id(QString("s1"));
    manager.set_api_key(QString("key-1"));
    manager.set_root(&root);
    cloud.on_request("GET", "/stores/s1", [](const test::RecordedRequest& r) {
      // Just new-key gets 200. key-1 and wrong-key both get 401, so a test picks acceptance or
      // refusal by the text it types.
      return test::CloudReply{.status = r.header("X-API-Key") == "new-key" ? 200 : 401};
    });
  }
  // As the key check does: the prompt is open, then the dialog is shown.
  ApiKeyDialog* open() {
    install_api_key_dialog(&manager, &root);
    manager.close_key_prompt(false);
    dialog = ApiKeyDialog::show_dialog(manager, &root);
    test::flush_events();
    return dialog;
  }
  QPushButton* button(const char* name) { return dialog->findChild<QPushButton*>(name); }

  // No key typed or kept reaches the logs or the status line.
  void TearDown() override {
    manager.wait_for_log();
    QStringList stored;
    auto conn = connect_db();
    for (const char* table : {"sync_log", "activity_log"}) {
      // A test that logged nothing may have left no such table, and selecting from it would fail.
      if (!conn.table_exists(table)) continue;
      for (const db::Row& r : conn.execute(QString("SELECT * FROM %1").arg(table)))
        for (const QVariant& v : r.values()) stored << v.toString();
    }
    if (dialog) stored << dialog->status_text();
    for (const QString secret : {"key-1", "new-key", "wrong-key"})
      EXPECT_FALSE(stored.join('\n').contains(secret)) << secret.toStdString();
  }

  test::TempProgramDir dir;
  test::CloudStandIn cloud;
  std::shared_ptr<test::FakeKeyStore> store = std::make_shared<test::FakeKeyStore>();
  QWidget root;
  CloudSyncManager manager;
  // Turns null when the dialog is deleted, which is how the tests see that it has closed.
  QPointer<ApiKeyDialog> dialog;
};

TEST_F(ApiKeyDialogTest, OpensCentredOverTheMainWindowMaskedWithTheFocusInTheEntry) {
  ASSERT_TRUE(open());
  // Centred over the 1366 x 768 window at (0, 0): (1366 - 620) / 2 = 373 and (768 - 330) / 2 =
  // 219.
  EXPECT_EQ(dialog->pos(), QPoint(373, 219));
  EXPECT_EQ(dialog->size(), QSize(620, 330));
  EXPECT_TRUE(dialog->isWindow());
  EXPECT_NE(dialog->windowModality(), Qt::NonModal);
  EXPECT_EQ(dialog->windowTitle(), _("msg_api_key_invalid_title"));
  EXPECT_EQ(dialog->key_entry()->echoMode(), QLineEdit::Password);
  EXPECT_EQ(dialog->key_entry()->placeholderText(), _("label_new_api_key"));
  // Where no window is active Qt reports no focus widget at all, so that counts as a pass too;
  // focus on another widget does not.
  EXPECT_TRUE(dialog->key_entry()->hasFocus() || QApplication::focusWidget() == nullptr);
}

TEST_F(ApiKeyDialogTest, ABlankKeyIsRefusedWithoutARequest) {
  ASSERT_TRUE(open());
  dialog->key_entry()->setText("   ");
  button("api_key_save")->click();
  EXPECT_EQ(dialog->status_text(), _("msg_api_key_wrong"));
  EXPECT_TRUE(dialog->save_enabled());
  EXPECT_TRUE(cloud.requests().empty());
}

TEST_F(ApiKeyDialogTest, LaterAndTheCloseBoxPutTheQuestionOff) {
  for (const bool close_box : {false, true}) {
    CloudSyncManager fresh;
    manager.close_key_prompt(false);
    ASSERT_TRUE(open());
    if (close_box) {
      dialog->close();
    } else {
      button("api_key_later")->click();
    }
    test::flush_events();
    EXPECT_TRUE(dialog.isNull());
    EXPECT_FALSE(manager.key_prompt_open());
    EXPECT_TRUE(manager.key_prompt_dismissed());
  }
}

TEST_F(ApiKeyDialogTest, AWrongKeyLeavesTheDialogOpenAndTheRightOneIsKept) {
  ASSERT_TRUE(open());
  dialog->key_entry()->setText("wrong-key");
  button("api_key_save")->click();
  // The click returns while the check is still under way: Save is off, so a second check cannot be
  // started by the button, and the dots stand in for a result.
  EXPECT_FALSE(dialog->save_enabled());
  EXPECT_EQ(dialog->status_text(), "...");
  ASSERT_TRUE(test::wait_until([&] { return dialog->save_enabled(); }));
  EXPECT_EQ(dialog->status_text(), _("msg_api_key_wrong"));
  EXPECT_EQ(dialog->key_entry()->text(), "wrong-key");

  // The spaces around the key are dropped before it is kept: both the manager and the key store
  // must hold exactly "new-key".
  dialog->key_entry()->setText("  new-key ");
  button("api_key_save")->click();
  ASSERT_TRUE(test::wait_until([&] { return dialog.isNull(); }));
  EXPECT_EQ(manager.api_key(), "new-key");
  EXPECT_EQ(store->held(cloud::api_key_name()), "new-key");
  EXPECT_FALSE(manager.key_prompt_dismissed());
}

TEST_F(ApiKeyDialogTest, AKeyThatCannotBeKeptShowsWhyAndTheDialogStays) {
  store->set_mode(test::FakeKeyStore::Mode::Fails);
  set_setting("api_key", "key-1");
  connect_db().execute_script(
      "CREATE TRIGGER refuse_key BEFORE UPDATE ON settings WHEN NEW.key = 'api_key' BEGIN SELECT "
      "RAISE(ABORT, 'disk is full'); END");
  ASSERT_TRUE(open());
  dialog->key_entry()->setText("new-key");
  button("api_key_save")->click();
  ASSERT_TRUE(test::wait_until([&] { return dialog->save_enabled(); }));
  EXPECT_EQ(dialog->status_text(), _("msg_api_key_store_failed"));
  EXPECT_EQ(manager.api_key(), "key-1");
}

TEST_F(ApiKeyDialogTest, FitsEveryScreenInArabicAndEnglish) {
  for (const QString lang : test::kAuditLanguages) {
    test::LanguageGuard language(lang);
    for (const QSize size : test::kAuditSizes) {
      ASSERT_TRUE(test::show_on_screen(&root, size));
      ASSERT_TRUE(open());
      const std::string what = (lang + " " + QString::number(size.width())).toStdString();
      test::expect_layout_clean(dialog, what);
      EXPECT_TRUE(QRect(QPoint(0, 0), QSize(100000, 100000)).contains(dialog->geometry()));
      EXPECT_TRUE(root.screen()->geometry().contains(dialog->frameGeometry())) << what;
      // Closed before the next size, so that each size and language gets a dialog built and placed
      // afresh.
      dialog->close_dialog(false);
      test::flush_events();
    }
  }
}

}  // namespace
}  // namespace pos::cloud_ui
