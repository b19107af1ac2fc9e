#include "car_parts/add_part_form.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "car_parts/car_parts_catalog_tab.h"
#include "car_parts/contribution_panel.h"
#include "cloud/cloud_sync_manager.h"
#include "core/translator.h"
#include "fake_camera.h"
#include "logic/barcode_pictures.h"
#include "logic/catalog_fixture.h"
#include "support/cloud_stand_in.h"
#include "support/language_guard.h"
#include "support/layout_audit.h"
#include "support/open_dialogs.h"
#include "support/shown_boxes.h"
#include "support/widget_test_util.h"

namespace pos {
namespace {

using test::CloudReply;
using test::CloudStandIn;
using test::wait_until;

// Drops the left-to-right and right-to-left marks (U+200E, U+200F), so that a label can be
// compared with its bare translation whatever direction marks it carries.
QString plain(QString text) {
  text.remove(QChar(0x200E));
  text.remove(QChar(0x200F));
  return text;
}

class AddPartFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::point_at_stand_in(manager, cloud.base_url());
    // The slash in the first id and the missing id of the second maker are deliberate: the model
    // test needs one id that must be escaped in a path and one maker that cannot be used.
    cloud.on("GET", "/parts-catalog/manufacturers",
             {200, R"({"manufacturers": [{"id": "7/x", "name": "Renault"}, {"name": "Dacia"}]})"});
    cloud.on("GET", "/parts-catalog/countries",
             {200, R"({"countries": [{"name": "فرنسا"}, {"name": "فرنسا"}]})"});
  }
  void TearDown() override {
    window.reset();
    test::flush_events();
    cloud.stop();
  }

  // The page in a window, and its form once both lists are in.
  AddPartForm* open_form() {
    // Assigning here destroys an earlier window with its page, so a test may call this in a loop,
    // but pointers taken from the last round are then dead.
    window = std::make_unique<QWidget>();
    window->resize(1280, 720);
    auto* column = new QVBoxLayout(window.get());
    page = new CarPartsCatalogTab(window.get(), std::nullopt, &manager);
    column->addWidget(page);
    window->show();
    // The page searches by itself on opening. Waiting that out keeps its request from arriving
    // after a test has cleared the list of requests.
    EXPECT_TRUE(wait_until([&] { return !page->searching(); }));
    page->findChild<QPushButton*>("add_part_btn")->click();
    form = test::open_dialog<AddPartForm>(window.get());
    EXPECT_TRUE(form);
    // Three items are the select label at index 0 and the two scripted makers.
    EXPECT_TRUE(wait_until([&] { return combo("manufacturer_combo")->count() == 3; }));
    // Equal names are not merged: the label and the same country twice make three.
    EXPECT_TRUE(wait_until([&] { return combo("country_combo")->count() == 3; }));
    return form;
  }
  QLineEdit* entry(const char* name) const { return form->findChild<QLineEdit*>(name); }
  QComboBox* combo(const char* name) const { return form->findChild<QComboBox*>(name); }
  QPushButton* button(const char* name) const { return form->findChild<QPushButton*>(name); }
  ContributionPanel* panel(const char* name) const {
    return form->findChild<ContributionPanel*>(name);
  }
  QString status() const { return plain(form->findChild<QLabel*>("status_label")->text()); }
  QString panel_status(ContributionPanel* p) const {
    return plain(p->findChild<QLabel*>("panel_status")->text());
  }
  // Looked up at each call, so it follows the language set at that moment.
  QString select_label() const { return _("car_parts_catalog_pick_label"); }

  test::CatalogFolders folders;
  CloudStandIn cloud;
  CloudSyncManager manager;
  test::ShownBoxes shown;
  std::unique_ptr<QWidget> window;
  CarPartsCatalogTab* page = nullptr;
  AddPartForm* form = nullptr;
};

TEST_F(AddPartFormTest, TheCountryFollowsTheBarcodeOnlyWhileNoneIsChosen) {
  open_form();
  QLineEdit* barcode = entry("barcode_ent");
  QComboBox* country = combo("country_combo");
  // Two digits are too few for a guess; the third completes the prefix 613 and the country
  // appears.
  QTest::keyClicks(barcode, "61");
  EXPECT_EQ(country->currentText(), select_label());
  QTest::keyClicks(barcode, "3");
  EXPECT_EQ(country->currentText(), "الجزائر");
  barcode->clear();
  // Clearing the barcode does not clear the country, so the earlier guess counts as chosen and 622
  // does not replace it.
  QTest::keyClicks(barcode, "622");
  EXPECT_EQ(country->currentText(), "الجزائر");
  // Nothing chosen again: the next key guesses again.
  country->setCurrentIndex(0);
  // The End key changes no text, yet it is enough to guess again from the 622 already in the
  // entry.
  QTest::keyClick(barcode, Qt::Key_End);
  EXPECT_EQ(country->currentText(), "مصر");
  // A scan replaces the barcode as read and guesses once.
  country->setCurrentIndex(0);
  // The entry keeps the spaces around the scanned code, while the guess still finds 613 behind
  // them.
  form->on_barcode_scanned(" 6131 ");
  EXPECT_EQ(barcode->text(), " 6131 ");
  EXPECT_EQ(country->currentText(), "الجزائر");
  country->setCurrentText("تونس");
  // By its prefix 622 this scan would give the country seen above for 622, but the one set by hand
  // stays.
  form->on_barcode_scanned("6221");
  EXPECT_EQ(country->currentText(), "تونس");
}

TEST_F(AddPartFormTest, AListArrivingLateKeepsWhatTheUserChose) {
  // The reply is held back 600 ms to leave time to type before the list arrives. `open_form`
  // cannot be used here, since it returns only after the lists are in.
  cloud.on("GET", "/parts-catalog/countries",
           {200, R"({"countries": [{"name": "فرنسا"}]})", "application/json",
            std::chrono::milliseconds(600)});
  window = std::make_unique<QWidget>();
  window->resize(1280, 720);
  page = new CarPartsCatalogTab(window.get(), std::nullopt, &manager);
  (new QVBoxLayout(window.get()))->addWidget(page);
  window->show();
  page->open_add_part_dialog();
  form = test::open_dialog<AddPartForm>(window.get());
  QTest::keyClicks(entry("barcode_ent"), "613");
  EXPECT_EQ(combo("country_combo")->currentText(), "الجزائر");
  // The count reaches two, label and one country, when the late list is in. The guessed country is
  // not in that list, and its text must still survive the filling.
  ASSERT_TRUE(wait_until([&] { return combo("country_combo")->count() == 2; }));
  EXPECT_EQ(combo("country_combo")->currentText(), "الجزائر");
  EXPECT_EQ(combo("country_combo")->itemText(0), select_label());
}

TEST_F(AddPartFormTest, ThePartIsSentOnceAndASuccessClosesTheFormAndSearchesAgain) {
  // The 400 ms delay keeps the first request under way while the second click and the direct
  // `submit` follow, so a form without a guard would send three.
  cloud.on("POST", "/parts-catalog",
           {200, R"({"success": true})", "application/json", std::chrono::milliseconds(400)});
  open_form();
  static_cast<QLineEdit*>(page->findChild<QLineEdit*>("search_entry"))->setText("فلتر");
  // The outer spaces are there to be trimmed; in the models entry below, the space before the
  // comma is inside the text and is sent as typed.
  entry("name_ent")->setText(" فلتر زيت ");
  entry("barcode_ent")->setText("6130001");
  combo("manufacturer_combo")->setCurrentText("Renault");
  entry("models_ent")->setText("Clio ,Megane ");
  cloud.clear_requests();
  button("save_btn")->click();
  button("save_btn")->click();
  form->submit();
  EXPECT_FALSE(button("save_btn")->isEnabled());
  EXPECT_EQ(status(), _("car_parts_catalog_saving"));
  // The form may be deleted while the test waits. The `QPointer` turns null then, so the wait ends
  // whether the form is closing or already gone.
  QPointer<AddPartForm> open(form);
  ASSERT_TRUE(wait_until([&] { return !open || open->is_closing(); }));
  // The requests were cleared after the page's first search, so this one GET is the search that
  // follows the save.
  ASSERT_TRUE(wait_until([&] { return cloud.count("GET", "/parts-catalog") == 1; }));
  const auto sent = cloud.requests_to("POST", "/parts-catalog");
  ASSERT_EQ(sent.size(), 1u);
  // The body is compared as one text, so key order counts and untouched fields must go as empty
  // strings. The country is empty although the barcode begins with 613: `setText` is neither a key
  // press nor a scan, so nothing was guessed, and the select label is not sent as a country.
  EXPECT_EQ(sent[0].text(),
            R"({"activity_key": "spare_parts", "name": "فلتر زيت", "name_en": "", "name_fr": "", )"
            R"("reference_number": "", "barcode": "6130001", "manufacturer": "Renault", )"
            R"("country_of_origin": "", "category_key": "", "compatible_models": "Clio ,Megane"})");
  EXPECT_EQ(sent[0].header("X-API-Key"), QString("k1"));
  EXPECT_EQ(cloud.requests_to("GET", "/parts-catalog")[0].query_value("search"), QString("فلتر"));
}

TEST_F(AddPartFormTest, AFailedSaveLeavesTheFormToTryAgain) {
  // Three answers that must all count as failure: status 200 with success false, status 201 even
  // with success true, and status 200 with a body that is not JSON.
  struct Case {
    CloudReply reply;
  } const cases[] = {{{200, R"({"success": false})"}},
                     {{201, R"({"success": true})"}},
                     {{200, "<html>", "text/html"}}};
  open_form();
  entry("name_ent")->setText("x");
  // One form serves all the cases, so each round also shows that the failure before it left the
  // form able to send.
  for (const Case& c : cases) {
    cloud.on("POST", "/parts-catalog", c.reply);
    form->submit();
    ASSERT_TRUE(wait_until([&] { return button("save_btn")->isEnabled(); }));
    EXPECT_EQ(status(), _("car_parts_catalog_save_error"));
    EXPECT_EQ(entry("name_ent")->text(), "x");
  }
  EXPECT_FALSE(form->is_closing());
}

TEST_F(AddPartFormTest, NothingGoesWithoutANameAStoreOrAPictureTheUserChose) {
  open_form();
  cloud.clear_requests();
  // A name of spaces only counts as no name.
  entry("name_ent")->setText("  ");
  form->submit();
  ASSERT_EQ(shown.boxes.size(), 1u);
  EXPECT_EQ(shown.boxes[0].text, _("car_parts_catalog_name_required"));
  entry("name_ent")->setText("x");
  // An empty key means the store is not set up; the name is valid by now, so the second box can
  // come only from the key.
  manager.set_api_key(QString(""));
  form->submit();
  ASSERT_EQ(shown.boxes.size(), 2u);
  EXPECT_EQ(shown.boxes[1].text, _("car_parts_catalog_needs_setup"));
  // The key is put back so that the next refusal is due to the picture alone.
  manager.set_api_key(QString("k1"));
  // A local path is not a link. This refusal appears in the status label, not in a box, and the
  // save button stays enabled for another try.
  form->findChild<QWidget*>("image_row")
      ->findChild<QLineEdit*>("picture_entry")
      ->setText("/etc/passwd");
  form->submit();
  EXPECT_EQ(status(), _("car_parts_catalog_image_not_link"));
  EXPECT_TRUE(button("save_btn")->isEnabled());
  // One check for all three refusals: each must stop before anything is sent.
  EXPECT_TRUE(cloud.requests().empty());
}

TEST_F(AddPartFormTest, PanelsOpenAtTheEndOfTheForm) {
  open_form();
  QWidget* inner = form->findChild<QWidget*>("form");
  // The position in the form's layout stands for the order on screen, and it can be read without
  // waiting for a new layout.
  const auto index = [&](QWidget* w) { return inner->layout()->indexOf(w); };
  ContributionPanel* makers = panel("manufacturer_panel");
  ContributionPanel* countries = panel("country_panel");
  EXPECT_FALSE(makers->isVisible());
  button("manufacturer_plus_btn")->click();
  button("country_plus_btn")->click();
  EXPECT_TRUE(makers->isVisible());
  EXPECT_GT(index(makers), index(button("save_btn")));
  EXPECT_GT(index(countries), index(makers));
  makers->findChild<QLineEdit*>("new_name_ent")->setText("Kia");
  // The plus button toggles its panel. Shown again, the panel goes to the end, now after the
  // countries panel, and keeps the name typed before it was hidden.
  button("manufacturer_plus_btn")->click();
  EXPECT_FALSE(makers->isVisible());
  button("manufacturer_plus_btn")->click();
  EXPECT_GT(index(makers), index(countries));
  EXPECT_EQ(makers->name(), "Kia");
}

TEST_F(AddPartFormTest, AShownPanelKeepsAnEightPixelGapBelowIt) {
  open_form();
  QWidget* inner = form->findChild<QWidget*>("form");
  ContributionPanel* makers = panel("manufacturer_panel");
  ContributionPanel* countries = panel("country_panel");
  // Gives the height of the spacer right after a widget, or -1 when the widget is last or is
  // followed by something other than a spacer.
  const auto gap_after = [&](QWidget* w) {
    QLayoutItem* next = inner->layout()->itemAt(inner->layout()->indexOf(w) + 1);
    return next && next->spacerItem() ? next->spacerItem()->sizeHint().height() : -1;
  };
  button("manufacturer_plus_btn")->click();
  button("country_plus_btn")->click();
  test::flush_events();
  EXPECT_EQ(makers->geometry().top(), button("save_btn")->geometry().bottom() + 1);
  // `bottom()` of a `QRect` is the last row inside it, hence the extra 1: with a bottom of 299 and
  // the next top at 308, the gap is 308 - 299 - 1 = 8.
  EXPECT_EQ(countries->geometry().top() - makers->geometry().bottom() - 1, 8);
  EXPECT_EQ(gap_after(countries), 8);
  // Hidden, a panel takes its gap along; shown again, it brings it back at the end.
  const int items = inner->layout()->count();
  button("manufacturer_plus_btn")->click();
  // Two items fewer: the panel and its own spacer. A spacer left behind would add 8 pixels at
  // every toggle.
  EXPECT_EQ(inner->layout()->count(), items - 2);
  button("manufacturer_plus_btn")->click();
  test::flush_events();
  EXPECT_EQ(inner->layout()->count(), items);
  EXPECT_EQ(makers->geometry().top() - countries->geometry().bottom() - 1, 8);
  EXPECT_EQ(gap_after(makers), 8);
}

TEST_F(AddPartFormTest, TheCameraButtonFollowsTheBarcodeAndItsCodeGuessesTheCountry) {
  // An EAN-13 is twelve digits and a check digit. Here the odd places add up to 18 and the even
  // ones to 13, which count three times: 18 + 39 = 57, so the check digit is 3.
  const QString code = test::ean13_with_check("613000123456");
  for (const char* lang : {"ar", "en"}) {
    // Set before the form is built, so that its texts and direction follow the language.
    test::LanguageGuard language(lang);
    open_form();
    auto camera = std::make_shared<test::FakeCamera>();
    camera->push(test::frame_with(test::ean13_picture("613000123456"), QSize(640, 480)));
    CameraAccess access;
    access.support = [] { return CameraSupport::Ready; };
    access.open = [camera](QObject*) { return camera; };
    access.clock = test::still_clock();
    // Each round has a new page, so the camera must be handed over again, and before the scan
    // button is clicked.
    page->set_camera_access(access);
    QLineEdit* barcode = entry("barcode_ent");
    QPushButton* scan = button("scan_btn");
    ASSERT_TRUE(scan);
    EXPECT_EQ(scan->text(), "📷");
    // After the field toward the end side: left of it in Arabic, right of it in English.
    if (QLatin1String(lang) == QLatin1String("ar")) {
      EXPECT_LT(scan->mapTo(form, QPoint()).x(), barcode->mapTo(form, QPoint()).x()) << lang;
    } else {
      EXPECT_GT(scan->mapTo(form, QPoint()).x(), barcode->mapTo(form, QPoint()).x()) << lang;
    }
    // The old text shows that a scan replaces the entry and does not add to it; being set by
    // `setText`, it guesses no country that would block the later guess.
    barcode->setText("999");
    scan->click();
    ASSERT_TRUE(wait_until([&] { return barcode->text() == code; })) << lang;
    EXPECT_EQ(combo("country_combo")->currentText(), "الجزائر") << lang;
    EXPECT_TRUE(barcode->hasFocus()) << lang;
  }
}

TEST_F(AddPartFormTest, ASavedManufacturerIsReloadedAndChosen) {
  open_form();
  button("manufacturer_plus_btn")->click();
  ContributionPanel* makers = panel("manufacturer_panel");
  // Saving with an empty name is refused in the panel's own status line, not in the form's.
  makers->findChild<QPushButton*>("panel_save_btn")->click();
  EXPECT_EQ(panel_status(makers), _("car_parts_catalog_name_required"));
  // Scripted only after the form has loaded its lists, so this answer can reach the combo only
  // through the reload that follows the save.
  cloud.on("GET", "/parts-catalog/manufacturers",
           {200, R"({"manufacturers": [{"id": 1, "name": "Renault"}, {"id": 9, "name": "Kia"}]})"});
  makers->findChild<QLineEdit*>("new_name_ent")->setText(" Kia ");
  makers->findChild<QLineEdit*>("new_models_ent")->setText("Rio , Picanto");
  cloud.clear_requests();
  makers->findChild<QPushButton*>("panel_save_btn")->click();
  // The first list had no Kia, so this text proves both the reload and the choice.
  ASSERT_TRUE(wait_until([&] { return combo("manufacturer_combo")->currentText() == "Kia"; }));
  EXPECT_FALSE(makers->isVisible());
  // The panel is emptied after a save, unlike after a mere hiding, which keeps the text.
  EXPECT_EQ(makers->name(), "");
  const auto sent = cloud.requests_to("POST", "/parts-catalog/manufacturers");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].text(),
            R"({"activity_key": "spare_parts", "name": "Kia", "models": "Rio , Picanto"})");
  EXPECT_EQ(sent[0].header("X-Store-ID"), QString("s1"));
}

TEST_F(AddPartFormTest, AModelNeedsAManufacturerWithAnIdAndJoinsTheList) {
  open_form();
  button("model_plus_btn")->click();
  ContributionPanel* models = panel("model_panel");
  models->findChild<QLineEdit*>("new_name_ent")->setText("Clio 5");
  models->findChild<QPushButton*>("panel_save_btn")->click();
  EXPECT_EQ(panel_status(models), _("car_parts_catalog_pick_manufacturer_first"));
  combo("manufacturer_combo")->setCurrentText("Dacia");  // listed without an id
  models->findChild<QPushButton*>("panel_save_btn")->click();
  EXPECT_EQ(panel_status(models), _("car_parts_catalog_pick_manufacturer_first"));
  combo("manufacturer_combo")->setCurrentText("Renault");
  // The entry is split at commas, its parts trimmed and empty ones dropped before the new model
  // joins: " Clio 4 ,, Megane" gives "Clio 4" and "Megane", then "Clio 5".
  entry("models_ent")->setText(" Clio 4 ,, Megane");
  cloud.clear_requests();
  models->findChild<QPushButton*>("panel_save_btn")->click();
  ASSERT_TRUE(wait_until([&] { return entry("models_ent")->text() == "Clio 4, Megane, Clio 5"; }));
  // One request in all: adding a model does not reload the lists, and the two refused saves came
  // before the clearing.
  ASSERT_EQ(cloud.requests().size(), 1u);
  // The slash of the id "7/x" must go as %2F, or the server would see two path segments.
  EXPECT_EQ(cloud.requests()[0].target, "/parts-catalog/manufacturers/7%2Fx/models");
  EXPECT_FALSE(models->isVisible());
}

TEST_F(AddPartFormTest, TheFormFitsEveryScreen) {
  for (const char* lang : test::kAuditLanguages) {
    test::LanguageGuard language(lang);
    for (const QSize size : test::kAuditSizes) {
      // Built anew for each size, with two panels open to make the form longer than it is on
      // opening.
      open_form();
      button("manufacturer_plus_btn")->click();
      button("model_plus_btn")->click();
      ASSERT_TRUE(test::show_on_screen(window.get(), size));
      test::wait_layout_settled(window.get());
      test::expect_layout_clean(window.get(), "add-part form");
    }
  }
}

}  // namespace
}  // namespace pos
