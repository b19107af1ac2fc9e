// The settings window on screen: its bar, its pages built from the stored values, the actions
// that store at once, the saves and their reports, and the fit on till-sized screens.
#include "settings/settings_tab.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "cloud/cloud_sync_manager.h"
#include "core/db.h"
#include "core/format.h"
#include "core/translator.h"
#include "settings/app_settings_page.h"
#include "settings/settings_subtab_bar.h"
#include "settings/store_identity_card.h"
#include "settings/store_logo_card.h"
#include "settings/store_settings_page.h"
#include "support/layout_audit.h"
#include "support/long_texts_shop.h"
#include "support/setting_faults.h"
#include "support/temp_program_dir.h"
#include "support/widget_test_util.h"
#include "ui/colors.h"
#include "ui/logic/bidi_text.h"
#include "ui/message_box.h"
#include "ui/option_menu.h"
#include "ui/qt_translations.h"
#include "ui/themed_style.h"

namespace pos::settings_ui {
namespace {

using test::flush_events;

QString u(const char* s) { return QString::fromUtf8(s); }

// One recorded message box. The handler in SetUp adds them in the order shown, so the tests
// address them by index.
struct Box {
  MessageKind kind;
  QString title;
  QString text;
};

// Base for the settings window tests. It works inside a temporary program folder, answers message
// boxes itself and records them in `boxes`. open() replaces the window on each call, so pointers
// into an earlier one must not be used again.
class SettingsTabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::make_unique<test::TempProgramDir>(true);
    old_cwd = QDir::currentPath();
    // Some paths are relative to the program folder, such as assets/store_logo.PNG in the logo
    // test. Making the folder current lets them resolve inside it.
    QDir::setCurrent(dir->path());
    // Every box is recorded and answered with Ok at once, so none waits for a user. The lambda
    // holds `this`, which is why TearDown restores the previous handler.
    previous_handler = set_message_box_handler(
        [this](MessageKind kind, QWidget*, const QString& title, const QString& text) {
          boxes.push_back({kind, title, text});
          return MessageAnswer::Ok;
        });
    admin.username = "admin";
    admin.role = "admin";
  }
  void TearDown() override {
    // The window goes while the handler and the folder are still in place, and the flush runs what
    // it left queued.
    window.reset();
    flush_events();
    set_message_box_handler(previous_handler);
    translator().set_language("ar");
    set_appearance_mode("light");
    // Done before the folder is removed, because Windows refuses to delete the current directory
    // of a running process.
    QDir::setCurrent(old_cwd);
    dir.reset();
  }

  // Builds and shows a new window in the given language and stays on the sub-tab it opens with.
  // Without a user it opens for the admin; an empty host stands for a settings window that has no
  // main window behind it.
  SettingsTab* open(const QString& lang = "ar", SettingsHost host = {},
                    std::optional<UserData> user = std::nullopt) {
    translator().set_language(lang);
    window = std::make_unique<QWidget>();
    window->resize(1366, 768);
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    tab = new SettingsTab(window.get(), user ? *user : admin, std::move(host));
    layout->addWidget(tab);
    window->show();
    flush_events();
    return tab;
  }

  template <typename T>
  T* find(const char* name) const {
    return window->findChild<T*>(QString::fromLatin1(name));
  }
  QString combo_text(const char* name) const { return find<QComboBox>(name)->currentText(); }
  AppSettingsPage* app_page() const { return qobject_cast<AppSettingsPage*>(tab->current_page()); }
  StoreSettingsPage* store_page() const {
    return qobject_cast<StoreSettingsPage*>(tab->current_page());
  }
  // The bar's keys from the left edge to the right.
  QStringList keys_left_to_right() const {
    QStringList keys = tab->subtab_bar()->keys();
    std::sort(keys.begin(), keys.end(), [this](const QString& a, const QString& b) {
      const auto* ba = tab->subtab_bar()->button(a);
      const auto* bb = tab->subtab_bar()->button(b);
      // A button on a higher line comes first whatever its x. Two buttons are compared by x when
      // they share a line.
      if (ba->y() != bb->y()) return ba->y() < bb->y();
      return ba->x() < bb->x();
    });
    return keys;
  }
  // Returns a list and not a single key, so two buttons marked at once, or none, show up in the
  // comparison.
  QStringList active_buttons() const {
    QStringList out;
    for (const QString& key : tab->subtab_bar()->keys())
      if (tab->subtab_bar()->button(key)->property("pos_active").toBool()) out << key;
    return out;
  }
  // Writes the JSON array by hand: flexy and cloud_sync become ["flexy", "cloud_sync"], and an
  // empty list becomes []. Nothing is escaped, so the names must not contain quotes or
  // backslashes.
  static void disable_features(const QStringList& features) {
    QStringList quoted;
    for (const QString& f : features) quoted << "\"" + f + "\"";
    set_setting("locally_disabled_plugins", "[" + quoted.join(", ") + "]");
  }
  static void make_writes_fail(const QString& key) { test::make_setting_writes_fail(key); }
  // Creates a plain blue picture of the given size in the test folder and returns its full path.
  // The format is named explicitly, so the file is a PNG whatever its suffix looks like.
  QString picture(const QString& name, QSize size) {
    const QString path = dir->file(name);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
  }

  std::unique_ptr<test::TempProgramDir> dir;
  QString old_cwd;
  MessageBoxHandler previous_handler;
  std::vector<Box> boxes;
  UserData admin;
  std::unique_ptr<QWidget> window;
  SettingsTab* tab = nullptr;
};

TEST_F(SettingsTabTest, TheBarOffersAddOnsOnlyWithOneOfTheirFeatures) {
  const QStringList all = {"cloud_sync", "flexy", "restaurant_tables", "car_parts_catalog"};
  const QStringList seven = {"app", "store", "invoice", "barcode", "fields", "backup", "about"};
  const QStringList eight = {"app",    "store",  "invoice", "barcode",
                             "addons", "fields", "backup",  "about"};
  // The second case leaves just car_parts_catalog on and the third just flexy; either is enough
  // for the add-ons entry. The last case turns everything off again after two windows that had the
  // entry, so it must also disappear.
  struct Case {
    QStringList off;
    QStringList expected;
  } cases[] = {
      {all, seven},
      {{"cloud_sync", "flexy", "restaurant_tables"}, eight},
      {{"cloud_sync", "restaurant_tables", "car_parts_catalog"}, eight},
      {all + QStringList{}, seven},
  };
  for (const auto& c : cases) {
    disable_features(c.off);
    open("en");
    EXPECT_EQ(keys_left_to_right(), c.expected) << c.off.join(",").toStdString();
  }
}

TEST_F(SettingsTabTest, TheFirstSubtabStandsAtTheReadingStart) {
  open("ar");
  // Arabic: the first button is the rightmost of the first line.
  const auto* app_btn = tab->subtab_bar()->button("app");
  for (const QString& key : tab->subtab_bar()->keys()) {
    const auto* b = tab->subtab_bar()->button(key);
    // Buttons on further lines are left out, since a wrapped line starts again at the right edge
    // and says nothing about the first one.
    if (b->y() == app_btn->y()) {
      EXPECT_LE(b->x(), app_btn->x()) << key.toStdString();
    }
  }
  EXPECT_EQ(app_btn->text(), _("app_settings"));
  open("en");
  EXPECT_EQ(keys_left_to_right().first(), "app");
}

// A sub-tab under the pointer, the active one and another, in either mode: its label stays
// readable on the hover colour.
TEST(SubtabBarLook, AHoveredSubtabKeepsItsLabelReadable) {
  for (const char* mode : {"light", "dark"}) {
    // Set before the bar is built, so that its colours come from the mode under test.
    apply_mode_palette(QString::fromLatin1(mode));
    settings_ui::SubtabBar bar({QStringLiteral("app"), QStringLiteral("store")}, true);
    bar.resize(400, 60);
    bar.set_active(QStringLiteral("app"));
    bar.show();
    test::flush_events();
    // "app" is the active button and "store" is not. With the two modes this makes four
    // combinations of fill and label.
    for (const char* key : {"app", "store"}) {
      SCOPED_TRACE(std::string(mode) + " " + key);
      QPushButton* b = bar.button(QString::fromLatin1(key));
      QTest::mouseMove(b, b->rect().center());
      // The hover look is painted only once the move has been handled, so the grab below has to
      // wait for it.
      test::flush_events();
      // Inside the rounded corners, where only the fill and the label are drawn.
      const double readable =
          test::ink_contrast(b->grab().toImage().copy(b->rect().adjusted(10, 8, -10, -8)));
      // Parks the pointer in the bar's bottom right corner, so this button has lost its hover look
      // before the next one is measured.
      QTest::mouseMove(&bar, QPoint(395, 55));
      test::flush_events();
      EXPECT_GE(readable, 3.0);
    }
  }
  // The palette is shared by the whole process, and this test has no fixture to put it back.
  apply_mode_palette(QStringLiteral("light"));
}

TEST_F(SettingsTabTest, OpensOnTheApplicationPageAndEverySwitchReadsTheSettingsAgain) {
  open("en");
  EXPECT_EQ(tab->active_subtab(), "app");
  EXPECT_EQ(active_buttons(), QStringList{"app"});
  ASSERT_NE(app_page(), nullptr);
  // A QPointer turns null when its object is destroyed. It shows that clicking the active sub-tab
  // again really discards the page instead of leaving it up with old values.
  QPointer<QWidget> first = tab->current_page();
  // Written straight to the store, past the open page. The new currency can appear only if the
  // click reads the settings again.
  set_setting("currency", "dl");
  tab->subtab_bar()->button("app")->click();
  flush_events();
  EXPECT_TRUE(first.isNull());
  EXPECT_EQ(combo_text("currency_combo"), _("dl"));
  // A widget has the keyboard focus only in an active window, and hasFocus() is checked after the
  // click.
  window->activateWindow();
  test::wait_until([this] { return window->isActiveWindow(); });
  tab->subtab_bar()->button("store")->click();
  EXPECT_NE(store_page(), nullptr);
  EXPECT_EQ(active_buttons(), QStringList{"store"});
  EXPECT_TRUE(tab->subtab_bar()->button("store")->hasFocus());
  // A key outside the table leaves the area empty.
  tab->switch_subtab("nowhere");
  flush_events();
  EXPECT_EQ(tab->current_page(), nullptr);
  // The unknown key is remembered as the active one although there is no page and no marked
  // button, so current_page() can be null while active_subtab() is not empty.
  EXPECT_EQ(tab->active_subtab(), "nowhere");
  EXPECT_TRUE(active_buttons().isEmpty());
}

// Stored values at or past the edge of what the page offers. 4 places is no choice, so the combo
// shows 2; "Dark" with a capital does not count as dark; 480 minutes is the 8-hour entry; empty
// texts give the default format and threshold.
TEST_F(SettingsTabTest, StoredEdgeValuesShowTheirChoices) {
  set_setting("decimal_places", "4");
  set_setting("appearance_mode", "Dark");
  set_setting("debt_notification_interval", "480");
  set_setting("date_format", "");
  set_setting("zakat_nisab", "");
  // Amounts follow the stored places, whatever an earlier test of this process left read.
  invalidate_decimal_places_cache();
  open("en");  // the seeded language row still holds "العربية"
  EXPECT_EQ(combo_text("decimal_combo"), _("decimal_2"));
  EXPECT_FALSE(find<QCheckBox>("dark_mode_switch")->isChecked());
  EXPECT_EQ(find<QComboBox>("debt_notif_interval_menu")->currentText(),
            _("debt_notif_interval_8hours"));
  EXPECT_EQ(combo_text("date_format_combo"), "DD/MM/YYYY");
  // The amount is written with the four stored places, although the combo for them has fallen back
  // to two.
  EXPECT_EQ(find<QLineEdit>("zakat_nisab_ent")->text(), "2295000.0000");
  // The stored row holds the language's name and not its code, so none of the three buttons
  // matches it.
  for (const char* code : {"language_ar", "language_en", "language_fr"})
    EXPECT_FALSE(find<QRadioButton>(code)->isChecked()) << code;
  // Saving without a choice writes the old language back as it was.
  app_page()->save_app_settings();
  EXPECT_EQ(get_setting("language"), u("العربية"));
  // Unlike the language, the places are stored as the combo shows them: the 4 that no entry stands
  // for is replaced by 2.
  EXPECT_EQ(get_setting("decimal_places"), "2");
}

TEST_F(SettingsTabTest, TheChoicesShownAreStoredAfterALanguageSwitchOnThePage) {
  open("en");
  // The entries are chosen by key and not by text, so these lines don't depend on the wording in
  // any language.
  ASSERT_TRUE(choose_key(find<QComboBox>("time_format_combo"), "24h"));
  ASSERT_TRUE(choose_key(find<QComboBox>("currency_combo"), "dt"));
  ASSERT_TRUE(choose_key(find<QComboBox>("decimal_combo"), "0"));
  ASSERT_TRUE(choose_key(find<QComboBox>("debt_notif_interval_menu"), "10"));
  // The interface speaks French at once; without a main window this page stays in English.
  find<QRadioButton>("language_fr")->click();
  ASSERT_EQ(translator().current_language(), "fr");
  EXPECT_EQ(combo_text("time_format_combo"), "24 Hours");
  find<QPushButton>("save_app_settings_btn")->click();
  // The page still shows "24 Hours" while the translator already speaks French. A save that
  // searched the French texts for it would find nothing, so these values show that the keys behind
  // the entries are stored.
  EXPECT_EQ(get_setting("time_format"), "24h");
  EXPECT_EQ(get_setting("currency"), "dt");
  EXPECT_EQ(get_setting("decimal_places"), "0");
  EXPECT_EQ(get_setting("debt_notification_interval"), "10");
  EXPECT_EQ(get_setting("language"), "fr");
}

// English and French read the page from the left, Arabic from the right: the title before its
// gear, the language heading, the options in the order Arabic, English, French, the dark-mode
// label before its switch.
TEST_F(SettingsTabTest, TheApplicationPageReadsFromTheLanguagesStartSide) {
  for (const auto& language :
       {std::pair{"en", true}, std::pair{"fr", true}, std::pair{"ar", false}}) {
    const char* lang = language.first;
    // Captured by the checks below: a structured binding cannot be captured in C++20.
    const bool from_left = language.second;
    SCOPED_TRACE(lang);
    open(lang);
    // Window coordinates, so that a label and a widget inside another frame can be compared.
    const auto x = [&](const QWidget* w) { return w->mapTo(window.get(), QPoint()).x(); };
    // Left to right when reading from the left, right to left otherwise.
    const auto in_reading_order = [&](std::vector<int> xs) {
      // For Arabic the list is turned round first: 900, 700, 500 becomes 500, 700, 900 and counts
      // as in order. Equal positions pass too, since is_sorted accepts them.
      if (!from_left) std::reverse(xs.begin(), xs.end());
      return std::is_sorted(xs.begin(), xs.end());
    };
    auto* title = find<QLabel>("app_title");
    // Takes the last label below the title's parent as the gear, so adding another label after it
    // there would change what is measured.
    auto* gear = title->parentWidget()->findChildren<QLabel*>().last();
    EXPECT_TRUE(in_reading_order({x(title), x(gear)}));
    // The title's own half of the page.
    const int middle = tab->width() / 2;
    EXPECT_EQ(x(title) < middle, from_left);
    EXPECT_TRUE(in_reading_order({x(find<QRadioButton>("language_ar")),
                                  x(find<QRadioButton>("language_en")),
                                  x(find<QRadioButton>("language_fr"))}));
    auto* heading = find<QLabel>("language_heading");
    // The mask keeps only the left and right bits, so a vertical alignment flag on the heading
    // makes no difference.
    EXPECT_EQ(heading->alignment() & (Qt::AlignLeft | Qt::AlignRight),
              from_left ? Qt::AlignLeft : Qt::AlignRight);
    auto* dark = find<QCheckBox>("dark_mode_switch");
    const QLabel* dark_label = dark->parentWidget()->findChild<QLabel*>();
    EXPECT_TRUE(in_reading_order({x(dark_label), x(dark)}));
  }
}

TEST_F(SettingsTabTest, ALanguageChoiceStoresTheCodeThenRebuildsTheMainWindow) {
  int refreshes = 0;
  QString language_at_refresh;
  QString qt_cancel_at_refresh;
  SettingsHost host;
  // Stands in for rebuilding the main window and notes what a rebuilt window would find. Both the
  // translator and Qt's own texts must have changed by the time it runs.
  host.refresh_ui = [&] {
    ++refreshes;
    language_at_refresh = translator().current_language();
    // Qt's own buttons in the rebuilt window speak the new language too.
    QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    // Qt may put an ampersand into the text to mark the shortcut letter; it is removed so the
    // plain word can be compared.
    qt_cancel_at_refresh = buttons.button(QDialogButtonBox::Cancel)->text().remove('&');
  };
  // Starts from Arabic, so a French or English Cancel can only come from the click. The English
  // texts are loaded again at the end, because the translations stay in force for the tests that
  // follow.
  load_qt_translations("ar");
  open("ar", host);
  find<QRadioButton>("language_fr")->click();
  EXPECT_EQ(get_setting("language"), "fr");
  EXPECT_EQ(refreshes, 1);
  EXPECT_EQ(language_at_refresh, "fr");
  EXPECT_EQ(qt_cancel_at_refresh, "Annuler");
  find<QRadioButton>("language_en")->click();
  EXPECT_EQ(qt_cancel_at_refresh, "Cancel");
  EXPECT_TRUE(boxes.empty());
  load_qt_translations("en");
}

// A save stores the threshold as number text ("2295000.0"); the page built again in the new
// language shows it as it showed it first.
TEST_F(SettingsTabTest, TheZakatThresholdReadsTheSameAfterASaveAndALanguageSwitch) {
  int refreshes = 0;
  SettingsHost host;
  host.refresh_ui = [&] { ++refreshes; };
  open("en", host);
  const QString first = find<QLineEdit>("zakat_nisab_ent")->text();
  EXPECT_EQ(first, "2295000.00");
  find<QPushButton>("save_app_settings_btn")->click();
  // The stored text has one decimal, the entry two. The page must therefore format the number it
  // reads: "2295000.0" has to appear as "2295000.00" again, or the entry would differ after each
  // save.
  EXPECT_EQ(get_setting("zakat_nisab"), "2295000.0");
  find<QRadioButton>("language_fr")->click();
  ASSERT_EQ(refreshes, 1);
  open("fr", host);
  EXPECT_EQ(find<QLineEdit>("zakat_nisab_ent")->text(), first);
}

TEST_F(SettingsTabTest, ALanguageThatCannotBeStoredChangesNothing) {
  int refreshes = 0;
  SettingsHost host;
  host.refresh_ui = [&] { ++refreshes; };
  // A code one of the buttons stands for, so Arabic is checked at the start and there is a choice
  // to go back to.
  set_setting("language", "ar");
  open("ar", host);
  make_writes_fail("language");
  find<QRadioButton>("language_en")->click();
  EXPECT_EQ(translator().current_language(), "ar");
  EXPECT_EQ(refreshes, 0);
  // The click itself has already moved the mark to English. After the failed write the page has to
  // set it back, or it would show a language that is neither stored nor spoken.
  EXPECT_TRUE(find<QRadioButton>("language_ar")->isChecked());
  EXPECT_FALSE(find<QRadioButton>("language_en")->isChecked());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].kind, MessageKind::Error);
  EXPECT_TRUE(boxes[0].text.contains("disk is full"));
}

TEST_F(SettingsTabTest, DarkModeIsStoredAndAppliedToTheOpenWindow) {
  QString applied;
  SettingsHost host;
  host.apply_appearance = [&](const QString& mode) { applied = mode; };
  open("en", host);
  find<QCheckBox>("dark_mode_switch")->click();
  EXPECT_EQ(get_setting("appearance_mode"), "dark");
  EXPECT_EQ(applied, "dark");
  // Without a main window the page applies the mode itself, colour pairs included.
  open("en");
  // Dark is stored by now, so the switch opens checked. It is turned off first, which makes the
  // click that follows end on dark.
  find<QCheckBox>("dark_mode_switch")->setChecked(false);
  find<QCheckBox>("dark_mode_switch")->click();
  EXPECT_TRUE(is_dark_mode());
  EXPECT_TRUE(tab->content_frame()->styleSheet().contains("#242424"));
}

TEST_F(SettingsTabTest, TheSaveReportsItsOutcome) {
  bool timer = false;
  SettingsHost host;
  host.restart_debt_notification_timer = [&] { timer = true; };
  open("en", host);
  // Thousands separators are refused, and the refused save must not restart the debt reminder
  // either.
  find<QLineEdit>("zakat_nisab_ent")->setText("2,295,000");
  find<QPushButton>("save_app_settings_btn")->click();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].kind, MessageKind::Warning);
  EXPECT_EQ(boxes[0].text, _("zakat_nisab_invalid"));
  EXPECT_FALSE(timer);

  // Arabic-Indic digits for 3000. They pass the number check: the next box is the write error and
  // not a second warning about the threshold.
  find<QLineEdit>("zakat_nisab_ent")->setText(u("٣٠٠٠"));
  make_writes_fail("decimal_places");
  find<QPushButton>("save_app_settings_btn")->click();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].kind, MessageKind::Error);
  EXPECT_EQ(boxes[1].text, _("save_failed_error", {QString("disk is full")}));
  // The accepted 3000 was not kept, because decimal_places failed in the same save. The store
  // still holds the value from before it.
  EXPECT_EQ(get_setting("zakat_nisab"), "2295000");
  EXPECT_FALSE(timer);
}

TEST_F(SettingsTabTest, TheStoreFieldsFillAMirroredGridAndSaveAsTyped) {
  for (const char* lang : {"ar", "en"}) {
    open(lang);
    tab->switch_subtab("store");
    flush_events();
    auto* card = store_page()->identity_card();
    const int name_x = card->entry("store_name")->mapTo(card, QPoint()).x();
    const int phone_x = card->entry("store_phone")->mapTo(card, QPoint()).x();
    if (QLatin1String(lang) == QLatin1String("ar")) {
      EXPECT_GT(name_x, phone_x);
    } else {
      EXPECT_LT(name_x, phone_x);
    }
    EXPECT_EQ(card->entry("store_name")->text(), u("متجر الأمل"));
    EXPECT_EQ(card->entry("store_email")->text(), "");
    // Labels lose their trailing colons; the identifiers keep their text whole.
    QStringList labels;
    // chopped(1) removes one character, the colon that ends the translated text. The identifier
    // label is compared without it, since its text has to stay unshortened.
    for (auto* l : card->findChildren<QLabel*>()) labels << l->text();
    EXPECT_TRUE(labels.contains(ic(u("🏪")) + " " + _("store_name").chopped(1))) << lang;
    EXPECT_TRUE(labels.contains(ic(u("🧾")) + " " + _("inv_rc_label"))) << lang;
    EXPECT_EQ(find<QLabel>("logo_caption")->text(), _("store_logo_label").chopped(1));
  }
  auto* card = store_page()->identity_card();
  // The blanks at both ends are deliberate: the field is stored exactly as typed, untrimmed.
  card->entry("store_email")->setText("  shop@example.com ");
  card->entry("store_name")->clear();
  find<QPushButton>("save_store_btn")->click();
  EXPECT_EQ(get_setting("store_email"), "  shop@example.com ");
  // A cleared name reads back as the fallback passed here, so to a caller it is the same as a name
  // that was never set.
  EXPECT_EQ(get_setting("store_name", "<none>"), "<none>");
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back().text, _("store_data_saved"));

  // One of the identifiers fails, and the new phone number typed with it must not be stored
  // either.
  make_writes_fail("statistical_id_no");
  card->entry("store_phone")->setText("0666");
  find<QPushButton>("save_store_btn")->click();
  EXPECT_EQ(boxes.back().kind, MessageKind::Error);
  EXPECT_EQ(get_setting("store_phone"), "0555-555-555");
}

TEST_F(SettingsTabTest, TheLogoPreviewFitsTheBoxWithoutEnlarging) {
  open("en");
  tab->switch_subtab("store");
  flush_events();
  auto* preview = find<QLabel>("logo_preview");
  EXPECT_EQ(preview->text(), _("default_logo"));
  EXPECT_EQ(find<QLabel>("logo_path_label")->text(), _("no_file"));
  // A picture of 400 by 200 is scaled by 104 / 400 = 0.26 to 104 by 52, keeping its proportions.
  // One of 50 by 80 fits already and keeps its size.
  struct Case {
    QSize picture;
    QSize shown;
  } cases[] = {{{400, 200}, {104, 52}}, {{50, 80}, {50, 80}}};
  for (const auto& c : cases) {
    // The upload lands under a fixed name with the suffix as it was given, so Logo.PNG becomes
    // store_logo.PNG and the second picture takes the place of the first.
    store_page()->logo_card()->upload_logo_file(picture("Logo.PNG", c.picture));
    EXPECT_EQ(preview->pixmap().size(), c.shown);
    EXPECT_TRUE(preview->text().isEmpty());
    EXPECT_EQ(find<QLabel>("logo_path_label")->text(), "store_logo.PNG");
  }
  EXPECT_EQ(boxes.back().text, _("logo_uploaded"));
  // A stored path whose file is gone shows the default state.
  QFile::remove("assets/store_logo.PNG");
  tab->switch_subtab("store");
  flush_events();
  EXPECT_EQ(find<QLabel>("logo_preview")->text(), _("default_logo"));
}

TEST_F(SettingsTabTest, LogLinesReachTheWindowOnlyWhileItLives) {
  // Declared before the window is opened and still alive when the window is destroyed further
  // down, so lines can be logged with nobody left to show them.
  CloudSyncManager manager;
  SettingsHost host;
  host.cloud_manager = &manager;
  open("en", host);
  auto* box = new QPlainTextEdit(tab);
  tab->set_log_box(box);
  manager.add_log(LogText::plain("first"));
  // Waiting for the manager's log is not enough. The line reaches the box through the event loop,
  // so the flush has to follow before the box is read.
  ASSERT_TRUE(manager.wait_for_log());
  flush_events();
  EXPECT_TRUE(box->toPlainText().contains("] first"));
  // A switch forgets the cloud page's box.
  tab->switch_subtab("app");
  manager.add_log(LogText::plain("second"));
  ASSERT_TRUE(manager.wait_for_log());
  flush_events();
  // The box belongs to the tab and outlives the switch, so it can still be read. It simply must
  // not receive new lines.
  EXPECT_FALSE(box->toPlainText().contains("second"));
  window.reset();
  manager.add_log(LogText::plain("after"));  // must neither crash nor reach a destroyed window
  ASSERT_TRUE(manager.wait_for_log());
  flush_events();
}

TEST_F(SettingsTabTest, APageBuiltInAScaledWindowStartsAtItsScale) {
  open("en");
  // Larger than the 1366 by 768 that open() gives the window, so the scale has grown before the
  // store page exists.
  ASSERT_TRUE(test::show_on_screen(window.get(), QSize(1920, 1080)));
  const int bar_font = tab->subtab_bar()->button("store")->font().pointSize();
  ASSERT_GT(bar_font, 14) << "the window is scaled up";
  tab->subtab_bar()->button("store")->click();
  flush_events();
  // The store page is built after the scaling took place, so it has to pick up the current scale
  // itself; no later resize does it.
  EXPECT_GT(find<QLabel>("store_title_lbl")->font().pointSize(), 20);
}

TEST_F(SettingsTabTest, CloudIconsComeFromTheProgramFolderAndMissingOnesAreEmpty) {
  auto icons = SettingsTab::load_cloud_icons();
  // Eleven entries although no icon file exists yet: a missing picture gives an empty icon under
  // its key and not a missing key.
  EXPECT_EQ(icons.size(), 11);
  for (const auto& icon : icons) EXPECT_TRUE(icon.isNull());
  QDir(dir->path()).mkpath("assets/nav_icons");
  QImage image(64, 64, QImage::Format_ARGB32);
  image.fill(Qt::white);
  ASSERT_TRUE(image.save(dir->file("assets/nav_icons/cloud_dark.png"), "PNG"));
  // The file exists but holds no image. It must end up empty like a missing one and not stop the
  // others from loading.
  QFile broken(dir->file("assets/nav_icons/lock_white.png"));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("not a picture");
  broken.close();
  icons = SettingsTab::load_cloud_icons();
  // The 64 by 64 picture comes back as 18 by 18, so icons are brought to their display size while
  // loading.
  EXPECT_EQ(icons.value("cloud_dark").size(), QSize(18, 18));
  EXPECT_TRUE(icons.value("lock_white").isNull());
  EXPECT_TRUE(icons.contains("store_dark"));
}

TEST_F(SettingsTabTest, WithoutAMainWindowTheWindowKeepsAManagerOfItsOwn) {
  open("en");
  CloudSyncManager* own = tab->cloud_manager();
  ASSERT_NE(own, nullptr);
  // The manager made by the tab names the tab as its app. That is where its log lines go, as the
  // box below shows.
  EXPECT_EQ(own->app(), tab);
  auto* box = new QPlainTextEdit(tab);
  tab->set_log_box(box);
  own->add_log(LogText::plain("from its own manager"));
  ASSERT_TRUE(own->wait_for_log());
  flush_events();
  EXPECT_TRUE(box->toPlainText().contains("from its own manager"));
}

TEST_F(SettingsTabTest, WithoutTheSettingsPermissionNothingIsShown) {
  UserData cashier;
  cashier.username = "cashier";
  cashier.role = "cashier";
  cashier.permissions = {"pos"};
  open("en", {}, cashier);
  // Without the permission there is no bar and no page, so both accessors return null and callers
  // have to check them.
  EXPECT_EQ(tab->subtab_bar(), nullptr);
  EXPECT_EQ(tab->current_page(), nullptr);
  EXPECT_NE(find<QLabel>("settings_refusal"), nullptr);
  // The role is still cashier; only the permission was added. What opens the window here is the
  // permission and not the role.
  UserData keeper = cashier;
  keeper.permissions << "settings";
  open("en", {}, keeper);
  EXPECT_NE(app_page(), nullptr);
}

TEST_F(SettingsTabTest, FieldNamesAreTranslatedAndClosedByTheirColonInEveryLanguage) {
  // The right-to-left mark on both sides of the Arabic text keeps the closing colon with the
  // right-to-left run, so it is drawn at the left end.
  const QString rlm{QChar(kRightToLeftMark)};
  const struct {
    const char* lang;
    QStringList shown;
  } cases[] = {
      {"ar", {rlm + u("العملة:") + rlm, rlm + u("قيمة النصاب (الزكاة):") + rlm, u("(مثال: ")}},
      {"en", {"Currency:", "Nisab value (Zakat):", "(e.g. "}},
      {"fr", {"Devise :", "Valeur du nisab (zakat) :", "(ex. : "}},
  };
  for (const auto& c : cases) {
    open(c.lang);
    QStringList texts;
    for (auto* label : app_page()->findChildren<QLabel*>()) texts << label->text();
    EXPECT_TRUE(texts.contains(c.shown[0])) << c.lang << " " << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(c.shown[1])) << c.lang << " " << texts.join('|').toStdString();
    // Compares the start alone, because the date that follows in the example is not fixed here.
    EXPECT_TRUE(find<QLabel>("date_example")->text().startsWith(c.shown[2])) << c.lang;
  }
}

// The store page with the long-texts shop's identity in its fields.
TEST_F(SettingsTabTest, EveryPageFitsTheTillScreensInEveryLanguage) {
  // Seeded before the first window is opened, so the store page reads the long texts into its
  // fields while it is built.
  test::seed_long_texts_shop();
  for (const char* lang : {"ar", "en", "fr"}) {
    for (const char* key : {"app", "store"}) {
      for (const QSize& size : test::kAuditSizes) {
        // A new window for each size: no scale or layout left from the previous size can hide a
        // page that does not fit this one.
        open(lang);
        tab->switch_subtab(key);
        ASSERT_TRUE(test::show_on_screen(window.get(), size));
        test::expect_layout_clean(window.get(), key);
      }
    }
  }
}

}  // namespace
}  // namespace pos::settings_ui
