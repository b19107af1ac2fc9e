#include "cloud_ui/store_profile_window.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "cloud/cloud_sync_manager.h"
#include "core/db.h"
#include "core/qstring_printer.h"
#include "core/translator.h"
#include "support/cloud_stand_in.h"
#include "support/fake_key_store.h"
#include "support/language_guard.h"
#include "support/layout_audit.h"
#include "support/long_texts_shop.h"
#include "support/shown_boxes.h"
#include "support/temp_program_dir.h"
#include "support/widget_test_util.h"
#include "ui/option_menu.h"

namespace pos::cloud_ui {
namespace {

const QString kSitePath = "/site/wp-json/dorvane-vbk/v1/update-store";

// An owner window that, like the settings page, refreshes its cloud page on request.
class RefreshingOwner : public QWidget {
  Q_OBJECT

 public:
  int refreshed = 0;

 public slots:
  // A slot, so the meta-object system knows it by name; the test never calls it directly and reads
  // only the counter.
  void refresh_cloud_ui() { ++refreshed; }
};

class StoreProfileWindowTest : public ::testing::Test {
 protected:
  StoreProfileWindowTest() {
    root.resize(1366, 768);
    root.show();
    manager.set_key_store(store);
    manager.set_server_url(cloud.base_url());
    manager.set_website_url(cloud.base_url() + "/site");
    // An empty pause function makes waits that go through it cost no test time.
    manager.set_pause_function([](std::chrono::milliseconds) {});
  }
  ~StoreProfileWindowTest() override {
    // Submissions still running end before the program folder goes.
    test::wait_until([&] { return !window || !window->submitting(); }, 10000);
    // Runs in the destructor's body, while all members still exist, so late log work and queued
    // events find them alive.
    manager.wait_for_log();
    test::flush_events();
  }

  // Call before open(): the id and key are then in place when the window fills its fields, and the
  // id makes it open as an update.
  void registered() {
    manager.set_store_id(QString("s1"));
    manager.set_api_key(QString("key-1"));
  }
  StoreProfileWindow* open() {
    // The cast gives null if the result is not this window type, so tests assert on open() before
    // touching any field.
    window = qobject_cast<StoreProfileWindow*>(show_registration_window(manager, &root));
    test::flush_events();
    return window;
  }
  template <class T>
  T* child(const char* name) {
    // Needs a live window. A name that is not found is recorded as a failure with that name, and
    // null is returned.
    T* found = window->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  QLineEdit* entry(const char* name) { return child<QLineEdit>(name); }
  QString menu_text(const char* name) { return child<RTLOptionMenu>(name)->currentText(); }
  QStringList shown() {
    QStringList out;
    // Joins each box as "title | text" in the order shown, so one list comparison covers wording,
    // count and order.
    for (const test::ShownBox& box : boxes.boxes) out << box.title + " | " + box.text;
    return out;
  }
  void submit_and_wait() {
    child<QPushButton>("submit_btn")->click();
    // A successful submission may delete the window while this waits, so the pointer is tested
    // before submitting() is asked. A failed ASSERT here leaves only this helper, not the calling
    // test.
    ASSERT_TRUE(test::wait_until([&] { return !window || !window->submitting(); }));
    test::flush_events();
  }

  test::TempProgramDir dir;
  test::CloudStandIn cloud;
  test::ShownBoxes boxes;
  QWidget root;
  // Shared, so that a second manager can be given the same store and read what the first one
  // saved.
  std::shared_ptr<test::FakeKeyStore> store = std::make_shared<test::FakeKeyStore>();
  CloudSyncManager manager{&root};
  // Turns null by itself when the window is deleted, which is how tests notice that it has gone.
  QPointer<StoreProfileWindow> window;
};

// --- Opening ----------------------------------------------------------------------------------

TEST_F(StoreProfileWindowTest, ARegistrationOnAFreshDatabaseShowsTheShopsIdentity) {
  ASSERT_NE(open(), nullptr);
  EXPECT_FALSE(window->is_update());
  EXPECT_EQ(window->lbl_title()->text(), _("register_new_store"));
  EXPECT_EQ(entry("name_ar_entry")->text(), "متجر الأمل");
  EXPECT_EQ(entry("phone_entry")->text(), "0555-555-555");
  for (const char* empty : {"name_fr_entry", "name_en_entry", "email_entry", "location_entry",
                            "logo_path_entry", "id_entry", "api_key_entry"})
    EXPECT_EQ(entry(empty)->text(), "") << empty;
  EXPECT_EQ(menu_text("country_menu"), _("algeria"));
  EXPECT_EQ(menu_text("state_menu"), _("algiers"));
  EXPECT_EQ(menu_text("municipality_menu"), _("algiers_center"));
  EXPECT_EQ(child<RTLOptionMenu>("municipality_menu")->count(), 7);
  EXPECT_EQ(menu_text("type_menu"), "مواد غذائية");
  // Nothing is asked of the service without a store id.
  manager.wait_for_log();
  test::flush_events();
  EXPECT_TRUE(cloud.requests().empty());
}

TEST_F(StoreProfileWindowTest, LabelsSitOnTheLanguagesStartSide) {
  for (const QString lang : test::kAuditLanguages) {
    SCOPED_TRACE(lang.toStdString());
    test::LanguageGuard language(lang);
    ASSERT_NE(open(), nullptr);
    for (const char* name : {"name_ar_entry", "phone_entry", "id_entry", "api_key_entry"}) {
      QLineEdit* field = entry(name);
      const QLabel* label = field->parentWidget()->findChild<QLabel*>();
      ASSERT_NE(label, nullptr) << name;
      // Both positions are mapped to window coordinates so that they can be compared whatever
      // widgets lie between.
      const int label_x = label->mapTo(window, QPoint(0, 0)).x();
      const int field_x = field->mapTo(window, QPoint(0, 0)).x();
      // Arabic starts at the right, so there the label has the larger x; in the other languages it
      // has the smaller.
      if (lang == "ar") {
        EXPECT_GT(label_x, field_x) << name;
      } else {
        EXPECT_LT(label_x, field_x) << name;
      }
    }
    window->close_modal();
    test::flush_events();
  }
}

// Every label of the form reads in the language's direction, its colon at its end, even over a
// window that set the other direction for itself.
TEST_F(StoreProfileWindowTest, LabelsReadInTheLanguagesDirectionOverAnyWindow) {
  for (const QString lang : test::kAuditLanguages) {
    SCOPED_TRACE(lang.toStdString());
    test::LanguageGuard language(lang);
    const Qt::LayoutDirection reading = lang == "ar" ? Qt::RightToLeft : Qt::LeftToRight;
    // The root gets the opposite direction on purpose: a label that merely inherited its direction
    // would fail the check below.
    root.setLayoutDirection(reading == Qt::RightToLeft ? Qt::LeftToRight : Qt::RightToLeft);
    ASSERT_NE(open(), nullptr);
    int labels = 0;
    for (const QLabel* label : child<QWidget>("store_profile_body")->findChildren<QLabel*>()) {
      if (!label->isVisible() || label->text().isEmpty()) continue;
      EXPECT_EQ(label->layoutDirection(), reading) << label->text().toStdString();
      ++labels;
    }
    // A lower bound, so the loop cannot pass by finding hardly any visible labels.
    EXPECT_GE(labels, 13);
    window->close_modal();
    test::flush_events();
  }
  root.unsetLayoutDirection();
}

TEST_F(StoreProfileWindowTest, TheKeyIsMaskedUntilTheEyeShowsIt) {
  registered();
  // A 401 leaves the prefilled fields as they are, so the key below is the manager's own.
  cloud.on("GET", "/stores/s1", {401});
  ASSERT_NE(open(), nullptr);
  QLineEdit* key = entry("api_key_entry");
  EXPECT_EQ(key->text(), "key-1");
  EXPECT_EQ(key->echoMode(), QLineEdit::Password);
  child<QPushButton>("toggle_api_btn")->click();
  EXPECT_EQ(key->echoMode(), QLineEdit::Normal);
  child<QPushButton>("toggle_api_btn")->click();
  EXPECT_EQ(key->echoMode(), QLineEdit::Password);
}

TEST_F(StoreProfileWindowTest, TheCopyButtonsCopyWhatTheEntriesHold) {
  registered();
  cloud.on("GET", "/stores/s1", {401});
  ASSERT_NE(open(), nullptr);
  // Differs from the manager's id "s1", which proves that the button copies the entry's present
  // text.
  entry("id_entry")->setText("s1-edited");
  child<QPushButton>("copy_id_btn")->click();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "s1-edited");
  // Masked, the real key is copied.
  child<QPushButton>("copy_api_key_btn")->click();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "key-1");
  EXPECT_EQ(shown(), QStringList({_("copy") + " | " + _("store_id_copied"),
                                  _("copy") + " | " + _("api_key_copied")}));
}

// Its fields prefilled with the long-texts shop's identity.
TEST_F(StoreProfileWindowTest, TheWindowFitsEveryScreenInEachLanguage) {
  // Seeded before any window opens, because the fields are filled on opening.
  test::seed_long_texts_shop();
  for (const QString lang : {"ar", "en", "fr"}) {
    test::LanguageGuard language(lang);
    for (const QSize size : test::kAuditSizes) {
      ASSERT_TRUE(test::show_on_screen(&root, size));
      ASSERT_NE(open(), nullptr);
      const std::string what = (lang + " " + QString::number(size.width())).toStdString();
      test::expect_layout_clean(&root, what);
      EXPECT_TRUE(test::fully_in_view(child<QPushButton>("submit_btn"))) << what;
      window->close_modal();
      test::flush_events();
    }
  }
}

// --- The profile the cloud service holds ------------------------------------------------------

TEST_F(StoreProfileWindowTest, TheServicesValuesReplaceTheFieldsWhenTheyArrive) {
  registered();
  // The 300 ms delay leaves time to type into the fields before the answer lands.
  cloud.on("GET", "/stores/s1",
           {200,
            R"({"store": {"name_en": "Hope", "phone": "0799", "email": "",
                "address": "الجزائر - وهران - أرزيو", "business_type": "مطعم"}})",
            "application/json", std::chrono::milliseconds(300)});
  ASSERT_NE(open(), nullptr);
  EXPECT_EQ(window->lbl_title()->text(), _("update_store_data"));
  // Typed before the answer: replaced all the same.
  entry("phone_entry")->setText("0111");
  entry("email_entry")->setText("typed@shop.dz");
  // The phone changing from 0111 to 0799 signals that the answer was applied; the checks below
  // rely on it.
  ASSERT_TRUE(test::wait_until([&] { return entry("phone_entry")->text() == "0799"; }));
  EXPECT_EQ(entry("name_en_entry")->text(), "Hope");
  // The service sent an empty email, and an empty value does not overwrite what was typed.
  EXPECT_EQ(entry("email_entry")->text(), "typed@shop.dz");
  // The address is split at " - ": its second part selects the state and its third the
  // municipality.
  EXPECT_EQ(menu_text("state_menu"), "وهران");
  EXPECT_EQ(menu_text("municipality_menu"), "أرزيو");
  EXPECT_EQ(menu_text("type_menu"), "مطعم");
  EXPECT_EQ(entry("id_entry")->text(), "s1");
}

TEST_F(StoreProfileWindowTest, ARefusedKeyOrAClosedWindowChangesNothing) {
  registered();
  // The body holds a usable name, so the empty field below shows that the status decides, not the
  // body.
  cloud.on("GET", "/stores/s1", {401, R"({"store": {"name_en": "Hope"}})"});
  ASSERT_NE(open(), nullptr);
  ASSERT_TRUE(cloud.wait_for_requests(1));
  manager.wait_for_log();
  test::flush_events();
  EXPECT_EQ(entry("name_en_entry")->text(), "");
  EXPECT_TRUE(boxes.boxes.empty());
  window->close_modal();
  test::flush_events();

  // Forgets the first opening's request, so that the wait below counts only the second one's.
  cloud.clear_requests();
  cloud.on("GET", "/stores/s1",
           {200, R"({"store": {"name_en": "Hope"}})", "application/json",
            std::chrono::milliseconds(200)});
  ASSERT_NE(open(), nullptr);
  window->close_modal();
  ASSERT_TRUE(cloud.wait_for_requests(1));
  test::flush_events();
  // The answer comes after the window went and is dropped: an answer to the same request made
  // now comes after it.
  EXPECT_TRUE(fetch_store_record(manager.request_context()).has_value());
  test::flush_events();
  EXPECT_TRUE(window.isNull());
  EXPECT_TRUE(boxes.boxes.empty());
}

// --- Submitting -------------------------------------------------------------------------------

TEST_F(StoreProfileWindowTest, MissingFieldsAreToldAndNothingIsSent) {
  ASSERT_NE(open(), nullptr);
  child<QPushButton>("submit_btn")->click();
  // Only the empty required fields are listed. The Arabic name is prefilled, and the email,
  // location and logo may stay empty.
  EXPECT_EQ(shown(), QStringList{_("error") + " | " + _("required_fields_error") + "\n- " +
                                 _("store_name_en") + "\n- " + _("store_id_label") + "\n- " +
                                 _("api_key_label")});
  EXPECT_TRUE(child<QPushButton>("submit_btn")->isEnabled());
  EXPECT_FALSE(window->submitting());
  EXPECT_TRUE(cloud.requests().empty());
}

TEST_F(StoreProfileWindowTest, TheOutcomeDecidesTheBoxAndWhetherTheWindowCloses) {
  struct Case {
    const char* what;
    // The first status answers the website's POST, the second the cloud service's PUT. One success
    // is enough to close: 200 with 500 still gives a success box, 404 with 201 a warning, and only
    // 404 with 401 keeps the window open.
    int site, cloud_status;
    QString box;
    bool closes;
  } cases[] = {
      {"both", 200, 200, _("success") + " | " + _("msg_update_full_success"), true},
      {"site only", 200, 500, _("success") + " | " + _("msg_update_website_only_success"), true},
      {"cloud only", 404, 201, _("warning") + " | " + _("msg_update_server_only_warning"), true},
      {"neither", 404, 401,
       _("error") + " | " + _("msg_update_failed_all", {_("error_auth_failed")}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boxes.boxes.clear();
    cloud.on("POST", kSitePath, {c.site});
    cloud.on("PUT", "/stores/s1", {c.cloud_status});
    // An earlier successful case leaves "s1" behind; clearing it makes every case open as a new
    // registration.
    manager.set_store_id(std::nullopt);
    ASSERT_NE(open(), nullptr);
    entry("name_en_entry")->setText("Hope");
    entry("id_entry")->setText("s1");
    entry("api_key_entry")->setText("key-1");
    submit_and_wait();
    EXPECT_EQ(shown(), QStringList{c.box});
    // A window that is already deleted and one still closing both count as closed.
    EXPECT_EQ(window.isNull() || window->is_closing(), c.closes);
    if (!c.closes) {
      EXPECT_TRUE(child<QPushButton>("submit_btn")->isEnabled());
      window->close_modal();
    }
    test::flush_events();
  }
}

TEST_F(StoreProfileWindowTest, ReturnSubmitsButNeverASecondTimeWhileOneRuns) {
  registered();
  cloud.on("GET", "/stores/s1", {401});
  // The delay keeps the first submission running while the second Return and the direct call are
  // tried.
  cloud.on("PUT", "/stores/s1", {200, "{}", "application/json", std::chrono::milliseconds(300)});
  ASSERT_NE(open(), nullptr);
  entry("name_en_entry")->setText("Hope");
  entry("name_en_entry")->setFocus();
  QTest::keyClick(entry("name_en_entry"), Qt::Key_Return);
  EXPECT_TRUE(window->submitting());
  EXPECT_FALSE(child<QPushButton>("submit_btn")->isEnabled());
  QTest::keyClick(entry("name_en_entry"), Qt::Key_Return);
  // Bypasses the disabled button, so the method itself has to refuse a second run.
  window->submit_registration();
  ASSERT_TRUE(test::wait_until([&] { return !window || !window->submitting(); }));
  test::flush_events();
  EXPECT_EQ(cloud.count("PUT", "/stores/s1"), 1);
  EXPECT_EQ(cloud.count("POST", kSitePath), 1);
}

TEST_F(StoreProfileWindowTest, AnEmptyDatabaseBecomesARegisteredStore) {
  ASSERT_NE(open(), nullptr);
  entry("name_en_entry")->setText("Hope");
  // The surrounding spaces are trimmed: the PUT goes to /stores/s7 and the saved id is "s7".
  entry("id_entry")->setText(" s7 ");
  entry("api_key_entry")->setText("key-7");
  child<RTLOptionMenu>("type_menu")->setCurrentText(_("cafe"));
  submit_and_wait();
  EXPECT_EQ(shown(), QStringList{_("success") + " | " + _("msg_update_full_success")});
  EXPECT_TRUE(window.isNull() || window->is_closing());
  EXPECT_EQ(cloud.count("PUT", "/stores/s7"), 1);

  // The next request carries the new id and key.
  cloud.clear_requests();
  cloud.on("GET", "/stores/s7/settings/restricted-products", {200, R"({"enabled": true})"});
  EXPECT_EQ(manager.get_restricted_products_enabled(), true);
  const auto asked = cloud.requests_to("GET", "/stores/s7/settings/restricted-products");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].header("X-Store-ID"), "s7");
  EXPECT_EQ(asked[0].header("X-API-Key"), "key-7");

  // And so does a manager made at the next start.
  CloudSyncManager next;
  // No id or key is set on this manager, so the values below can come only from what the
  // submission saved.
  next.set_key_store(store);
  next.load_settings();
  EXPECT_EQ(next.store_id(), "s7");
  EXPECT_EQ(next.api_key(), "key-7");
  // The menu was set by its translated text, yet the setting holds the language-independent key.
  EXPECT_EQ(get_setting("cloud_business_type"), "cafe");
  EXPECT_EQ(get_setting("cloud_store_name_en"), "Hope");
}

TEST_F(StoreProfileWindowTest, AnOwnerThatRefreshesItsCloudPageIsAskedToAfterTheBox) {
  RefreshingOwner page;
  page.resize(1366, 768);
  page.show();
  CloudSyncManager own{&page};
  own.set_key_store(store);
  own.set_server_url(cloud.base_url());
  own.set_website_url(cloud.base_url() + "/site");
  // No parent is passed, so the window falls back to the manager's own owner, as the dialog_win()
  // check confirms.
  window = qobject_cast<StoreProfileWindow*>(show_registration_window(own));
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->dialog_win(), &page);
  entry("name_en_entry")->setText("Hope");
  entry("id_entry")->setText("s1");
  entry("api_key_entry")->setText("key-1");
  submit_and_wait();
  EXPECT_EQ(shown(), QStringList{_("success") + " | " + _("msg_update_full_success")});
  EXPECT_EQ(page.refreshed, 1);
  // The fixture's destructor waits only for its own manager; this local one has to finish before
  // it and the page go out of scope.
  own.wait_for_log();
}

}  // namespace
}  // namespace pos::cloud_ui

#include "store_profile_window_test.moc"
