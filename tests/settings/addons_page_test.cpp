// The add-ons sub-tab: its button row per feature, the remembered page, the lent content area,
// the embedded floor plan and car-parts catalogue, the top-up settings page, the settings
// window's sync log, and the fit of every add-on page on till-sized screens.
#include "settings/addons_page.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <memory>
#include <stdexcept>
#include <thread>

#include "car_parts/car_parts_catalog_tab.h"
#include "cloud/cloud_sync_manager.h"
#include "core/db.h"
#include "core/translator.h"
#include "restaurant/restaurant_tables_tab.h"
#include "settings/flexy_settings_page.h"
#include "settings/logic/settings_subtabs.h"
#include "settings/settings_tab.h"
#include "settings_window_fixture.h"
#include "support/cloud_stand_in.h"
#include "support/fake_key_store.h"
#include "support/layout_audit.h"
#include "support/setting_faults.h"
#include "support/shown_boxes.h"
#include "support/temp_program_dir.h"
#include "support/test_clock.h"
#include "support/widget_test_util.h"
#include "topup/logic/topup_codes.h"

namespace pos::settings_ui {
namespace {

using test::flush_events;

// Reads the database directly, so an assertion compares what was stored and not what a widget
// shows.
QVariant scalar(const QString& sql) { return connect_db().scalar(sql); }

// Adds to the settings window fixture a replaceable port list and helpers that read the button
// row. The port lister and the builder overrides outlive a single test unless they are reset, so
// SetUp and TearDown must stay a matching pair.
class AddonsTest : public test::SettingsWindowTest {
 protected:
  void SetUp() override {
    SettingsWindowTest::SetUp();
    // The lambda reads `ports` at every call rather than copying it once. A test can therefore
    // change the list after the page is built, and the next refresh sees the new one.
    set_port_lister_for_tests([this] { return ports; });
  }
  void TearDown() override {
    // The lister captured `this`, and each test has its own fixture object, so leaving it
    // installed would let a later listing read a destroyed `ports`.
    set_port_lister_for_tests({});
    // Clears the override of every page key, whichever one a test replaced, so that a fake builder
    // cannot reach the next test. A new page key that tests override has to be added here.
    for (const char* key : {"cloud", "special", "flexy", "restaurant_tables", "car_parts_catalog"})
      set_addon_builder_for_tests(key, nullptr);
    SettingsWindowTest::TearDown();
  }

  // Only these features on.
  static void enable_only(const QStringList& features) {
    // The setting names the features that are off, so the wanted list is inverted:
    // enable_only({"flexy"}) writes the other five names. A name in `features` that is not in this
    // loop is ignored without an error, and a feature missing from the loop is never switched off.
    QStringList off;
    for (const char* f : {"cloud_sync", "web_orders", "flexy", "invoice_ocr", "restaurant_tables",
                          "car_parts_catalog"}) {
      if (!features.contains(f)) off << QString("\"%1\"").arg(f);
    }
    // Builds a JSON array by hand, for example ["cloud_sync", "web_orders"]. The quotes were added
    // per name above, and the names are fixed literals that need no escaping. With nothing to
    // switch off the result is [].
    set_setting("locally_disabled_plugins", "[" + off.join(", ") + "]");
  }

  // The row's keys from the left edge to the right.
  QStringList keys_left_to_right() const {
    QStringList keys = addons()->keys();
    // Sorts by the position on screen, so the result shows mirroring that the order of keys() need
    // not show. x() is relative to the parent widget and only means something once the row has
    // been laid out.
    std::sort(keys.begin(), keys.end(), [this](const QString& a, const QString& b) {
      return addons()->button(a)->x() < addons()->button(b)->x();
    });
    return keys;
  }
  // Returns every marked key instead of the first, so comparing with a one-element list fails both
  // when no button is marked and when two are.
  QStringList marked() const {
    QStringList out;
    for (const QString& key : addons()->keys())
      if (addons()->button(key)->property("pos_active").toBool()) out << key;
    return out;
  }
  // Starts empty, which means that no port is found unless the test fills it.
  std::vector<topup::PortEntry> ports;
};

// --- The host ------------------------------------------------------------------------------

TEST_F(AddonsTest, TheRowOffersOneButtonPerPageOfTheFeaturesOn) {
  // Feature names and page keys are not the same set: the single feature cloud_sync brings two
  // pages, "cloud" and "special".
  struct Case {
    QStringList features;
    QStringList buttons;  // from the reading start
    const char* first_page;
  } cases[] = {
      {{"restaurant_tables"}, {"restaurant_tables"}, "restaurant_tables"},
      {{"cloud_sync"}, {"cloud", "special"}, "cloud"},
      {{"flexy", "car_parts_catalog"}, {"flexy", "car_parts_catalog"}, "flexy"},
      {{"cloud_sync", "flexy", "restaurant_tables", "car_parts_catalog"},
       {"cloud", "special", "flexy", "restaurant_tables", "car_parts_catalog"},
       "cloud"},
  };
  for (const Case& c : cases) {
    for (const char* lang : {"en", "ar"}) {
      SCOPED_TRACE(c.features.join(",").toStdString() + " " + lang);
      enable_only(c.features);
      ASSERT_NE(open_addons(lang), nullptr);
      QStringList expected = c.buttons;
      // The table is in reading order while keys_left_to_right() gives screen order, so Arabic
      // expects the reverse: {"cloud", "special"} becomes {"special", "cloud"}.
      if (QString(lang) == "ar") std::reverse(expected.begin(), expected.end());
      EXPECT_EQ(keys_left_to_right(), expected);
      EXPECT_EQ(marked(), QStringList{c.first_page});
      EXPECT_EQ(tab->active_addon_subtab(), c.first_page);
      EXPECT_EQ(addons()->button(c.buttons.first())->text(),
                _(settings::addon_label_key(c.buttons.first())));
    }
  }
}

TEST_F(AddonsTest, WithNoFeatureOnOnlyTheNoticeShows) {
  // web_orders is on here, but it has no button in this row, so the row stays empty and the notice
  // appears all the same.
  enable_only({"web_orders"});
  ASSERT_NE(open_addons(), nullptr);
  EXPECT_TRUE(addons()->keys().isEmpty());
  EXPECT_EQ(tab->active_addon_subtab(), std::nullopt);
  auto* notice = find<QLabel>("addons_none_enabled");
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->text(), "No add-ons are currently enabled");
  EXPECT_EQ(addons()->shown_page(), nullptr);
}

TEST_F(AddonsTest, TheChosenPageIsRememberedWhileItIsOffered) {
  enable_only({"flexy", "restaurant_tables", "car_parts_catalog"});
  ASSERT_NE(open_addons(), nullptr);
  addons()->button("restaurant_tables")->click();
  flush_events();
  EXPECT_EQ(marked(), QStringList{"restaurant_tables"});
  // Leaves the sub-tab and comes back, so the mark seen afterwards comes from the remembered
  // choice and not from the button pressed before.
  tab->switch_subtab("app");
  tab->switch_subtab("addons");
  flush_events();
  EXPECT_EQ(marked(), QStringList{"restaurant_tables"});
  EXPECT_NE(qobject_cast<restaurant::RestaurantTablesTab*>(addons()->shown_page()), nullptr);
  // Its feature switched off: the first offered page shows instead.
  enable_only({"flexy", "car_parts_catalog"});
  // Switching to the sub-tab that is already open builds it again, which is what makes the changed
  // feature setting take effect.
  tab->switch_subtab("addons");
  flush_events();
  EXPECT_EQ(marked(), QStringList{"flexy"});
  EXPECT_NE(qobject_cast<FlexySettingsPage*>(addons()->shown_page()), nullptr);
}

TEST_F(AddonsTest, PressingTheMarkedButtonBuildsItsPageAgain) {
  enable_only({"flexy"});
  ASSERT_NE(open_addons(), nullptr);
  // The unsaved text serves as a marker: it can only give way to the default if the page is built
  // anew.
  find<QLineEdit>("flexy_baud_mobilis")->setText("unsaved");
  // A QPointer turns null when its widget is deleted, so it shows that the old page was destroyed
  // and not just hidden.
  QPointer<QWidget> first = addons()->shown_page();
  // hasFocus() is true only inside the active window, so the window has to be active before the
  // focus check below can mean anything.
  window->activateWindow();
  test::wait_until([this] { return window->isActiveWindow(); });
  addons()->button("flexy")->click();
  flush_events();
  EXPECT_TRUE(first.isNull());
  EXPECT_TRUE(addons()->button("flexy")->hasFocus());
  // Nothing was saved, so the new page falls back on the default rate of 9600.
  EXPECT_EQ(find<QLineEdit>("flexy_baud_mobilis")->text(), "9600");
}

// Adds a label before it throws, so the failure leaves a partly filled area behind. It ends by
// throwing on every call, which is why it has no return statement.
QWidget* throwing_builder(SettingsTab& tab, QWidget* content) {
  new QLabel("half built", content);
  // While a builder runs, content_frame() must point to the area lent to the add-on and not to the
  // tab's own one. This proves there is something to restore after the throw.
  EXPECT_NE(tab.content_frame(), tab.findChild<QWidget*>("content_frame"));
  throw std::runtime_error("builder failed");
}

TEST_F(AddonsTest, ABuilderThatThrowsLeavesTheContentAreaRestored) {
  enable_only({"flexy", "restaurant_tables"});
  set_addon_builder_for_tests("restaurant_tables", &throwing_builder);
  ASSERT_NE(open_addons(), nullptr);
  // Looked up by object name, which gives a reference that does not depend on content_frame(), the
  // value under test.
  QWidget* content_area = tab->findChild<QWidget*>("content_frame");
  ASSERT_EQ(tab->content_frame(), content_area);
  // From a button: the press ends, the row keeps working.
  addons()->button("restaurant_tables")->click();
  flush_events();
  EXPECT_EQ(tab->content_frame(), content_area);
  // The button stays marked although its page failed, so the failed page is also the one
  // remembered for the next build.
  EXPECT_EQ(marked(), QStringList{"restaurant_tables"});
  addons()->button("flexy")->click();
  flush_events();
  EXPECT_NE(qobject_cast<FlexySettingsPage*>(addons()->shown_page()), nullptr);
  // While the sub-tab is built: the error leaves the switch, the area is restored all the same.
  addons()->button("restaurant_tables")->click();
  // The remembered page is restaurant_tables, so building the sub-tab runs the throwing builder
  // again. Unlike a button press, this path passes the exception on to the caller.
  EXPECT_THROW(tab->switch_subtab("addons"), std::runtime_error);
  EXPECT_EQ(tab->content_frame(), content_area);
  tab->switch_subtab("store");
  flush_events();
  ASSERT_NE(tab->current_page(), nullptr);
  // Checks the restored area by its effect: the next page has to land in the outer area and not in
  // the one lent to the add-on.
  EXPECT_EQ(tab->current_page()->parentWidget(), content_area);
}

TEST_F(AddonsTest, TheFloorPlanAndTheCatalogueFillTheInnerArea) {
  // The answer has to be in place before the catalogue opens, because the page starts a search
  // without being asked.
  cloud.on("GET", "/parts-catalog", {200, R"({"success": true, "parts": []})"});
  enable_only({"restaurant_tables", "car_parts_catalog"});
  ASSERT_NE(open_addons(), nullptr);
  auto* floor = qobject_cast<restaurant::RestaurantTablesTab*>(addons()->shown_page());
  ASSERT_NE(floor, nullptr);
  EXPECT_EQ(floor->parentWidget(), addons()->inner_content());
  EXPECT_EQ(floor->size(), addons()->inner_content()->size());
  addons()->button("car_parts_catalog")->click();
  flush_events();
  auto* catalogue = qobject_cast<CarPartsCatalogTab*>(addons()->shown_page());
  ASSERT_NE(catalogue, nullptr);
  // Compares addresses: the embedded page has to work with the fixture's own manager and not with
  // a second one.
  EXPECT_EQ(catalogue->cloud_manager(), &manager);
  EXPECT_EQ(catalogue->user_data().username, "admin");
  EXPECT_EQ(catalogue->size(), addons()->inner_content()->size());
  // Lets the page's search finish, so that no request is still running when the fixture is taken
  // down.
  ASSERT_TRUE(test::wait_until([&] { return !catalogue->searching(); }));
}

// --- The top-up settings page --------------------------------------------------------------

class FlexyPageTest : public AddonsTest {
 protected:
  FlexySettingsPage* open_flexy(const QString& lang = "en") {
    enable_only({"flexy"});
    open_addons(lang);
    // The cast gives null when another page is shown, so the callers' null check also proves that
    // the right page opened.
    return qobject_cast<FlexySettingsPage*>(addons()->shown_page());
  }
  QComboBox* port(const char* op) const { return find<QComboBox>(QString("flexy_port_") + op); }
  // Joins the parts of an object name: entry("ussd", "mobilis") looks for flexy_ussd_mobilis.
  QLineEdit* entry(const char* field, const char* op) const {
    return find<QLineEdit>(QString("flexy_%1_%2").arg(field, op));
  }
  static QStringList items(const QComboBox* combo) {
    QStringList out;
    for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
    return out;
  }
  test::ShownBoxes boxes;
};

// On a new database the page shows what the till uses: no port and no template (the boxes empty,
// the first port and the operator's template as their hints), the baud rate and offers code the
// till falls back on.
TEST_F(FlexyPageTest, ANewDatabaseShowsWhatTheTillUses) {
  // COM30 comes before COM3 on purpose for the checks below: the list keeps the lister's order,
  // and the hint is its first entry, "COM30 - x".
  ports = {{"COM30", "x"}, {"COM3", "y"}};
  ASSERT_NE(open_flexy(), nullptr);
  struct Case {
    const char* op;
    const char* ussd;  // the template box's hint
    const char* offers;
    const char* hint;  // empty: none
  } cases[] = {
      {"mobilis", "*610*{phone}*{amount}*0000#", "*600#", ""},
      {"djezzy", "*770*{phone}*{amount}*00000#", "*720#", "If it does not work, also try: *707#"},
      {"ooredoo", "*115*{amount}*{phone}#", "*500#", "If it does not work, also try: *151#"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    EXPECT_EQ(items(port(c.op)), (QStringList{"COM30 - x", "COM3 - y"}));
    EXPECT_EQ(port(c.op)->currentText(), "");
    EXPECT_EQ(port(c.op)->lineEdit()->placeholderText(), "COM30 - x");
    EXPECT_EQ(entry("ussd", c.op)->text(), "");
    EXPECT_EQ(entry("ussd", c.op)->placeholderText(), c.ussd);
    EXPECT_EQ(entry("offers", c.op)->text(), c.offers);
    // The till's own reading of the same settings.
    const topup::OperatorSettings till = topup::operator_settings(c.op);
    // Compares the page with the till's own reading as well as with literals, so a default changed
    // on one side alone makes the test fail.
    EXPECT_EQ(till.port, port(c.op)->currentText());
    EXPECT_EQ(till.ussd_template, entry("ussd", c.op)->text());
    EXPECT_EQ(till.baud, entry("baud", c.op)->text());
    EXPECT_EQ(topup::offers_code(c.op), entry("offers", c.op)->text());
    auto* hint = find<QLabel>(QString("flexy_alt_hint_") + c.op);
    // A missing label counts as empty text, so the "" in the table covers an operator without an
    // alternative code.
    EXPECT_EQ(hint ? hint->text() : QString(), c.hint);
  }
  EXPECT_EQ(find<QLabel>("flexy_settings_title")->text(), "Flexy Settings");
  // Defaults are displayed but not stored: opening the page must leave no flexy row behind.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM settings WHERE key LIKE 'flexy_%'").toInt(), 0);
}

TEST_F(FlexyPageTest, TheOperatorsAreNamedInTheInterfaceLanguage) {
  const std::pair<const char*, QStringList> cases[] = {
      {"en", {"Mobilis", "Djezzy", "Ooredoo"}},
      {"fr", {"Mobilis", "Djezzy", "Ooredoo"}},
      {"ar",
       {QString::fromUtf8("موبيليس"), QString::fromUtf8("جيزي"), QString::fromUtf8("أوريدو")}},
  };
  for (const auto& [lang, names] : cases) {
    SCOPED_TRACE(lang);
    ASSERT_NE(open_flexy(lang), nullptr);
    QStringList shown;
    for (const char* op : {"mobilis", "djezzy", "ooredoo"}) {
      const QLabel* name = find<QLabel>(QString("flexy_name_") + op);
      ASSERT_NE(name, nullptr) << op;
      shown << name->text();
    }
    EXPECT_EQ(shown, names);
  }
}

TEST_F(FlexyPageTest, TheSavedDeviceShowsItsOwnEntry) {
  ports = {{"COM30", "x"}, {"COM3", "y"}};
  // Settings hold the bare device name, while the box shows the whole entry. With COM30 listed
  // first, a match on the start of the name would pick the wrong entry for COM3. COM5 is not
  // listed and is shown as stored.
  set_setting("flexy_com_port_mobilis", "COM3");
  set_setting("flexy_com_port_djezzy", "COM5");
  ASSERT_NE(open_flexy("ar"), nullptr);
  EXPECT_EQ(port("mobilis")->currentText(), "COM3 - y");
  EXPECT_EQ(port("djezzy")->currentText(), "COM5");
  EXPECT_EQ(port("ooredoo")->currentText(), "");
  // Codes and ports read left to right in Arabic too.
  EXPECT_EQ(port("mobilis")->layoutDirection(), Qt::LeftToRight);
  EXPECT_EQ(entry("ussd", "mobilis")->layoutDirection(), Qt::LeftToRight);
}

TEST_F(FlexyPageTest, TheSaveStoresTwelveTrimmedValues) {
  ports = {{"COM3", "y"}};
  ASSERT_NE(open_flexy(), nullptr);
  // A rate of blanks only is trimmed to nothing and stored as the default 9600. An emptied
  // template is treated differently and stays empty in the table below.
  entry("baud", "mobilis")->setText("   ");
  entry("ussd", "mobilis")->setText("  *610*{phone}*{amount}*1234#  ");
  entry("offers", "djezzy")->setText(" *707# ");
  entry("ussd", "ooredoo")->setText("");
  // Typed text that matches no listed port is accepted too, and is stored without its blanks as
  // COM9.
  port("ooredoo")->setEditText(" COM9 ");
  find<QPushButton>("flexy_save_btn")->click();
  // Four values for each of three operators, sorted by key like the query below. Comparing the
  // whole list also catches a key that should not have been written.
  const QStringList expected = {
      "flexy_baud_rate_djezzy=9600",
      "flexy_baud_rate_mobilis=9600",
      "flexy_baud_rate_ooredoo=9600",
      "flexy_com_port_djezzy=",
      "flexy_com_port_mobilis=",
      "flexy_com_port_ooredoo=COM9",
      "flexy_offers_code_djezzy=*707#",
      "flexy_offers_code_mobilis=*600#",
      "flexy_offers_code_ooredoo=*500#",
      "flexy_ussd_template_djezzy=",
      "flexy_ussd_template_mobilis=*610*{phone}*{amount}*1234#",
      "flexy_ussd_template_ooredoo=",
  };
  QStringList stored;
  for (const db::Row& row : connect_db().execute(
           "SELECT key, value FROM settings WHERE key LIKE 'flexy_%' ORDER BY key"))
    stored << row.text(0) + "=" + row.text(1);
  EXPECT_EQ(stored, expected);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, "Flexy settings saved successfully");
  // An emptied template shows empty again on the next build, the default as its hint.
  tab->switch_subtab("addons");
  flush_events();
  EXPECT_EQ(entry("ussd", "ooredoo")->text(), "");
  EXPECT_EQ(entry("ussd", "ooredoo")->placeholderText(), "*115*{amount}*{phone}#");
  EXPECT_EQ(port("ooredoo")->currentText(), "COM9");
}

TEST_F(FlexyPageTest, WithoutPortsTheCardOffersTheNoPortsEntryAndStoresNoDevice) {
  ASSERT_NE(open_flexy("fr"), nullptr);
  // Looked up after the page is opened, because the translation follows the interface language,
  // which is French by then.
  const QString no_ports = _("flexy_no_ports_found");
  EXPECT_EQ(items(port("djezzy")), QStringList{no_ports});
  EXPECT_EQ(port("djezzy")->currentText(), "");
  EXPECT_EQ(port("djezzy")->lineEdit()->placeholderText(), no_ports);
  find<QPushButton>("flexy_save_btn")->click();
  // The no-ports entry is only a list item and a hint. Saving must store an empty device and not
  // that sentence.
  EXPECT_EQ(stored_setting("flexy_com_port_djezzy"), QVariant(""));
}

TEST_F(FlexyPageTest, ARefreshListsThePortsAgainAndKeepsTheShownOne) {
  ports = {{"COM1", "a"}};
  set_setting("flexy_com_port_djezzy", "COM1");
  ASSERT_NE(open_flexy(), nullptr);
  // Changes the list behind the installed lister, but the page does not notice until a refresh is
  // pressed.
  ports = {{"COM1", "a"}, {"COM2", "b"}};
  find<QPushButton>("flexy_refresh_djezzy")->click();
  EXPECT_EQ(items(port("djezzy")), (QStringList{"COM1 - a", "COM2 - b"}));
  EXPECT_EQ(port("djezzy")->currentText(), "COM1 - a");
  // A refresh fills only its own operator's box, so this one still has the list from when the page
  // was built.
  EXPECT_EQ(items(port("mobilis")), QStringList{"COM1 - a"});
  ports.clear();
  find<QPushButton>("flexy_refresh_djezzy")->click();
  EXPECT_EQ(items(port("djezzy")), QStringList{_("flexy_no_ports_found")});
  // The shown port survives even when it is no longer listed, so unplugging a device and
  // refreshing does not lose the choice.
  EXPECT_EQ(port("djezzy")->currentText(), "COM1 - a");
  ASSERT_EQ(boxes.boxes.size(), 2u);
  EXPECT_EQ(boxes.boxes[0].title, "Success");
  EXPECT_EQ(boxes.boxes[0].text, "2 available port(s) found");
  EXPECT_EQ(boxes.boxes[1].text, "0 available port(s) found");
}

TEST_F(FlexyPageTest, AFailedWriteStoresNothingAndSaysSo) {
  ASSERT_NE(open_flexy(), nullptr);
  // Only one of the twelve keys fails. Finding no flexy row at all afterwards shows that the save
  // is all or nothing.
  test::make_setting_writes_fail("flexy_offers_code_ooredoo");
  find<QPushButton>("flexy_save_btn")->click();
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM settings WHERE key LIKE 'flexy_%'").toInt(), 0);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].kind, MessageKind::Error);
  EXPECT_TRUE(boxes.boxes[0].text.startsWith("Save failed: ")) << boxes.boxes[0].text.toStdString();
}

// --- The settings window's sync log --------------------------------------------------------

class SyncLogTest : public AddonsTest {
 protected:
  // The box is a child of the tab, which owns it. A test may still delete it earlier, since a Qt
  // child removes itself from its parent.
  QPlainTextEdit* give_box() {
    auto* box = new QPlainTextEdit(tab);
    tab->set_log_box(box);
    return box;
  }
  // Reads sync_logs, in order of insertion. This is not the sync_log table that the test of the
  // newest hundred lines fills.
  static QStringList stored_lines() {
    QStringList out;
    for (const db::Row& row : connect_db().execute("SELECT message FROM sync_logs ORDER BY id"))
      out << row.text(0);
    return out;
  }
};

TEST_F(SyncLogTest, ALineReachesConsoleTableAndBoxStampedWithTheTime) {
  // A time with single-digit parts shows the padding of the stamp: 9:5:7 has to come out as
  // 09:05:07.
  test::TestClock clock(QDateTime(QDate(2026, 3, 1), QTime(9, 5, 7)));
  open();
  QPlainTextEdit* box = give_box();
  testing::internal::CaptureStderr();
  tab->add_to_log("x");
  // Runs before the capture ends, so that output written from the event loop is caught as well.
  flush_events();
  const std::string console = testing::internal::GetCapturedStderr();
  EXPECT_NE(console.find("[09:05:07] x\n"), std::string::npos) << console;
  EXPECT_EQ(stored_lines(), QStringList{"[09:05:07] x"});
  EXPECT_EQ(box->toPlainText(), "[09:05:07] x\n");
}

// The newest hundred lines of the window's sync log, where every line is stored.
TEST_F(SyncLogTest, TheBoxShowsTheNewestHundredStoredLines) {
  open();
  {
    // The inner block ends the connection's life after the commit, before the tab reads the rows.
    auto conn = connect_db();
    conn.execute(
        "CREATE TABLE IF NOT EXISTS sync_log (id INTEGER PRIMARY KEY AUTOINCREMENT, message "
        "TEXT, created_at TIMESTAMP)");
    // Fifty rows more than the box shows: the newest hundred of 150 are rows 51 to 150, and they
    // are expected with the oldest first.
    for (int i = 1; i <= 150; ++i)
      conn.execute("INSERT INTO sync_log (message) VALUES (?)", {QString("row %1").arg(i)});
    conn.commit();
  }
  QPlainTextEdit* box = give_box();
  tab->load_sync_log();
  // The text ends with a line break, which would otherwise count as an extra empty line and give
  // 101.
  const QStringList lines = box->toPlainText().split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 100);
  EXPECT_EQ(lines.first(), "row 51");
  EXPECT_EQ(lines.last(), "row 150");
}

TEST_F(SyncLogTest, ALineFromAWorkerReachesTheBoxOnlyThroughTheHandOff) {
  open();
  QPlainTextEdit* box = give_box();
  // Qt widgets may only be touched from the GUI thread, so the worker's line waits in the event
  // queue. After the join the worker is finished, yet the box stays empty until the events run.
  std::thread([this] { tab->add_to_log("from a worker"); }).join();
  EXPECT_TRUE(box->toPlainText().isEmpty());
  flush_events();
  EXPECT_TRUE(box->toPlainText().endsWith("] from a worker\n"));
  // A box destroyed before the hand-off runs is never touched; the line is still stored.
  std::thread([this] { tab->add_to_log("late"); }).join();
  testing::internal::CaptureStderr();
  // The line is already queued at this point, so the hand-off runs with its target gone and has to
  // notice that.
  delete box;
  flush_events();
  const std::string console = testing::internal::GetCapturedStderr();
  // The console fallback prints the line without its time stamp, while the stored copy below keeps
  // it.
  EXPECT_NE(console.find("[LOG] late (log_text تم تدميره)"), std::string::npos) << console;
  EXPECT_TRUE(stored_lines().last().endsWith("] late"));
  // And a window destroyed before it runs drops it.
  std::thread([this] { tab->add_to_log("after the window"); }).join();
  // Destroys the window with a line still waiting. The row is stored all the same, so storing does
  // not depend on the box being reached.
  window.reset();
  flush_events();
  EXPECT_TRUE(stored_lines().last().endsWith("] after the window"));
}

TEST_F(SyncLogTest, TwoRegistrationsGiveOneLinePerManagerMessage) {
  open();
  QPlainTextEdit* box = give_box();
  tab->register_log_callback();
  tab->register_log_callback();
  manager.add_log(LogText::plain("once"));
  // The manager passes its messages on asynchronously. The wait has to succeed before the flush,
  // or the line might not be queued yet and the counts would be zero.
  ASSERT_TRUE(manager.wait_for_log());
  flush_events();
  EXPECT_EQ(stored_lines().filter("] once").size(), 1);
  EXPECT_EQ(box->toPlainText().count("] once"), 1);
  // Without a box the line is stored and the console says why it is not shown.
  tab->switch_subtab("app");
  testing::internal::CaptureStderr();
  tab->add_to_log("hidden");
  flush_events();
  const std::string console = testing::internal::GetCapturedStderr();
  EXPECT_NE(console.find("[LOG] hidden (log_text غير موجود)"), std::string::npos) << console;
  EXPECT_TRUE(stored_lines().last().endsWith("] hidden"));
}

// --- Layout --------------------------------------------------------------------------------

TEST_F(AddonsTest, EveryAddOnPageFitsTheTillScreensInEveryLanguage) {
  cloud.on("GET", "/parts-catalog", {200, R"({"success": true, "parts": []})"});
  // The path contains the store id set below, and both have to stay the same for the answer to be
  // found. The long address makes the whitelist row demanding in width.
  cloud.on("GET", "/stores/12/whitelist-emails",
           {200, R"({"emails": [{"id": 1, "email": "client.with.a.long.address@example.com"}]})"});
  ports = {{"COM3", "USB serial"}};
  // Linked, so the special-products page shows its switch and whitelist.
  manager.set_store_id(QString("12"));
  manager.set_api_key(QString("key-1"));
  enable_only({"cloud_sync", "flexy", "restaurant_tables", "car_parts_catalog"});
  // Beside the main window's sidebar at its full width, as a shop sees them.
  sidebar_width = 170;
  // French is added at every audit size, on top of the cases that the shared list brings.
  std::vector<test::AuditCase> cases = test::audit_cases();
  for (const QSize& size : test::kAuditSizes) cases.push_back({"fr", false, size});
  for (const test::AuditCase& c : cases) {
    // Has to live through the whole inner loop, since the case applies only as long as this object
    // exists.
    const test::AuditCaseScope scope(c);
    for (const char* key :
         {"cloud", "special", "flexy", "restaurant_tables", "car_parts_catalog"}) {
      open_addons(c.language);
      addons()->switch_addon(key);
      ASSERT_TRUE(test::show_on_screen(window.get(), c.size));
      if (QString(key) == "special") {
        // The whitelist comes from the server after the page is shown. Without the wait the audit
        // could measure the page before its row exists.
        ASSERT_TRUE(test::wait_until([&] { return find<QWidget>("whitelist_row") != nullptr; }));
      }
      // The brackets are needed: `key + " "` would add two char pointers, which does not compile.
      test::expect_layout_clean(window.get(), key + (" " + c.name()));
    }
  }
}

// Beside the sidebar the cloud page scrolls at the smaller tills: its cards keep clear of the
// scroll bar instead of running flush into it, as if tucked under it.
TEST_F(AddonsTest, TheCloudPageKeepsItsCardsClearOfTheScrollBar) {
  enable_only({"cloud_sync"});
  sidebar_width = 170;
  // Cases without a visible scroll bar are skipped below, so this flag keeps the test from passing
  // without having checked a single card.
  bool scrolled = false;
  for (const test::AuditCase& c : test::audit_cases()) {
    SCOPED_TRACE(c.name());
    const test::AuditCaseScope scope(c);
    open_addons(c.language, "cloud");
    ASSERT_TRUE(test::show_on_screen(window.get(), c.size));
    auto* card = find<QWidget>("store_status_card");
    ASSERT_NE(card, nullptr);
    QScrollArea* area = nullptr;
    // Climbs from the card to the nearest enclosing scroll area and stops at the first one found.
    for (QWidget* p = card->parentWidget(); p && !area; p = p->parentWidget())
      area = qobject_cast<QScrollArea*>(p);
    ASSERT_NE(area, nullptr);
    QScrollBar* bar = area->verticalScrollBar();
    if (!bar->isVisible()) continue;
    scrolled = true;
    // Both edges are converted to window coordinates, because the bar and the cards have different
    // parents and their own x values cannot be compared.
    const int bar_x = bar->mapTo(window.get(), QPoint()).x();
    for (QWidget* w : area->widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (!w->isVisible()) continue;
      // The right edge has to end at least 10 pixels before the bar: with the bar at 800, a card
      // may reach 790 at most.
      EXPECT_LE(w->mapTo(window.get(), QPoint(w->width(), 0)).x() + 10, bar_x)
          << test::describe_widget(w).toStdString();
    }
  }
  EXPECT_TRUE(scrolled);
}

}  // namespace
}  // namespace pos::settings_ui
