// The cloud sync page and the special-products page against the loopback stand-in through the
// real cloud manager: registration looks, Sync Now, the store's open/closed switch, the log box,
// the restricted-products switch and the e-mail whitelist.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "cloud/cloud_sync_manager.h"
#include "cloud_ui/auto_sync_panel.h"
#include "cloud_ui/store_profile_window.h"
#include "core/db.h"
#include "core/translator.h"
#include "platform/logic/shell_open.h"
#include "settings/addons_page.h"
#include "settings/cloud_sync_page.h"
#include "settings/settings_tab.h"
#include "settings/special_products_page.h"
#include "settings_window_fixture.h"
#include "support/cloud_stand_in.h"
#include "support/fake_key_store.h"
#include "support/shown_boxes.h"
#include "support/temp_program_dir.h"
#include "support/widget_test_util.h"
#include "ui/modal_window.h"

namespace pos::settings_ui {
namespace {

using test::CloudReply;
using test::flush_events;
using test::wait_until;

// Returns the messages of sync_logs, oldest first, or an empty list while that table does not
// exist. This is not the sync_log table, with no s at the end, from which the log box is filled.
// The cut removes a fixed eleven characters, the length of a stamp such as [09:30:05] with the
// space after it.
QStringList stored_log() {
  QStringList out;
  auto conn = connect_db();
  if (!conn.table_exists("sync_logs")) return out;
  for (const db::Row& row : conn.execute("SELECT message FROM sync_logs ORDER BY id")) {
    // Without the time stamp.
    out << row.text(0).mid(11);
  }
  return out;
}

class CloudPagesTest : public test::SettingsWindowTest {
 protected:
  // The base comes first, since it prepares what the settings are written to. The empty list means
  // that no plugin is switched off locally.
  void SetUp() override {
    SettingsWindowTest::SetUp();
    set_setting("locally_disabled_plugins", "[]");
    link_store();
  }
  // These values come back in the expectations: the id 12 in the request paths and the X-Store-ID
  // header, the key in X-API-Key.
  void link_store() {
    manager.set_store_id(QString("12"));
    manager.set_api_key(QString("key-1"));
  }
  // Both values are removed and not set to empty texts, which is the state of a store that was
  // never registered.
  void unlink_store() {
    manager.set_store_id(std::nullopt);
    manager.set_api_key(std::nullopt);
  }

  // The page name comes first here but second in open_addons(). English is the default because
  // most expected texts below are English.
  void open(const QString& page, const QString& lang = "en") { open_addons(lang, page); }
  template <typename T>
  T* find(const char* name) const {
    // Gives null when no widget has both this name and this type, which some tests use to prove
    // that a widget is absent.
    return window->findChild<T*>(QString::fromLatin1(name));
  }
  // Looks the label up without a null check, so it is meant for labels that the open page surely
  // has.
  QString text_of(const char* name) const { return find<QLabel>(name)->text(); }
  // The order matters: first the pending log lines are finished, then the events they posted are
  // delivered. The other way round, a line finished during the wait would not have reached the log
  // box yet.
  void settle() {
    manager.wait_for_log();
    flush_events();
  }

  // Registers store 12 in the open store profile window and waits for the answer; false when no
  // such window is open or the answer does not come.
  bool submit_open_profile() {
    // The profile window is searched for below the settings window, so the click that opens it and
    // a flush of the events have to come first.
    auto* profile = window->findChild<cloud_ui::StoreProfileWindow*>();
    if (!profile) return false;
    const auto field = [&](const char* name) {
      return profile->findChild<QLineEdit*>(QString::fromLatin1(name));
    };
    field("name_en_entry")->setText("Hope");
    field("id_entry")->setText("12");
    field("api_key_entry")->setText("key-1");
    // The profile window may be destroyed when its registration succeeds. The QPointer then turns
    // null, where a plain pointer would dangle in the wait below.
    const QPointer<cloud_ui::StoreProfileWindow> guard(profile);
    profile->findChild<QPushButton*>("submit_btn")->click();
    // True means only that the submission is over, because the window has gone or is no longer
    // submitting. It does not tell success from refusal, so callers check the result themselves.
    return wait_until([&] { return !guard || !guard->submitting(); });
  }

  test::ShownBoxes boxes;
};

// --- The cloud sync page -------------------------------------------------------------------

TEST_F(CloudPagesTest, TheRegistrationShowsOnTheButtonsAndTheLabel) {
  // Each row pairs the stored state with the whole look it must give. The colours are read from
  // the widgets' own properties, so nothing has to be painted to compare them.
  struct Case {
    bool registered;
    const char* register_text;
    const char* register_fill;
    const char* label;
    const char* label_color;
  } cases[] = {
      {false, "Register New Store", "#720eec", "⚠️ Store not registered yet", "#e67e22"},
      {true, "Update Cloud Store Data", "#2ecc71", "✅ Store Registered", "#27ae60"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.register_text);
    // The state is set before the page is opened, so the page is built with it and needs no
    // refresh.
    c.registered ? link_store() : unlink_store();
    open("cloud");
    auto* reg = find<QPushButton>("register_btn");
    EXPECT_EQ(reg->text(), QString::fromUtf8(c.register_text));
    EXPECT_EQ(reg->property("pos_fill").toString(), c.register_fill);
    EXPECT_EQ(text_of("status_label"), QString::fromUtf8(c.label));
    EXPECT_EQ(find<QLabel>("status_label")->property("pos_color").toString(), c.label_color);
    // Syncing and the QR code both need a registered store, so these buttons follow the same flag
    // as the label.
    EXPECT_EQ(find<QPushButton>("sync_btn")->isEnabled(), c.registered);
    EXPECT_EQ(find<QPushButton>("qr_code_btn")->isEnabled(), c.registered);
  }
}

TEST_F(CloudPagesTest, ARegistrationStoredLaterShowsAfterTheRefresh) {
  unlink_store();
  set_setting("server_url", cloud.base_url());
  open("cloud");
  // Makes sure the page starts out unregistered; otherwise the checks after the refresh would
  // prove nothing.
  ASSERT_FALSE(find<QPushButton>("sync_btn")->isEnabled());
  // The id goes into the settings and not through the manager, so the refresh has to pick up the
  // stored value. No key is set after unlink_store(), which shows that the id alone counts as
  // registered.
  set_setting("store_id", "12");
  // As the store profile window calls it after a registration.
  ASSERT_TRUE(QMetaObject::invokeMethod(tab, "refresh_cloud_ui"));
  EXPECT_EQ(find<QPushButton>("register_btn")->text(), "Update Cloud Store Data");
  EXPECT_EQ(text_of("status_label"), QString::fromUtf8("✅ Store Registered"));
  EXPECT_TRUE(find<QPushButton>("sync_btn")->isEnabled());
  EXPECT_TRUE(find<QPushButton>("qr_code_btn")->isEnabled());
}

// English reads the cloud and special-products pages from the left, Arabic from the right: the
// title before the visit button, each address's label before its field, the switches before
// their texts, the headings and the status on the start side.
TEST_F(CloudPagesTest, ThePagesReadFromTheLanguagesStartSide) {
  for (const auto& language : {std::pair{"en", true}, std::pair{"ar", false}}) {
    const char* lang = language.first;
    const bool from_left = language.second;
    SCOPED_TRACE(lang);
    // Positions are mapped to the window because the compared widgets can sit in different
    // parents. The window is looked up at each call, so the lambda also serves the second page
    // opened below.
    const auto x = [&](const QWidget* w) { return w->mapTo(window.get(), QPoint()).x(); };
    const auto in_reading_order = [&](const QWidget* first, const QWidget* second) {
      // Compares left edges. If the title is at 20 and the button at 900, the order is right for
      // English and wrong for Arabic.
      return from_left ? x(first) < x(second) : x(first) > x(second);
    };
    // Only the left and right bits are compared. An alignment of left plus vertically centred is
    // reduced to left, so the vertical part cannot upset the check.
    const auto starts = [&](const QLabel* label) {
      return (label->alignment() & (Qt::AlignLeft | Qt::AlignRight)) ==
             (from_left ? Qt::AlignLeft : Qt::AlignRight);
    };
    open("cloud", lang);
    EXPECT_TRUE(
        in_reading_order(find<QWidget>("cloud_sync_title"), find<QPushButton>("visit_store_btn")));
    auto* server = find<QLineEdit>("server_entry");
    // Takes the first label under the field's parent, which works as long as each address has a
    // parent widget of its own with its label in it.
    EXPECT_TRUE(in_reading_order(server->parentWidget()->findChild<QLabel*>(), server));
    auto* status = find<QCheckBox>("status_switch");
    EXPECT_TRUE(in_reading_order(status, find<QLabel>("status_switch_text")));
    EXPECT_TRUE(starts(find<QLabel>("status_label")));
    auto* interval = find<QWidget>("sync_interval_menu");
    EXPECT_TRUE(in_reading_order(interval->parentWidget()->findChild<QLabel*>(), interval));
    // The special page fetches the whitelist when it opens, so the answer has to be ready before
    // that.
    cloud.on("GET", "/stores/12/whitelist-emails", {200, R"({"emails": []})"});
    open("special", lang);
    EXPECT_TRUE(starts(find<QLabel>("special_products_title")));
    EXPECT_TRUE(
        in_reading_order(find<QCheckBox>("special_switch"),
                         find<QCheckBox>("special_switch")->parentWidget()->findChild<QLabel*>()));
    // Lets pending log lines and events finish before the next language opens its pages.
    settle();
  }
}

// A registration made through the page's own button shows at once: the status, Sync Now and the
// QR button follow it without another press of the sub-tab.
TEST_F(CloudPagesTest, TheCloudPageFollowsARegistrationAtOnce) {
  unlink_store();
  manager.set_website_url(cloud.base_url() + "/site");
  open("cloud");
  // The starting point: without a store the button is off, so its later change must come from the
  // registration.
  ASSERT_FALSE(find<QPushButton>("sync_btn")->isEnabled());
  find<QPushButton>("register_btn")->click();
  flush_events();
  // From here on the test neither reopens the page nor calls the refresh; the checks below pass
  // only if the page follows by itself.
  ASSERT_TRUE(submit_open_profile());
  flush_events();
  EXPECT_EQ(text_of("status_label"), QString::fromUtf8("✅ Store Registered"));
  EXPECT_EQ(find<QPushButton>("register_btn")->text(), "Update Cloud Store Data");
  EXPECT_TRUE(find<QPushButton>("sync_btn")->isEnabled());
  EXPECT_TRUE(find<QPushButton>("qr_code_btn")->isEnabled());
  settle();
}

// Registering uses the addresses the page shows: typed ones not yet saved are saved first, with
// the save button's box, and the store goes to the typed server, not to the saved one.
TEST_F(CloudPagesTest, RegisteringGoesToTheAddressTypedOnThePage) {
  unlink_store();
  // A second server besides the fixture's, so that the request counts can tell which address the
  // registration went to.
  test::CloudStandIn typed;
  typed.on("PUT", "/stores/12", {200, "{}"});
  open("cloud");
  // The spaces are there to be trimmed; the stored address below is compared without them.
  find<QLineEdit>("server_entry")->setText(" " + typed.base_url() + " ");
  find<QPushButton>("register_btn")->click();
  flush_events();
  EXPECT_EQ(stored_setting("server_url"), QVariant(typed.base_url()));
  // The single box belongs to saving the address, which happens before the profile window is
  // filled in.
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].title, "Success");
  ASSERT_TRUE(submit_open_profile());
  EXPECT_EQ(typed.count("PUT", "/stores/12"), 1);
  // The fixture's server is the address the manager had before; a registration that still used it
  // would be counted here.
  EXPECT_EQ(cloud.count("PUT", "/stores/12"), 0);
  // The second server lives only as long as this test, so pending work is finished while it still
  // exists.
  settle();
}

// A typed address the save button would refuse stops the registration with its error box, and
// the saved address stays.
TEST_F(CloudPagesTest, ARefusedTypedAddressStopsTheRegistration) {
  unlink_store();
  open("cloud");
  // A plain http address on an outside host, which the page does not accept for saving.
  find<QLineEdit>("server_entry")->setText("http://shop.example.com");
  find<QPushButton>("register_btn")->click();
  flush_events();
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].title, "Error");
  // The refusal has to come before the profile window opens, so none may exist.
  EXPECT_EQ(window->findChild<cloud_ui::StoreProfileWindow*>(), nullptr);
  EXPECT_EQ(manager.server_url(), cloud.base_url());
  // The fixture gave its address to the manager and not to the settings. Nothing was stored
  // before, and the refused text must not be stored now.
  EXPECT_FALSE(stored_setting("server_url").has_value());
}

TEST_F(CloudPagesTest, TheRegisterButtonOpensTheStoreProfileWindow) {
  unlink_store();
  open("cloud");
  find<QPushButton>("register_btn")->click();
  flush_events();
  // Counts the modal windows of whatever kind, so a second one opened by the same click would fail
  // the test too.
  EXPECT_EQ(window->findChildren<ModalWindow*>().size(), 1);
}

TEST_F(CloudPagesTest, SyncNowIsIdleAgainWhenNoCycleStarts) {
  open("cloud");
  // A cycle started elsewhere is running: the manager refuses a second one and never calls back.
  manager.is_syncing = true;
  auto* sync = find<QPushButton>("sync_btn");
  sync->click();
  // The flag was only set to play a running cycle, so it is cleared right after the click. There
  // is no wait before the checks: with no callback to come, the button has to be idle again when
  // the click returns.
  manager.is_syncing = false;
  EXPECT_TRUE(sync->isEnabled());
  EXPECT_EQ(sync->text(), "Sync Now");
}

TEST_F(CloudPagesTest, SyncNowIsBusyUntilItsCycleEnds) {
  // Held back so the busy look can be seen.
  cloud.on("POST", "/stores/sync", {.delay = std::chrono::milliseconds(300)});
  open("cloud");
  auto* sync = find<QPushButton>("sync_btn");
  sync->click();
  // Checked straight after the click, while the answer is still held back for 300 ms.
  EXPECT_FALSE(sync->isEnabled());
  EXPECT_EQ(sync->text(), QString::fromUtf8("⏳ ..."));
  // The button becomes usable only when the cycle reports its end, so this wait covers the whole
  // cycle. The flag in the manager must be down by then as well.
  ASSERT_TRUE(wait_until([&] { return sync->isEnabled(); }));
  EXPECT_EQ(sync->text(), "Sync Now");
  EXPECT_EQ(cloud.count("POST", "/stores/sync"), 1);
  EXPECT_FALSE(manager.is_syncing.load());
}

TEST_F(CloudPagesTest, TheIntervalMenuShowsTheStoredChoiceAndStoresTheChosenOne) {
  // The stored text and the manager's number are set alike, as they would be in a running program.
  set_setting("sync_interval", "120");
  manager.sync_interval = 120;
  open("cloud");
  auto* panel = find<cloud_ui::AutoSyncPanel>("auto_sync_panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->shown_interval(), _("sync_5min"));
  // Showing the page must not write. The menu displays 120 as the sync_5min choice, yet the stored
  // value stays 120 until somebody chooses.
  EXPECT_EQ(stored_setting("sync_interval"), QVariant("120"));
  // A choice has to reach both places: the settings, so that it lasts, and the manager, so that
  // the running program follows it.
  panel->choose_interval(0);
  EXPECT_EQ(stored_setting("sync_interval"), QVariant("0"));
  EXPECT_EQ(manager.sync_interval.load(), 0);
}

TEST_F(CloudPagesTest, TheStoreStatusIsStoredSentAndItsAnswerLogged) {
  struct Case {
    const char* what;
    int status;
    QByteArray body;
    QString last_line;
  } cases[] = {
      {"403", 403, "Forbidden", QString::fromUtf8("⚠️ HTTP 403: Forbidden")},
      {"200", 200, "{}", "✅ Status confirmed on central server"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The first round leaves the store closed, so each round starts again from open. The recorded
    // requests are cleared for the same reason, as exactly one is expected below.
    set_setting("store_status", "open");
    cloud.clear_requests();
    cloud.on("POST", "/stores/12/update_status", {.status = c.status, .body = c.body});
    open("cloud");
    auto* sw = find<QCheckBox>("status_switch");
    ASSERT_TRUE(sw->isChecked());
    EXPECT_EQ(text_of("status_switch_text"), QString::fromUtf8("✅ Store Open"));
    // The switch, its text and the stored setting change at once, without waiting for the service.
    sw->click();
    EXPECT_EQ(text_of("status_switch_text"), QString::fromUtf8("❌ Store Closed"));
    EXPECT_EQ(sw->property("pos_knob_color").toString(), "#e74c3c");
    EXPECT_EQ(stored_setting("store_status"), QVariant("closed"));
    // The line is stored on the answer's thread and reaches the box by a posted event: either
    // can come first.
    auto* box = find<QPlainTextEdit>("log_text");
    // Both places are polled together, and each try settles first. Waiting for just one of them
    // would make the checks below depend on which came first.
    ASSERT_TRUE(wait_until([&] {
      settle();
      return stored_log().contains(c.last_line) && box->toPlainText().contains(c.last_line);
    })) << stored_log().join("\n").toStdString();
    const QStringList log = stored_log();
    // After the second round the log reads updating, 403, updating, confirmed. The first updating
    // line is at 0 and the confirmed line at 3, so the comparison holds for both rounds.
    EXPECT_LT(log.indexOf("🔄 Updating status..."), log.indexOf(c.last_line));
    const auto sent = cloud.requests_to("POST", "/stores/12/update_status");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].text(), R"({"status": "closed"})");
    EXPECT_EQ(sent[0].header("X-Store-ID"), "12");
    EXPECT_EQ(sent[0].header("X-API-Key"), "key-1");
    EXPECT_EQ(sent[0].header("Content-Type"), "application/json");
    // Not turned back.
    EXPECT_FALSE(sw->isChecked());
    EXPECT_TRUE(box->toPlainText().contains(c.last_line));
  }
}

TEST_F(CloudPagesTest, WithoutAStoreIdTheStatusIsConfirmedAtOnceAndNothingIsSent) {
  unlink_store();
  set_setting("store_status", "closed");
  open("cloud");
  auto* sw = find<QCheckBox>("status_switch");
  EXPECT_FALSE(sw->isChecked());
  EXPECT_EQ(sw->property("pos_knob_color").toString(), "#e74c3c");
  // Switches from closed to open, the other direction from the test above.
  sw->click();
  settle();
  EXPECT_EQ(stored_setting("store_status"), QVariant("open"));
  EXPECT_EQ(stored_log(),
            (QStringList{"🔄 Updating status...", "✅ Status confirmed on central server"}));
  EXPECT_EQ(cloud.count("POST", "/stores/12/update_status"), 0);
  // An id that is missing could also end up as an empty path segment, so that form of the address
  // is counted as well.
  EXPECT_EQ(cloud.count("POST", "/stores//update_status"), 0);
}

// The box opens on the window's sync log, where every line is stored, those of syncs run while
// no settings window was open too (it read the settings window's own copy, which misses them).
TEST_F(CloudPagesTest, TheLogBoxStartsWithTheNewestHundredLinesAndTakesNewOnes) {
  {
    auto conn = connect_db();
    // The table may not exist yet in a fresh database, so the test creates it if needed before
    // filling it.
    conn.execute(
        "CREATE TABLE IF NOT EXISTS sync_log (id INTEGER PRIMARY KEY AUTOINCREMENT, message "
        "TEXT, created_at TIMESTAMP)");
    for (int i = 1; i <= 150; ++i)
      conn.execute("INSERT INTO sync_log (message) VALUES (?)", {QString("row %1").arg(i)});
    conn.commit();
  }
  open("cloud");
  auto* box = find<QPlainTextEdit>("log_text");
  // Empty parts are skipped so that a line break at the end does not count as a line. Of the 150
  // rows the newest 100 remain, which are rows 51 to 150 with the oldest at the top.
  QStringList lines = box->toPlainText().split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 100);
  EXPECT_EQ(lines.first(), "row 51");
  EXPECT_EQ(lines.last(), "row 150");
  manager.add_log(LogText::plain("from the manager"));
  settle();
  lines = box->toPlainText().split('\n', Qt::SkipEmptyParts);
  // A line from the manager arrives with a stamp in brackets, while the rows inserted by hand have
  // none. It is therefore compared by its end only.
  EXPECT_TRUE(lines.last().endsWith("] from the manager"));
  // The line must be stored once, not once for the manager and again for the box that shows it.
  EXPECT_EQ(stored_log().filter("from the manager").size(), 1);
}

TEST_F(CloudPagesTest, TheLinkSwitchStoresItsSettingAndOpensTheStore) {
  open("cloud");
  find<QCheckBox>("status_link_switch")->click();
  EXPECT_EQ(stored_setting("auto_status_sync"), QVariant("1"));
  // Waits for some request first and then for the right one, as the page may send others of its
  // own.
  ASSERT_TRUE(cloud.wait_for_requests(1));
  ASSERT_TRUE(wait_until([&] { return cloud.count("POST", "/stores/12/update_status") == 1; }));
  EXPECT_EQ(cloud.requests_to("POST", "/stores/12/update_status")[0].text(),
            R"({"status": "open"})");
  // Turning on the link opens the store by itself: the status switch was not touched, yet it is on
  // and the service was told open.
  EXPECT_TRUE(find<QCheckBox>("status_switch")->isChecked());
}

TEST_F(CloudPagesTest, TheVisitStoreButtonOpensTheBuiltInAddress) {
  // The opener is replaced so that no browser starts. The lambda refers to this local list, so the
  // previous opener is put back right after the click.
  QStringList opened;
  const platform::ShellOpener previous =
      platform::set_url_opener([&](const QString& url) { opened << url; });
  open("cloud");
  find<QPushButton>("visit_store_btn")->click();
  platform::set_url_opener(previous);
  EXPECT_EQ(opened, QStringList{cloud::builtin_website_url()});
  // value(0) gives an empty text when nothing was opened, so the test fails cleanly where an index
  // would be out of range.
  EXPECT_TRUE(platform::is_web_address(opened.value(0)));
}

TEST_F(CloudPagesTest, SavingTheAddressesStoresThemThenRefreshes) {
  open("cloud");
  // Typed with spaces on both sides; the setting must hold the address without them.
  find<QLineEdit>("server_entry")->setText("  " + cloud.base_url() + "  ");
  find<QLineEdit>("website_entry")->setText("https://shop.dz");
  find<QPushButton>("save_settings_btn")->click();
  EXPECT_EQ(stored_setting("server_url"), QVariant(cloud.base_url()));
  EXPECT_EQ(stored_setting("website_url"), QVariant("https://shop.dz"));
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].title, "Success");
  // The button must carry its normal text again once the save is done.
  EXPECT_EQ(find<QPushButton>("save_settings_btn")->text(), "Save Settings");
}

// --- The special-products page -------------------------------------------------------------

TEST_F(CloudPagesTest, WithoutAStoreIdTheSpecialPageShowsOnlyTheNotice) {
  unlink_store();
  open("special");
  EXPECT_EQ(text_of("special_products_title"), "Special Products");
  EXPECT_NE(find<QLabel>("special_products_no_store"), nullptr);
  // The switch and the whitelist both work on a store's own addresses, so without an id they are
  // not built at all.
  EXPECT_EQ(find<QCheckBox>("special_switch"), nullptr);
  EXPECT_EQ(find<QWidget>("whitelist_section"), nullptr);
  settle();
  // Not even a fetch may go out, since its path would lack the store id.
  EXPECT_TRUE(cloud.requests().empty());
}

TEST_F(CloudPagesTest, TheSwitchShowsTheStoredStateOnlyForTheValueTrue) {
  const QString path = "/stores/12/settings/restricted-products";
  struct Case {
    const char* what;
    std::optional<CloudReply> reply;  // none: the service does not answer
    bool on;
  } cases[] = {
      {"true", CloudReply{200, R"({"enabled": true})"}, true},
      {"1", CloudReply{200, R"({"enabled": 1})"}, false},
      {"\"true\"", CloudReply{200, R"({"enabled": "true"})"}, false},
      {"{}", CloudReply{200, "{}"}, false},
      {"401", CloudReply{401, R"({"enabled": true})"}, false},
      {"no answer", std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cloud.clear_requests();
    if (c.reply) {
      manager.set_server_url(cloud.base_url());
      cloud.on("GET", path, *c.reply);
    } else {
      // Nothing is expected to listen on port 1 of the loopback address, so the request fails
      // quickly.
      manager.set_server_url("http://127.0.0.1:1");
    }
    open("special");
    auto* sw = find<QCheckBox>("special_switch");
    ASSERT_NE(sw, nullptr);
    // The switch stays disabled until the fetch has ended, well or badly. Its state means nothing
    // before that.
    ASSERT_TRUE(wait_until([&] { return sw->isEnabled(); }));
    EXPECT_EQ(sw->isChecked(), c.on);
    // Setting the switch from the fetched state must not look like a click by the user, which
    // would send the value back to the service.
    EXPECT_EQ(cloud.count("POST", path), 0);
    EXPECT_TRUE(boxes.boxes.empty());
  }
}

TEST_F(CloudPagesTest, ARefusedChangeGoesBackWithTheErrorBox) {
  const QString path = "/stores/12/settings/restricted-products";
  // The stored state is off in both rounds, so the click always asks for on.
  cloud.on("GET", path, {200, R"({"enabled": false})"});
  struct Case {
    int status;
    bool stays_on;
  } cases[] = {{200, true}, {403, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    // Boxes and requests from the round before would satisfy the waits below too early.
    boxes.boxes.clear();
    cloud.clear_requests();
    cloud.on("POST", path, {.status = c.status});
    open("special");
    auto* sw = find<QCheckBox>("special_switch");
    ASSERT_TRUE(wait_until([&] { return sw->isEnabled(); }));
    sw->click();
    // This shows that the request has arrived, not that its answer has been handled, so both
    // branches below wait again.
    ASSERT_TRUE(wait_until([&] { return cloud.count("POST", path) == 1; }));
    EXPECT_EQ(cloud.requests_to("POST", path)[0].text(), R"({"enabled": true})");
    if (c.stays_on) {
      settle();
      EXPECT_TRUE(sw->isChecked());
      EXPECT_TRUE(boxes.boxes.empty());
    } else {
      // The box marks the moment the refusal was handled; by then the switch must be back at off.
      ASSERT_TRUE(wait_until([&] { return !boxes.boxes.empty(); }));
      EXPECT_FALSE(sw->isChecked());
      EXPECT_EQ(boxes.boxes[0].title, "Error");
      EXPECT_EQ(boxes.boxes[0].text, _("special_products_save_failed"));
    }
  }
}

TEST_F(CloudPagesTest, AnAnswerForAClosedSettingsWindowIsDropped) {
  const QString path = "/stores/12/settings/restricted-products";
  cloud.on("GET", path, {200, R"({"enabled": false})"});
  cloud.on("POST", path, {.status = 403, .delay = std::chrono::milliseconds(300)});
  open("special");
  auto* sw = find<QCheckBox>("special_switch");
  ASSERT_TRUE(wait_until([&] { return sw->isEnabled(); }));
  sw->click();
  // The window goes while the request is on its way, and sw dangles from here on, so the test must
  // not touch it again.
  window.reset();
  // Closing the window does not call the request back: it still reaches the service, and only the
  // handling of its answer is dropped.
  ASSERT_TRUE(wait_until([&] { return cloud.count("POST", path) == 1; }));
  // Longer than the answer's delay.
  wait_until([] { return false; }, 600);
  EXPECT_TRUE(boxes.boxes.empty());
}

// Reads the whitelist as a user would see it: rows() turns the visible rows into texts and
// empty_state() looks for the notice shown instead. Tests set the answer for path and call
// open_list(), which returns once one of the two has appeared.
class WhitelistTest : public CloudPagesTest {
 protected:
  const QString path = "/stores/12/whitelist-emails";
  QStringList rows() const {
    QStringList out;
    for (QWidget* row : window->findChildren<QWidget*>("whitelist_row")) {
      if (!row->isVisible()) continue;
      out << row->findChild<QLabel*>("whitelist_email")->text() +
                 (row->findChild<QPushButton*>("whitelist_delete_btn") ? " [x]" : "");
    }
    return out;
  }
  // The label may exist and be hidden while rows are shown, so its visibility is part of the test.
  bool empty_state() const {
    auto* label = find<QLabel>("whitelist_empty_state");
    return label && label->isVisible() && label->text() == "No emails added yet";
  }
  void open_list() {
    open("special");
    // The list is filled only after the service answers. Either rows or the notice ends the wait,
    // because an empty answer gives no rows.
    ASSERT_TRUE(wait_until([&] { return !rows().isEmpty() || empty_state(); }));
  }
};

TEST_F(WhitelistTest, TheListShowsWhatTheServiceAnswersAndFailuresAsEmpty) {
  struct Case {
    const char* what;
    CloudReply reply;
    QStringList rows;
  } cases[] = {
      {"two records, one without id",
       {200, R"({"emails": [{"id": 4, "email": "a@b.dz"}, {"email": "no-id@b.dz"}]})"},
       {"a@b.dz [x]", "no-id@b.dz"}},
      {"a record without e-mail", {200, R"({"emails": [{"id": "x1"}]})"}, {" [x]"}},
      {"empty", {200, R"({"emails": []})"}, {}},
      {"null", {200, R"({"emails": null})"}, {}},
      {"refused", {403, R"({"emails": [{"id": 1, "email": "a@b.dz"}]})"}, {}},
      {"not JSON", {200, "<html>"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cloud.on("GET", path, c.reply);
    open_list();
    EXPECT_EQ(rows(), c.rows);
    // Rows and the notice exclude each other: failures show the notice just as a truly empty list
    // does, and without a box.
    EXPECT_EQ(empty_state(), c.rows.isEmpty());
    EXPECT_TRUE(boxes.boxes.empty());
  }
}

TEST_F(WhitelistTest, AnAddressIsCheckedTrimmedSentAndTheListFetchedAgain) {
  cloud.on("GET", path, {200, R"({"emails": []})"});
  open_list();
  auto* entry = find<QLineEdit>("new_whitelist_email_entry");
  // Blanks are empty once trimmed, and the other text has no at sign. Each press brings its own
  // warning, hence two boxes.
  for (const char* bad : {"   ", "no-at-sign"}) {
    entry->setText(bad);
    find<QPushButton>("whitelist_add_btn")->click();
  }
  ASSERT_EQ(boxes.boxes.size(), 2u);
  EXPECT_EQ(boxes.boxes[1].title, "Warning");
  EXPECT_EQ(boxes.boxes[1].text, "Please enter a valid email");
  // A refused text stays in the field so that the user can correct it.
  EXPECT_EQ(entry->text(), "no-at-sign");
  boxes.boxes.clear();
  cloud.on("POST", path, {201});
  // The list answer is changed after the page was opened, so the new address can appear only if
  // the list is fetched again after the add.
  cloud.on("GET", path, {200, R"({"emails": [{"id": 9, "email": "Shop.Client@Mail.dz"}]})"});
  entry->setText("  Shop.Client@Mail.dz ");
  find<QPushButton>("whitelist_add_btn")->click();
  ASSERT_TRUE(wait_until([&] { return rows() == QStringList{"Shop.Client@Mail.dz [x]"}; }));
  // One body in total proves that the two bad entries were not sent. The address goes out trimmed
  // but with its capitals unchanged.
  EXPECT_EQ(cloud.bodies("POST", path),
            std::vector<QString>{R"({"email": "Shop.Client@Mail.dz"})"});
  EXPECT_EQ(entry->text(), "");
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(WhitelistTest, AFailedAddKeepsTheTextAndSaysSo) {
  cloud.on("GET", path, {200, R"({"emails": []})"});
  cloud.on("POST", path, {403});
  open_list();
  auto* entry = find<QLineEdit>("new_whitelist_email_entry");
  entry->setText("a@b.dz");
  find<QPushButton>("whitelist_add_btn")->click();
  ASSERT_TRUE(wait_until([&] { return !boxes.boxes.empty(); }));
  EXPECT_EQ(boxes.boxes[0].text, "Failed to add the email, check your internet connection");
  EXPECT_EQ(entry->text(), "a@b.dz");
  // The one fetch is from opening the page; a failed add must not fetch the list again.
  EXPECT_EQ(cloud.count("GET", path), 1);
}

TEST_F(WhitelistTest, DeleteSendsTheIdAsOneSegmentAndReportsAFailure) {
  // The id contains a slash. Put into the path as it is, it would make two segments and name a
  // different resource.
  cloud.on("GET", path, {200, R"({"emails": [{"id": "5/6", "email": "a@b.dz"}]})"});
  open_list();
  find<QPushButton>("whitelist_delete_btn")->click();
  // The second fetch shows that the first delete was taken as done, since the list is loaded anew
  // after it.
  ASSERT_TRUE(wait_until([&] { return cloud.count("GET", path) == 2; }));
  const auto sent = cloud.requests_to("DELETE", path + "/5/6");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].target, path + "/5%2F6");
  EXPECT_EQ(sent[0].header("X-Store-ID"), "12");
  // Only a 200 deletes.
  cloud.on("DELETE", path + "/5/6", {.status = 204, .body = ""});
  // The button is looked up again only when the fetched list is on screen, as the rows from before
  // have been replaced.
  ASSERT_TRUE(wait_until([&] { return rows() == QStringList{"a@b.dz [x]"}; }));
  find<QPushButton>("whitelist_delete_btn")->click();
  ASSERT_TRUE(wait_until([&] { return !boxes.boxes.empty(); }));
  EXPECT_EQ(boxes.boxes[0].text, "Failed to delete the email");
  // After the failed delete the row must still be there, because the address is still on the
  // service's list.
  EXPECT_EQ(rows(), QStringList{"a@b.dz [x]"});
}

}  // namespace
}  // namespace pos::settings_ui
