/*
 * Drives the product form through its named widgets and checks what a save, a delete or a barcode
 * lookup leaves behind. A test adds rows, opens the form with `open`, fills fields and clicks
 * buttons. It then reads the product table, the message boxes the fixture collects in `boxes`, and
 * the reload counter. The form works on the test's own category maps through pointers, so a
 * category it adds shows up there. The catalog tests add a local HTTP server, whose answers come
 * later, so they wait before they check.
 */
#include "products_editor/product_editor.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <algorithm>

#include "cloud/cloud_sync_manager.h"
#include "core/translator.h"
#include "editor_dialog_fixture.h"
#include "support/cloud_stand_in.h"

namespace pos {
namespace {

using test::flush_events;
using test::wait_until;

// Holds a plain parent widget, the category maps and a user for the form. The parent is no
// CategoryDialogHost, so a form opened on it has no quick-add button.
class ProductEditorTest : public test::EditorDialogTest {
 protected:
  void SetUp() override {
    EditorDialogTest::SetUp();
    // Arabic is set before a form opens, because the expected texts, such as the default unit
    // "قطعة", are in the interface language.
    translator().set_language("ar");
    root = std::make_unique<QWidget>();
    root->resize(1100, 1000);
    root->show();
    drinks = add_category("مشروبات", "Drinks");
    // The two maps mirror each other, name to id and id to name, and must be filled together.
    by_display.set("مشروبات", drinks);
    by_id.insert(drinks, "مشروبات");
    user.full_name = "Sara";
  }
  // The order matters: catalog work may still be running when a test ends, so it is waited for
  // first, then its pending events are handled while the widgets still exist, and then the parent
  // and the form go.
  void TearDown() override {
    EXPECT_TRUE(products::wait_for_shared_catalog_idle(std::chrono::seconds(20)));
    flush_events();
    root.reset();
    EditorDialogTest::TearDown();
  }

  // With no arguments this opens an empty form for a new product. The side and anchor follow the
  // language: "left" and "w" when it reads left to right, otherwise "right" and "e". Returns null
  // when the product to edit is not found.
  ProductEditorDialog* open(const std::optional<EditedProduct>& product = std::nullopt,
                            CloudSyncManager* cloud = nullptr,
                            const std::optional<ProductPrefill>& prefill = std::nullopt) {
    const bool ltr = is_ltr();
    return open_add_product_dialog(
        root.get(), PageColors{}, ltr, ltr ? "left" : "right", ltr ? "w" : "e", user, &by_display,
        &by_id, [this] { ++reloads; }, product, prefill, cloud);
  }
  static EditedProduct list_row(const QString& name, const QString& barcode) {
    return {name, barcode};
  }

  std::unique_ptr<QWidget> root;
  products::CategoryDisplayMap by_display;
  products::CategoryIdMap by_id;
  qint64 drinks = 0;
  UserData user;
  // How often the form asked its page to reload the product list.
  int reloads = 0;
};

TEST_F(ProductEditorTest, FilledFormSavesAndReopensWithTheSameValues) {
  ProductEditorDialog* d = open();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->tabs()->count(), 4);
  EXPECT_FALSE(d->button("delete_btn"));
  // New-product defaults.
  EXPECT_EQ(d->entry("cost_ent")->text(), "0");
  EXPECT_EQ(d->entry("min_stock_ent")->text(), "5");
  EXPECT_EQ(d->entry("unit_name_ent")->text(), "قطعة");
  EXPECT_EQ(d->entry("unit_count_ent")->text(), "1");
  EXPECT_TRUE(d->option("show_on_website_var")->isChecked());
  // `isHidden` reads the widget's own flag, so the check holds even when the part sits on a tab
  // that is not in front. `isVisible` would be false there in any case.
  EXPECT_TRUE(d->part("unit_details_frame")->isHidden());
  EXPECT_TRUE(d->part("discount_details_frame")->isHidden());

  const QString picture = make_picture("shot.png");
  // The figures differ from one another, so a value saved to the wrong column shows up when the
  // product is reopened.
  d->entry("barcode_ent")->setText("6131");
  d->entry("name_ent")->setText("عصير");
  d->other_name_entry("en")->setText("Juice");
  d->other_name_entry("fr")->setText("Jus");
  d->entry("cost_ent")->setText("80");
  d->entry("price_special_ent")->setText("95.5");
  d->entry("price_wholesale_ent")->setText("90");
  d->entry("price_semi_wholesale_ent")->setText("92");
  d->entry("price_retail_ent")->setText("100");
  d->entry("stock_ent")->setText("24");
  d->entry("min_stock_ent")->setText("6");
  d->category_combo()->setEditText("مشروبات");
  d->entry("image_path_var")->setText(picture);
  d->entry("location_ent")->setText("A-3");
  d->entry("unit_name_ent")->setText("علبة");
  d->entry("unit_count_ent")->setText("12");
  // Derives the carton figures from the piece figures and the count per carton: 24 / 12 gives
  // "2.00" in stock and 6 / 12 gives "0.50" as the minimum.
  d->update_carton_quantities();
  EXPECT_EQ(d->entry("unit_stock_ent")->text(), "2.00");
  EXPECT_EQ(d->entry("unit_min_stock_ent")->text(), "0.50");
  d->option("can_sell_by_unit_var")->setChecked(true);
  EXPECT_FALSE(d->part("unit_details_frame")->isHidden());
  d->entry("unit_retail_price_ent")->setText("1150");
  d->entry("unit_cost_ent")->setText("900");
  d->option("is_pinned_var")->setChecked(true);
  d->option("is_discounted_var")->setChecked(true);
  // The label repeats the retail price as it was typed, "100", without the two decimals a reopened
  // form shows.
  EXPECT_EQ(d->label("old_price_label")->text(), _("pt_sale_price_label", {"100"}));
  d->entry("discount_price_ent")->setText("85");
  d->option("is_carton_discounted_var")->setChecked(true);
  d->entry("carton_discount_price_ent")->setText("1000");
  d->entry("expiry_date_ent")->setText("2026-12-31");
  d->option("show_expiry_var")->setChecked(true);
  d->entry("unit_en_ent")->setText("Box");
  d->entry("unit_fr_ent")->setText("Boîte");
  d->button("save_btn")->click();

  // An ASSERT, because `boxes[0]` is read next and must exist.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].kind, MessageKind::Info);
  EXPECT_EQ(boxes[0].text, _("pt_product_saved"));
  EXPECT_FALSE(d->winfo_exists());
  EXPECT_EQ(reloads, 1);
  // Lets the closed form finish its pending events before another one opens on the same parent.
  flush_events();

  ProductEditorDialog* e = open(list_row("عصير", "6131"));
  ASSERT_TRUE(e);
  EXPECT_TRUE(e->button("delete_btn"));
  EXPECT_EQ(e->entry("barcode_ent")->text(), "6131");
  EXPECT_EQ(e->entry("name_ent")->text(), "عصير");
  EXPECT_EQ(e->other_name_entry("en")->text(), "Juice");
  EXPECT_EQ(e->other_name_entry("fr")->text(), "Jus");
  // Prices and stock come back with two decimals, so 80 reads "80.00" and 95.5 reads "95.50". The
  // count per carton stays a whole number, "12".
  EXPECT_EQ(e->entry("cost_ent")->text(), "80.00");
  EXPECT_EQ(e->entry("price_special_ent")->text(), "95.50");
  EXPECT_EQ(e->entry("price_retail_ent")->text(), "100.00");
  EXPECT_EQ(e->entry("stock_ent")->text(), "24.00");
  EXPECT_EQ(e->entry("min_stock_ent")->text(), "6.00");
  EXPECT_EQ(e->category_combo()->currentText(), "مشروبات");
  // The field no longer holds the path that was chosen: the save keeps the picture under the
  // assets folder with a name of its own.
  EXPECT_TRUE(e->entry("image_path_var")->text().startsWith("assets/product_"));
  EXPECT_EQ(e->entry("location_ent")->text(), "A-3");
  EXPECT_EQ(e->entry("unit_name_ent")->text(), "علبة");
  EXPECT_EQ(e->entry("unit_count_ent")->text(), "12");
  EXPECT_TRUE(e->option("can_sell_by_unit_var")->isChecked());
  EXPECT_EQ(e->entry("unit_retail_price_ent")->text(), "1150.00");
  EXPECT_EQ(e->entry("unit_stock_ent")->text(), "2.00");
  EXPECT_TRUE(e->option("is_pinned_var")->isChecked());
  EXPECT_TRUE(e->option("is_discounted_var")->isChecked());
  EXPECT_EQ(e->entry("discount_price_ent")->text(), "85.00");
  EXPECT_TRUE(e->option("is_carton_discounted_var")->isChecked());
  EXPECT_EQ(e->entry("carton_discount_price_ent")->text(), "1000.00");
  EXPECT_EQ(e->entry("expiry_date_ent")->text(), "2026-12-31");
  EXPECT_TRUE(e->option("show_expiry_var")->isChecked());
  EXPECT_EQ(e->entry("unit_en_ent")->text(), "Box");
  EXPECT_EQ(e->entry("unit_fr_ent")->text(), "Boîte");

  // Saving again without a change keeps the stored picture and writes no new file.
  const QStringList assets = asset_files();
  e->button("save_btn")->click();
  EXPECT_EQ(asset_files(), assets);
  // A save without changes still counts as a save, so the list is reloaded a second time.
  EXPECT_EQ(reloads, 2);
}

TEST_F(ProductEditorTest, WarningsKeepTheFormOpen) {
  ProductEditorDialog* d = open();
  d->entry("barcode_ent")->setText("1");
  d->entry("name_ent")->setText("x");
  d->button("save_btn")->click();  // no category
  d->category_combo()->setEditText("مشروبات");
  // A decimal comma is not accepted as a number. The category is valid by now, so this save gets
  // as far as the price, and the error names that field.
  d->entry("price_retail_ent")->setText("12,5");
  d->button("save_btn")->click();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, _("pt_category_required"));
  EXPECT_EQ(boxes[1].kind, MessageKind::Error);
  EXPECT_EQ(boxes[1].text, _("inv_save_error", {_("invalid_input", {_("pt_retail_price")})}));
  EXPECT_TRUE(d->winfo_exists());
  // A refused save writes no row and does not reload the list.
  EXPECT_EQ(product_count(), 0);
  EXPECT_EQ(reloads, 0);
}

TEST_F(ProductEditorTest, EditingAMissingProductOpensNothingAndReloadsTheList) {
  // No form comes back, but the list is reloaded all the same, since the row it showed no longer
  // exists. The message names the product by the name in that row.
  EXPECT_EQ(open(list_row("شاي", "gone")), nullptr);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, _("pt_product_not_found_refresh", {"شاي"}));
  EXPECT_EQ(reloads, 1);
}

TEST_F(ProductEditorTest, EnglishFormShowsTheEnglishNameAndHidesFieldsTheShopTurnedOff) {
  translator().set_language("en");
  put_setting("field_visibility_wholesale", "0");
  // The trailing blank is deliberate: "1 " does not count as on, so the expiry row is hidden below
  // just as "0" hides the wholesale price. The special price has no setting here and stays shown.
  put_setting("field_visibility_expiry_date", "1 ");
  add_product(
      "A", "شاي",
      {{"category_id", drinks}, {"name_fr", "Thé"}, {"show_on_website", 0}, {"is_discounted", 1}});
  // "Tea" is in none of the product's stored names, so the form has to find the product by its
  // barcode.
  ProductEditorDialog* d = open(list_row("Tea", "A"));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->entry("name_ent")->text(), "");
  EXPECT_EQ(d->other_name_entry("ar")->text(), "شاي");
  EXPECT_EQ(d->other_name_entry("fr")->text(), "Thé");
  // The row is stored with is_discounted 1 but show_on_website 0, and the discount box opens
  // unticked and disabled.
  EXPECT_FALSE(d->option("is_discounted_var")->isChecked());
  EXPECT_FALSE(d->option("is_discounted_var")->isEnabled());
  // A field keeps its row widget in the dynamic property "row". A field without that property
  // gives null here, and the `isHidden` calls below would then crash.
  const auto row_of = [](QLineEdit* e) {
    return qobject_cast<QWidget*>(e->property("row").value<QObject*>());
  };
  EXPECT_TRUE(row_of(d->entry("price_wholesale_ent"))->isHidden());
  EXPECT_FALSE(row_of(d->entry("price_special_ent"))->isHidden());
  EXPECT_TRUE(d->part("expiry_row")->isHidden());
  // The main field is the English name: it is required, and it is saved to name_en.
  d->button("save_btn")->click();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, _("pt_barcode_name_required"));
  d->entry("name_ent")->setText("Tea");
  d->button("save_btn")->click();
  EXPECT_EQ(product_value("A", "name_en").toString(), "Tea");
  // Saving from the English form leaves the Arabic name as it was.
  EXPECT_EQ(product_value("A", "name").toString(), "شاي");
}

TEST_F(ProductEditorTest, DeleteAsksAndThenRemovesTheProduct) {
  add_product("A", "شاي", {{"category_id", drinks}});
  ProductEditorDialog* d = open(list_row("شاي", "A"));
  answer_yes = false;
  d->button("delete_btn")->click();
  EXPECT_EQ(product_count(), 1);
  EXPECT_TRUE(d->winfo_exists());
  answer_yes = true;
  // The delete goes by the product the form was opened with, not by the text in the field: "A" is
  // removed although the field now says "changed".
  d->entry("barcode_ent")->setText("changed");
  d->button("delete_btn")->click();
  EXPECT_EQ(product_count(), 0);
  EXPECT_FALSE(d->winfo_exists());
  EXPECT_EQ(reloads, 1);
  EXPECT_EQ(boxes.size(), 2u);  // the two questions, no success box
}

// In English and French the form shows the unit in the interface language, in its field and in
// every text that names it: a built-in unit as the text tables say it, another by the product's
// own translation. A field left as it opened keeps the stored unit.
TEST_F(ProductEditorTest, TheUnitShowsInTheInterfaceLanguageAndIsStoredAsItWas) {
  add_product(
      "W", "ماء",
      {{"category_id", drinks}, {"name_en", "Water"}, {"name_fr", "Eau"}, {"unit", "كرتون|6"}});
  add_product("J", "عصير",
              {{"category_id", drinks},
               {"name_en", "Juice"},
               {"name_fr", "Jus"},
               {"unit", "علبة|12"},
               {"unit_en", "Box"},
               {"unit_fr", "Boîte"}});
  // `shown` is the text expected in the unit field; `stored` is the database value, the unit and
  // the count per carton joined by "|", as in "علبة|12".
  struct Case {
    const char* lang;
    const char* barcode;  // empty: a new product
    const char* shown;
    const char* stored;
  };
  const Case cases[] = {
      {"en", "", "Piece", "قطعة|1"},    {"fr", "", "Pièce", "قطعة|1"},
      {"en", "W", "Carton", "كرتون|6"}, {"fr", "W", "Carton", "كرتون|6"},
      {"en", "J", "Box", "علبة|12"},    {"fr", "J", "Boîte", "علبة|12"},
      {"ar", "", "قطعة", "قطعة|1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lang) + " " + c.barcode);
    translator().set_language(c.lang);
    const QString barcode = QString::fromUtf8(c.barcode);
    const QString shown = QString::fromUtf8(c.shown);
    // The name "x" matches no product, so the barcode alone picks the row.
    ProductEditorDialog* d =
        barcode.isEmpty() ? open() : open(list_row(QStringLiteral("x"), barcode));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->entry("unit_name_ent")->text(), shown);
    QStringList texts;
    for (const QLabel* l : d->findChildren<QLabel*>()) texts << l->text();
    for (const QCheckBox* b : d->findChildren<QCheckBox*>()) texts << b->text();
    for (const char* key : {"pt_can_sell_by_unit", "pt_unit_cost", "pt_unit_special_price",
                            "pt_enable_discount_on"}) {
      // The unit is put into the translated text first, and a label need only contain the result,
      // so it may have more text around it.
      const QString said = _(key, {shown});
      EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                              [&](const QString& t) { return t.contains(said); }))
          << said.toStdString() << " is not on the form: " << texts.join(" | ").toStdString();
    }
    // No label or check box may still carry an Arabic unit word, even one that belongs to another
    // product.
    if (QLatin1String(c.lang) != QLatin1String("ar")) {
      for (const char* arabic : {"قطعة", "كرتون", "علبة"})
        for (const QString& t : texts)
          EXPECT_FALSE(t.contains(QString::fromUtf8(arabic))) << t.toStdString();
    }
    // Each language gets a barcode and a name of its own, such as "N-en" and "Salt en", because
    // the products stay in the table from one case to the next and a repeated barcode or name is
    // refused.
    const QString saved = barcode.isEmpty() ? QStringLiteral("N-") + c.lang : barcode;
    if (barcode.isEmpty()) {
      d->entry("barcode_ent")->setText(saved);
      d->entry("name_ent")->setText(QStringLiteral("Salt ") + c.lang);
      // Takes whichever category is listed first, so the case does not depend on how its name
      // reads in this language.
      d->category_combo()->setEditText(d->category_combo()->itemText(0));
    }
    // Drops the boxes of earlier cases, so the count below is of this save alone.
    boxes.clear();
    d->button("save_btn")->click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, _("pt_product_saved"));
    EXPECT_EQ(product_value(saved, "unit").toString(), QString::fromUtf8(c.stored));
    flush_events();
  }
  translator().set_language("ar");
}

// A page with its own category form; the form "commits" when the test calls `commit`.
class CategoryHostPage : public QWidget, public CategoryDialogHost {
 public:
  // Keeps the callback instead of showing a form. Each opening replaces the previous callback, so
  // `commit` belongs to the latest one.
  void add_category_dialog(std::function<void()> success_callback) override {
    ++opened;
    commit = std::move(success_callback);
  }
  int opened = 0;
  std::function<void()> commit;
};

TEST_F(ProductEditorTest, QuickAddOpensTheHostsFormAndChoosesTheNewCategory) {
  // A host without its own category form: no quick-add button.
  ProductEditorDialog* plain = open();
  ASSERT_TRUE(plain);
  EXPECT_FALSE(plain->button("add_category_btn"));
  plain->close_modal();

  auto* host = new CategoryHostPage;
  // The parent owns the page, so TearDown deletes it along with `root`.
  host->setParent(root.get());
  const auto open_on_host = [&] {
    return open_add_product_dialog(host, PageColors{}, false, "right", "e", user, &by_display,
                                   &by_id);
  };
  ProductEditorDialog* d = open_on_host();
  ASSERT_TRUE(d);
  ASSERT_TRUE(d->button("add_category_btn"));
  d->button("add_category_btn")->click();
  ASSERT_EQ(host->opened, 1);
  // The category is added after the form opened and before the callback runs, as a real category
  // form would do it. The editor has to notice the new row and put it in both maps.
  const qint64 sweets = add_category("حلويات");
  host->commit();
  EXPECT_EQ(d->category_combo()->currentText(), "حلويات");
  EXPECT_EQ(by_display.id("حلويات"), sweets);
  EXPECT_EQ(by_id.value(sweets), "حلويات");
  EXPECT_GE(d->category_combo()->findText("مشروبات"), 0);

  // A host that rebuilt the shared maps before calling back: still the new one is chosen.
  d->category_combo()->setCurrentText("مشروبات");
  d->button("add_category_btn")->click();
  const qint64 bread = add_category("خبز");
  // With "خبز" already in both maps, comparing the table with the maps at this point would find
  // nothing new.
  by_display.set("خبز", bread);
  by_id.insert(bread, "خبز");
  host->commit();
  EXPECT_EQ(d->category_combo()->currentText(), "خبز");
  // Nothing new: the choice stays.
  d->category_combo()->setCurrentText("مشروبات");
  d->button("add_category_btn")->click();
  host->commit();
  EXPECT_EQ(d->category_combo()->currentText(), "مشروبات");

  // The form committing after the editor closed touches nothing.
  d->button("add_category_btn")->click();
  // The page still holds the callback after the form has closed. Calling it must not reach the
  // closed form or change the maps.
  d->close_modal();
  flush_events();
  add_category("خضر");
  host->commit();
  EXPECT_FALSE(by_display.contains("خضر"));
}

// Adds a cloud manager that talks to a local test server, for the catalog lookup and for sending
// new products.
class EditorCatalogTest : public ProductEditorTest {
 protected:
  void SetUp() override {
    ProductEditorTest::SetUp();
    manager.set_server_url(cloud.base_url());
    manager.set_store_id(QString("s1"));
    manager.set_api_key(QString("k1"));
    // Pauses the manager asks for return at once, so they cost the tests no time.
    manager.set_pause_function([](std::chrono::milliseconds) {});
    // The server has to send a real PNG, so one is drawn, saved and read back as bytes.
    QImage picture(30, 30, QImage::Format_RGB32);
    picture.fill(Qt::green);
    picture.save(dir->file("served.png"));
    QFile file(dir->file("served.png"));
    file.open(QIODevice::ReadOnly);
    cloud.on("GET", "/img/9.png", {200, file.readAll(), "image/png"});
  }
  // Answers a lookup with part 9, whatever the barcode. The picture address points back to this
  // server, so the download gets the PNG set in SetUp. `category` goes into the JSON unescaped and
  // must not contain quotes or backslashes.
  void answer(const QString& category) {
    cloud.on("GET", "/parts-catalog/by-barcode",
             {200, (R"({"found": true, "part": {"id": 9, "name": "فلتر زيت", "name_en": "Oil )"
                    R"(filter", "category_key": ")" +
                    category + R"(", "image_url": ")" + cloud.base_url() + R"(/img/9.png"}})")
                       .toUtf8()});
  }
  // Declared before `manager` and so destroyed after it: the server outlives the manager that
  // points to it.
  test::CloudStandIn cloud;
  CloudSyncManager manager;
};

TEST_F(EditorCatalogTest, LeavingTheBarcodeFillsANewProductAndCreatesItsCategory) {
  // The blanks around the category, and around the barcode below, are there to be trimmed: the
  // form ends up with "Filters" and the server is asked for "777".
  answer(" Filters ");
  ProductEditorDialog* d = open({}, &manager);
  d->entry("barcode_ent")->setText(" 777 ");
  d->lookup_barcode_in_shared_catalog();
  // The answer comes later, so the test waits for the name. The checks after it do not wait, so
  // the picture and the category must be in place by the time the name shows.
  ASSERT_TRUE(wait_until([&] { return !d->entry("name_ent")->text().isEmpty(); }));
  EXPECT_EQ(d->entry("name_ent")->text(), "فلتر زيت");
  EXPECT_TRUE(d->entry("image_path_var")->text().startsWith("assets/product_"));
  EXPECT_EQ(d->category_combo()->currentText(), "Filters");
  // The category did not exist before. It must be in the map before its id is read through `*` on
  // the next line.
  ASSERT_TRUE(by_display.id("Filters"));
  EXPECT_EQ(by_id.value(*by_display.id("Filters")), "Filters");
  const auto sent = cloud.requests_to("GET", "/parts-catalog/by-barcode");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].query_value("barcode"), "777");

  // With a name typed, leaving the field asks nothing.
  d->lookup_barcode_in_shared_catalog();
  EXPECT_EQ(cloud.count("GET", "/parts-catalog/by-barcode"), 1);
}

TEST_F(EditorCatalogTest, AnEditedProductOnlyGetsWhatItLacks) {
  answer("Filters");
  // Has a name and a category but no picture, so the picture is the one thing the answer may fill
  // in.
  add_product("777", "زيت محرك", {{"category_id", drinks}});
  ProductEditorDialog* d = open(list_row("زيت محرك", "777"), &manager);
  // The lookup runs once on its own after opening.
  ASSERT_TRUE(wait_until([&] { return !d->entry("image_path_var")->text().isEmpty(); }));
  EXPECT_EQ(d->entry("name_ent")->text(), "زيت محرك");
  EXPECT_EQ(d->category_combo()->currentText(), "مشروبات");
  // The category in the answer is not used, so it must not be created either.
  EXPECT_FALSE(by_display.contains("Filters"));
  EXPECT_EQ(cloud.count("GET", "/parts-catalog/by-barcode"), 1);
  // Leaving the unchanged barcode asks nothing more.
  d->lookup_barcode_in_shared_catalog();
  EXPECT_EQ(cloud.count("GET", "/parts-catalog/by-barcode"), 1);
}

TEST_F(EditorCatalogTest, NewProductIsContributedOnSaveButAnEditIsNot) {
  // The shop's business type decides the activity sent with the product: "pieces_detachees" goes
  // out as "spare_parts".
  put_setting("cloud_business_type", "pieces_detachees");
  ProductEditorDialog* d = open({}, &manager);
  d->entry("barcode_ent")->setText("888");
  d->entry("name_ent")->setText("مصباح");
  d->category_combo()->setEditText("مشروبات");
  d->button("save_btn")->click();
  // The product is sent in the background after the save, so the requests are read once that work
  // is done.
  ASSERT_TRUE(products::wait_for_shared_catalog_idle(std::chrono::seconds(20)));
  const auto sent = cloud.requests_to("POST", "/parts-catalog");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].json().object().value("barcode").toString(), "888");
  EXPECT_EQ(sent[0].json().object().value("category_key").toString(), "مشروبات");
  EXPECT_EQ(sent[0].json().object().value("activity_key").toString(), "spare_parts");
  flush_events();

  ProductEditorDialog* e = open(list_row("مصباح", "888"), &manager);
  e->entry("price_retail_ent")->setText("5");
  e->button("save_btn")->click();
  ASSERT_TRUE(products::wait_for_shared_catalog_idle(std::chrono::seconds(20)));
  // Still the one request from the first save. The price check after it proves that the edit
  // itself was saved.
  EXPECT_EQ(cloud.count("POST", "/parts-catalog"), 1);
  EXPECT_DOUBLE_EQ(product_value("888", "price").toDouble(), 5.0);
}

}  // namespace
}  // namespace pos
