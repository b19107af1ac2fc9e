#include <gtest/gtest.h>

#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "car_parts/car_parts_catalog_tab.h"
#include "car_parts/catalog_grid_window.h"
#include "cloud/cloud_sync_manager.h"
#include "core/translator.h"
#include "logic/catalog_fixture.h"
#include "support/cloud_stand_in.h"
#include "support/language_guard.h"
#include "support/layout_audit.h"
#include "support/widget_test_util.h"

namespace pos {
namespace {

using test::CloudReply;
using test::CloudStandIn;
using test::wait_until;

class CatalogPickersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::point_at_stand_in(manager, cloud.base_url());
    window = std::make_unique<QWidget>();
    window->resize(1280, 720);
    page = new CarPartsCatalogTab(window.get(), std::nullopt, &manager);
    (new QVBoxLayout(window.get()))->addWidget(page);
    window->show();
    // The test has set no reply for this first search yet, so just its end is awaited and its
    // outcome is not looked at.
    EXPECT_TRUE(wait_until([&] { return !page->searching(); }));
  }
  void TearDown() override {
    // The window owns the page and the grid windows below it, so they all go before the events are
    // flushed and the server stops.
    window.reset();
    test::flush_events();
    cloud.stop();
  }
  // The open grid windows, oldest first.
  QList<CatalogGridWindow*> grids() const {
    QList<CatalogGridWindow*> open;
    // A window that is closing can still be a child for a while; leaving it out makes the list
    // change as soon as closing begins.
    for (CatalogGridWindow* w : window->findChildren<CatalogGridWindow*>())
      if (!w->is_closing()) open << w;
    return open;
  }
  // Null when no grid window is open; otherwise the last in the list, since a new child is added
  // at the end.
  CatalogGridWindow* newest() const { return grids().isEmpty() ? nullptr : grids().last(); }
  // Card names by grid cell, "" for an empty cell.
  static QString cell(CatalogGridWindow* w, int row, int column) {
    auto* grid = w->findChild<QWidget*>("grid");
    QLayoutItem* item = static_cast<QGridLayout*>(grid->layout())->itemAtPosition(row, column);
    // An unused cell has no layout item, and an item may hold no widget; both count as empty.
    if (!item || !item->widget()) return QString();
    QString name = item->widget()->findChild<QLabel*>("card_name")->text();
    name.remove(QChar(0x200F));
    return name;
  }
  static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
  // Unlike cell(), this does not check for an empty place, so the cell must be known to hold a
  // card.
  QWidget* card(CatalogGridWindow* w, int row, int column) const {
    auto* grid = static_cast<QGridLayout*>(w->findChild<QWidget*>("grid")->layout());
    return grid->itemAtPosition(row, column)->widget();
  }

  test::CatalogFolders folders;
  CloudStandIn cloud;
  CloudSyncManager manager;
  std::unique_ptr<QWidget> window;
  CarPartsCatalogTab* page = nullptr;
};

TEST_F(CatalogPickersTest, AGridKeepsEachRecordInItsCellInEveryLanguage) {
  // The second name is blank and the third has spaces around it: a blank record leaves its cell
  // empty instead of moving the others up, and names are trimmed.
  cloud.on("GET", "/parts-catalog/categories",
           {200, R"({"categories": [{"name_ar": "زيوت"}, {"name_ar": "  "}, {"name_ar": " فلاتر "},
                                    {"name_ar": "إطارات"}, {"name_ar": "أضواء"}]})"});
  QStringList picked;
  page->open_image_grid_picker(page, "x", "/parts-catalog/categories", "categories", "name_ar",
                               "image_url", [&](const QString& name) { picked << name; },
                               {{"activity", "spare_parts"}});
  // The grid window exists as soon as the picker call returns; its list comes later, hence the
  // wait on loaded().
  CatalogGridWindow* w = newest();
  ASSERT_TRUE(wait_until([&] { return w->loaded(); }));
  EXPECT_EQ(cell(w, 0, 0), "زيوت");
  EXPECT_EQ(cell(w, 0, 1), "");
  EXPECT_EQ(cell(w, 0, 2), "فلاتر");
  EXPECT_EQ(cell(w, 0, 3), "إطارات");
  // Rows have four columns: the fifth record has index 4, and 4 / 4 = 1 with remainder 0 puts it
  // in row 1, column 0.
  EXPECT_EQ(cell(w, 1, 0), "أضواء");
  // Column 0 stays at the left in Arabic, once the grid's layout has placed the cards.
  ASSERT_TRUE(wait_until([&] { return card(w, 0, 0)->x() != card(w, 0, 2)->x(); }));
  EXPECT_LT(card(w, 0, 0)->x(), card(w, 0, 2)->x());
  // Picking closes the window, which may delete it, so it is watched through a QPointer from here
  // on.
  QPointer<CatalogGridWindow> open(w);
  // The click lands on the picture inside the card, which must count as a click on the card.
  click(card(w, 0, 2)->findChild<QLabel*>("card_picture"));
  // Checked without a wait, so the callback has to run during the click.
  EXPECT_EQ(picked, QStringList{"فلاتر"});
  ASSERT_TRUE(wait_until([&] { return !open || open->is_closing(); }));
  EXPECT_EQ(cloud.requests_to("GET", "/parts-catalog/categories")[0].query,
            (std::vector<std::pair<QString, QString>>{{"activity", "spare_parts"}}));
}

TEST_F(CatalogPickersTest, NoListShowsOnlyTheNoResultsLine) {
  cloud.on("GET", "/parts-catalog/countries", {500, "down"});
  page->open_image_grid_picker(page, "x", "/parts-catalog/countries", "countries", "name",
                               "flag_url", [](const QString&) {}, {});
  CatalogGridWindow* w = newest();
  // A failed request ends the loading too, so loaded() turns true here.
  ASSERT_TRUE(wait_until([&] { return w->loaded(); }));
  EXPECT_TRUE(w->findChild<QLabel*>("no_results_lbl"));
  EXPECT_FALSE(w->findChild<QWidget*>("grid"));
  // The lookup finds hidden labels as well, so the loading line must be deleted and not merely
  // hidden.
  EXPECT_FALSE(w->findChild<QLabel*>("loading_lbl"));
}

TEST_F(CatalogPickersTest, CardPicturesShrinkToFitKeepingTheirShape) {
  const auto png = [](QSize size) {
    QImage image(size, QImage::Format_RGB32);
    // A new QImage holds undefined pixels until it is filled.
    image.fill(Qt::blue);
    QByteArray bytes;
    // The buffer writes into `bytes`, which gives the encoded PNG without a file.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
  };
  cloud.on("GET", "/img/wide.png", {200, png(QSize(300, 150)), "image/png"});
  cloud.on("GET", "/img/small.png", {200, png(QSize(40, 40)), "image/png"});
  cloud.on("GET", "/parts-catalog/countries",
           {200, (R"({"countries": [{"name": "a", "flag_url": ")" + cloud.base_url() +
                  R"(/img/wide.png"}, {"name": "b", "flag_url": ")" + cloud.base_url() +
                  R"(/img/small.png"}, {"name": "c", "flag_url": "ftp://x/y.png"}]})")
                     .toUtf8()});
  page->open_image_grid_picker(page, "x", "/parts-catalog/countries", "countries", "name",
                               "flag_url", [](const QString&) {}, {});
  CatalogGridWindow* w = newest();
  ASSERT_TRUE(wait_until([&] { return w->loaded(); }));
  const auto picture = [&](int column) {
    return card(w, 0, column)->findChild<QLabel*>("card_picture");
  };
  // Just the first two are awaited: the third has an ftp address and keeps its placeholder.
  ASSERT_TRUE(
      wait_until([&] { return !picture(0)->pixmap().isNull() && !picture(1)->pixmap().isNull(); }));
  // 300 x 150 is scaled by 56 / 300, which gives 56 x 28. The 40 x 40 picture already fits and is
  // not enlarged.
  EXPECT_EQ(picture(0)->pixmap().size(), QSize(56, 28));
  EXPECT_EQ(picture(1)->pixmap().size(), QSize(40, 40));
  EXPECT_EQ(picture(2)->text(), "🏷");
}

TEST_F(CatalogPickersTest, TheVehiclePickerHandsBackTheWholeModelAndClosesBothWindows) {
  cloud.on("GET", "/parts-catalog/manufacturers",
           {200, R"({"manufacturers": [{"id": 5, "name": " Renault "}, {"name": "Kia"}]})"});
  cloud.on("GET", "/parts-catalog/models",
           {200, R"({"models": [{"model_name": "Clio", "year_from": 1998, "year_to": 2004,
                                 "extra": "kept"}, {"model_name": "Megane"}]})"});
  // Counting the calls shows that the choice is reported once, and that going back from the first
  // model window reports nothing.
  int calls = 0;
  QString maker;
  json::Value model;
  page->open_vehicle_picker(page, [&](const QString& name, const json::Value& m) {
    ++calls;
    maker = name;
    model = m;
  });
  CatalogGridWindow* makers = newest();
  ASSERT_TRUE(wait_until([&] { return makers->loaded(); }));
  // A manufacturer without an id asks for models without one; closing its window goes back.
  click(card(makers, 0, 1));
  CatalogGridWindow* kia = newest();
  // If no second window had opened, newest() would still be the manufacturers' window and the
  // steps below would close the wrong one.
  ASSERT_NE(kia, makers);
  ASSERT_TRUE(wait_until([&] { return kia->loaded(); }));
  // Requests are recorded in order: index 0 is the one for Kia, index 1 below the one for Renault.
  EXPECT_TRUE(cloud.requests_to("GET", "/parts-catalog/models")[0].query.empty());
  kia->close_modal();
  // The manufacturers' window stayed open underneath and is the newest again once the model window
  // starts to close.
  EXPECT_EQ(newest(), makers);

  click(card(makers, 0, 0));
  CatalogGridWindow* renault = newest();
  // The list says " Renault " with spaces; the title, like the name given to the callback, is
  // trimmed.
  EXPECT_EQ(renault->lbl_title()->text().remove(QChar(0x200F)), "Renault");
  ASSERT_TRUE(wait_until([&] { return renault->loaded(); }));
  EXPECT_EQ(cloud.requests_to("GET", "/parts-catalog/models")[1].query_value("manufacturer_id"),
            QString("5"));
  EXPECT_EQ(card(renault, 0, 0)
                ->findChild<QLabel*>("years_label")
                ->text()
                .remove(QChar(0x200F))
                .remove(QChar(0x200E)),
            "1998 - 2004");
  // Megane has no years, so its card has no years label at all.
  EXPECT_FALSE(card(renault, 0, 1)->findChild<QLabel*>("years_label"));
  click(card(renault, 0, 0)->findChild<QLabel*>("years_label"));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(maker, "Renault");
  // "extra" is a field the test made up: the callback gets the model record as it came, not a
  // selection of known fields.
  EXPECT_EQ(model.find("extra")->as_string(), "kept");
  // Both windows must go after a pick, while closing the model window by hand left the first one
  // open.
  EXPECT_TRUE(wait_until([&] { return grids().isEmpty(); }));
}

TEST_F(CatalogPickersTest, NamesWrapAtTheirOwnWidthInsideWiderCards) {
  cloud.on("GET", "/parts-catalog/manufacturers",
           {200, R"({"manufacturers": [{"id": 1, "name": "Mercedes-Benz Trucks and Buses"},
                                       {"id": 2, "name": "Kia"}]})"});
  cloud.on("GET", "/parts-catalog/models",
           {200, R"({"models": [{"model_name": "Sprinter Long Wheelbase Van 2.2"}]})"});
  page->open_vehicle_picker(page, [](const QString&, const json::Value&) {});
  CatalogGridWindow* makers = newest();
  ASSERT_TRUE(wait_until([&] { return makers->loaded(); }));
  // The manufacturers' window stays open under the models, so the cards of both can be measured
  // below.
  click(card(makers, 0, 0));
  CatalogGridWindow* models = newest();
  ASSERT_TRUE(wait_until([&] { return models->loaded(); }));
  ASSERT_TRUE(test::show_on_screen(window.get(), QSize(1280, 720)));
  test::wait_layout_settled(window.get());
  test::expect_layout_clean(window.get(), "long names");
  struct Case {
    CatalogGridWindow* w;
    // The widest a name may be, in pixels: 100 on manufacturer cards and 110 on model cards.
    int wrap;
  } const cases[] = {{makers, 100}, {models, 110}};
  for (const Case& c : cases) {
    QWidget* long_card = card(c.w, 0, 0);
    auto* name = long_card->findChild<QLabel*>("card_name");
    EXPECT_LE(name->width(), c.wrap);
    // The card has to be wider than 108 or 118 pixels; otherwise the card's own width, not the
    // name's limit, could be what makes the text wrap.
    EXPECT_GT(long_card->width(), c.wrap + 8);
    EXPECT_GE(name->height(), 2 * name->fontMetrics().height()) << "wrapped onto lines";
    // One pixel is allowed because an odd difference in width cannot be split evenly. geometry()
    // is relative to the label's parent and rect() to the card, so the card must be that parent.
    EXPECT_LE(std::abs(name->geometry().center().x() - long_card->rect().center().x()), 1);
  }
}

TEST_F(CatalogPickersTest, PickersFitEveryScreen) {
  // Six manufacturers fill more than one row of four, and both lists mix short names with long
  // ones.
  cloud.on(
      "GET", "/parts-catalog/manufacturers",
      {200, R"({"manufacturers": [{"id": 1, "name": "Renault"}, {"id": 2, "name": "Mercedes-Benz"},
                                       {"id": 3, "name": "Peugeot"}, {"id": 4, "name": "Volkswagen"},
                                       {"id": 5, "name": "Dacia"},
                                       {"id": 6, "name": "Société Nationale des Véhicules Industriels"}]})"});
  cloud.on("GET", "/parts-catalog/models",
           {200, R"({"models": [{"model_name": "Clio", "year_from": 1998, "year_to": 2004},
                                {"model_name": "Megane"}, {"model_name": "Kangoo", "year_to": 2010},
                                {"model_name": "Megane Grandtour Estate Phase II", "year_from": 2008,
                                 "year_to": 2016}]})"});
  for (const char* lang : test::kAuditLanguages) {
    test::LanguageGuard language(lang);
    for (const QSize size : test::kAuditSizes) {
      // The page is built once in SetUp and the window is resized for each round; the pickers are
      // opened anew under the guard and so take its language.
      ASSERT_TRUE(test::show_on_screen(window.get(), size));
      page->open_vehicle_picker(page, [](const QString&, const json::Value&) {});
      CatalogGridWindow* makers = newest();
      ASSERT_TRUE(wait_until([&] { return makers->loaded(); }));
      test::wait_layout_settled(window.get());
      test::expect_layout_clean(window.get(), "manufacturer picker");
      click(card(makers, 0, 0));
      CatalogGridWindow* models = newest();
      ASSERT_TRUE(wait_until([&] { return models->loaded(); }));
      test::wait_layout_settled(window.get());
      test::expect_layout_clean(window.get(), "model picker");
      // Both are closed, the upper one first, so the next round starts with no open grid window
      // and newest() finds its own.
      models->close_modal();
      makers->close_modal();
    }
  }
}

}  // namespace
}  // namespace pos
