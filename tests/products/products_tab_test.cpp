/*
 * Drives the products page as a user would, through its menus, dialogs, search field and scroll
 * bar, and checks the table, the stored settings and the message boxes. Rows are loaded in the
 * background, so a test that starts a load waits for it before reading the table, and events are
 * flushed after a dialog closes. Table rows are addressed by an id that row_of looks up from the
 * barcode. Settings and products are written to the fixture's database, often before the page is
 * built, because the page reads its preferences then.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include "core/db.h"
#include "core/translator.h"
#include "products/product_image_viewer.h"
#include "products/products_columns_dialog.h"
#include "products/search_row.h"
#include "products_widget_fixture.h"
#include "support/widget_test_util.h"
#include "ui/custom_tree_table.h"

namespace pos::test {
namespace {

using products::ProductsListTab;
using products::Unit;

// Gives the row's values in column definition order, whatever columns are shown, so the indexes
// match those of row_cells: 0 is stock, 5 the price, 6 the unit.
QStringList cells(ProductsListTab* page, const QString& id) {
  QStringList out;
  for (const QVariant& v : page->products_table()->table()->item(id).values) out << v.toString();
  return out;
}

TEST_F(ProductsWidgetTest, TheUnitMenuIsOfferedOnlyForCartonProducts) {
  add_product("P1", "Piece only");
  add_product("C1", "Soda", {{"can_sell_carton", 1}, {"unit", "علبة|6"}});
  ProductsListTab* page = make_page();
  page->show_unit_menu(row_of(page, "P1"), QPoint(10, 10));
  // A product sold by the piece alone has nothing to choose, so no menu is made.
  EXPECT_EQ(page->unit_menu(), nullptr);
  page->show_unit_menu(row_of(page, "C1"), QPoint(10, 10));
  ASSERT_NE(page->unit_menu(), nullptr);
  const auto actions = page->unit_menu()->actions();
  ASSERT_EQ(actions.size(), 2);
  EXPECT_EQ(actions[0]->text(), _("piece"));
  EXPECT_EQ(actions[1]->text(), QString::fromUtf8("علبة"));
  // Triggering the action stands in for the user's click and must change the unit kept in the
  // row's record, not just the cells.
  actions[1]->trigger();
  EXPECT_EQ(page->products_table()->record(row_of(page, "C1"))->current_unit, Unit::carton);
  page->show_unit_menu("I999", QPoint(10, 10));  // a row of no load
}

TEST_F(ProductsWidgetTest, CartonThenPieceRestoresTheRowAndKeepsItsMark) {
  add_product("C1", "Soda",
              {{"can_sell_carton", 1},
               {"unit", "علبة|6"},
               {"stock", 2},
               {"price", 5.0},
               {"carton_price", 28.0},
               {"carton_stock", 7},
               {"carton_is_discounted", 1},
               {"carton_discounted_price", 25.0},
               {"image_path", "pics/p.jpg"},
               {"expiry_date", "2026-03-01"}});
  ProductsListTab* page = make_page();
  const QString id = row_of(page, "C1");
  // Cells and tags are kept from before the switch, so the way back can be compared with them as a
  // whole.
  const QStringList first = cells(page, id);
  const QStringList tags = page->products_table()->table()->item(id).tags;
  EXPECT_EQ(tags, QStringList{"low_stock"});

  page->switch_product_unit(id, Unit::carton);
  const QStringList carton = cells(page, id);
  // The carton's stock of 7 comes from a REAL column and is shown as "7.0", while the piece's
  // cells come back unchanged later.
  EXPECT_EQ(carton[0], "7.0");
  EXPECT_TRUE(carton[5].contains("  25.00"));
  EXPECT_EQ(carton[6], QString::fromUtf8("علبة"));
  // Name, barcode, category and expiry belong to the product, not to the unit, so the switch must
  // leave them alone.
  for (int kept : {7, 8, 9, 11}) EXPECT_EQ(carton[kept], first[kept]) << kept;

  page->switch_product_unit(id, Unit::piece);
  EXPECT_EQ(cells(page, id), first);
  // Carton stock of 7 must not lose the piece's low stock mark, which rests on the piece stock of
  // 2.
  EXPECT_EQ(page->products_table()->table()->item(id).tags, tags);

  // A reload draws every row by the piece again.
  page->switch_product_unit(id, Unit::carton);
  page->load_data();
  ASSERT_TRUE(wait_loaded(page));
  // The row is looked up by barcode again instead of trusting the id from before the reload.
  const QString again = row_of(page, "C1");
  EXPECT_EQ(page->products_table()->record(again)->current_unit, Unit::piece);
  EXPECT_EQ(cells(page, again), first);
}

class ViewerTest : public ProductsWidgetTest {
 protected:
  // Writes a plain picture of the given size into the test's folder and returns its path. It uses
  // EXPECT because the ASSERT macros can't be used in a function that returns a value.
  QString picture(const QString& name, int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QString path = dir->file(name);
    EXPECT_TRUE(image.save(path));
    return path;
  }
};

// Pictures must fit into 450 by 450. 2000 × 1000 is scaled by 0.225 to 450 × 225, and 200 × 900 by
// 0.5 to 100 × 450. 300 × 200 already fits and is not enlarged.
TEST_F(ViewerTest, PicturesAreShrunkToFitAndKeepTheirProportions) {
  add_product("W", "Wide", {{"image_path", picture("wide.png", 2000, 1000)}});
  add_product("S", "Small", {{"image_path", picture("small.png", 300, 200)}});
  add_product("C", "Box",
              {{"image_path", picture("piece.png", 200, 900)},
               {"can_sell_carton", 1},
               {"carton_image", ""}});
  ProductsListTab* page = make_page();
  page->view_product_image_v2(row_of(page, "W"));
  ASSERT_NE(page->image_viewer(), nullptr);
  EXPECT_EQ(page->image_viewer()->picture_size(), QSize(450, 225));
  page->image_viewer()->close_modal();
  flush_events();
  page->view_product_image_v2(row_of(page, "S"));
  EXPECT_EQ(page->image_viewer()->picture_size(), QSize(300, 200));
  page->image_viewer()->close_modal();
  flush_events();

  // A carton without its own picture shows the piece one, titled by the unit key.
  page->switch_product_unit(row_of(page, "C"), Unit::carton);
  page->view_product_image_v2(row_of(page, "C"));
  ASSERT_NE(page->image_viewer(), nullptr);
  EXPECT_EQ(page->image_viewer()->picture_size(), QSize(100, 450));
  EXPECT_EQ(page->image_viewer()->lbl_title()->text(), "Product Image (Carton)");
  // Falling back to the piece picture is normal and must not raise a message.
  EXPECT_TRUE(boxes->boxes.empty());
  page->image_viewer()->close_modal();
  flush_events();
  EXPECT_TRUE(page->search_row()->search_entry()->hasFocus());
}

TEST_F(ViewerTest, AMissingFileGivesTheInformationBoxAndAFolderTheErrorBox) {
  add_product("M", "Gone", {{"image_path", dir->file("deleted.png")}});
  add_product("N", "None");
  // A folder's path exists, so it passes as present, but it can't be read as a picture; that is
  // what sets it apart from a deleted file.
  add_product("F", "Folder", {{"image_path", dir->path()}});
  ProductsListTab* page = make_page();
  for (const char* code : {"M", "N"}) {
    // The recorder keeps boxes from earlier turns, so it is emptied for the count of one to hold.
    boxes->boxes.clear();
    page->view_product_image_v2(row_of(page, code));
    EXPECT_EQ(page->image_viewer(), nullptr) << code;
    // Stops the test when no box came, since the next lines index the first one.
    ASSERT_EQ(boxes->boxes.size(), 1u) << code;
    EXPECT_EQ(boxes->boxes[0].kind, MessageKind::Info);
    EXPECT_EQ(boxes->boxes[0].text, _("pt_no_image_available"));
  }
  boxes->boxes.clear();
  page->view_product_image_v2(row_of(page, "F"));
  ASSERT_NE(page->image_viewer(), nullptr);  // it opens and stays open, empty
  // A default QSize is invalid rather than 0 by 0, and here stands for no picture loaded.
  EXPECT_EQ(page->image_viewer()->picture_size(), QSize());
  ASSERT_EQ(boxes->boxes.size(), 1u);
  EXPECT_EQ(boxes->boxes[0].kind, MessageKind::Error);
  EXPECT_EQ(boxes->boxes[0].title, _("error"));
}

TEST_F(ProductsWidgetTest, TextSizeAndColumnsSurviveANewPage) {
  add_product("A", "Apple");
  ProductsListTab* page = make_page();
  // The page at its base size: scale 1.0.
  window->resize(1366 + 230, 850);
  flush_events();
  // Three clicks give a delta of 3: font 11 + 3 = 14, header 12 + 3 = 15 and row height 40 + 9 =
  // 49.
  for (int i = 0; i < 3; ++i) page->search_row()->font_button(1)->click();
  EXPECT_EQ(get_setting("products_table_font_delta"), "3");
  CustomTreeTable* table = page->products_table()->table();
  EXPECT_EQ(table->font_size(), 14);
  EXPECT_EQ(table->header_font_size(), 15);
  EXPECT_EQ(table->row_height(), 49);

  page->search_row()->columns_btn()->click();
  ASSERT_NE(page->columns_dialog(), nullptr);
  // The name can't be unticked, which keeps at least one column in the table.
  EXPECT_FALSE(page->columns_dialog()->box("name")->isEnabled());
  page->columns_dialog()->box("cost")->setChecked(false);
  page->columns_dialog()->box("stock")->setChecked(false);
  page->columns_dialog()->save_btn()->click();
  flush_events();
  EXPECT_EQ(page->columns_dialog(), nullptr);
  EXPECT_EQ(get_setting("products_hidden_columns"), R"(["stock", "cost"])");
  const QStringList shown = table->displaycolumns();
  EXPECT_FALSE(shown.contains("cost"));
  // Twelve columns less the two hidden ones.
  EXPECT_EQ(shown.size(), 10);

  // Unticking and closing stores nothing.
  page->open_columns_dialog();
  EXPECT_FALSE(page->columns_dialog()->box("cost")->isChecked());
  page->columns_dialog()->box("price")->setChecked(false);
  page->columns_dialog()->close_modal();
  flush_events();
  EXPECT_EQ(get_setting("products_hidden_columns"), R"(["stock", "cost"])");

  // The second page has nothing but the stored settings to go by, so equal columns and sizes prove
  // that they were saved and read back.
  ProductsListTab* fresh = make_page();
  EXPECT_EQ(fresh->products_table()->table()->displaycolumns(), shown);
  ASSERT_NE(fresh->table_scale(), nullptr);
  EXPECT_EQ(fresh->table_scale()->base_font, 14);
  EXPECT_EQ(fresh->table_scale()->base_header_font, 15);
  EXPECT_EQ(fresh->table_scale()->base_row_height, 49);
}

TEST_F(ProductsWidgetTest, AStoredNameColumnIsDroppedByTheNextSave) {
  set_setting("products_hidden_columns", R"(["name", "nosuch", "unit"])");
  ProductsListTab* page = make_page();
  EXPECT_FALSE(page->products_table()->table()->displaycolumns().contains("name"));
  page->open_columns_dialog();
  QCheckBox* name = page->columns_dialog()->box("name");
  // The box shows the state found in the settings, yet stays locked, so the user can't tick it by
  // hand.
  EXPECT_FALSE(name->isChecked());
  EXPECT_FALSE(name->isEnabled());
  page->columns_dialog()->save_btn()->click();
  flush_events();
  // Saving writes the normal form: the name and the unknown key are dropped and "unit" remains,
  // which brings the name column back.
  EXPECT_EQ(get_setting("products_hidden_columns"), R"(["unit"])");
  EXPECT_TRUE(page->products_table()->table()->displaycolumns().contains("name"));
  EXPECT_TRUE(page->search_row()->search_entry()->hasFocus());
}

TEST_F(ProductsWidgetTest, TextSizeFollowsTheWindowScale) {
  // Each base size is multiplied by the factor and rounded. Delta 2 gives bases 13, 14 and 46, and
  // at 1.2 these are 15.6, 16.8 and 55.2, so 16, 17 and 55. At 0.65 the plain products would be
  // 7.15, 7.8 and 26; the expected 8, 9 and 28 show that small sizes are held up by a lower bound.
  const struct {
    const char* stored;
    double factor;
    int font, header, row;
  } cases[] = {
      {"2", 1.2, 16, 17, 55},   {"0", 0.65, 8, 9, 28},
      {"9", 1.0, 20, 21, 67},   {"-1", 1.25, 12, 14, 46},  // 12.5 goes to the even 12
      {"-1", 1.35, 14, 15, 50},                            // 13.5 goes to the even 14
  };
  for (const auto& c : cases) {
    // Stored before the page is made, because the new page takes its base sizes from this setting.
    set_setting("products_table_font_delta", c.stored);
    ProductsListTab* page = make_page();
    page->apply_live_scale(c.factor);
    CustomTreeTable* table = page->products_table()->table();
    EXPECT_EQ(table->font_size(), c.font) << c.stored;
    EXPECT_EQ(table->header_font_size(), c.header) << c.stored;
    EXPECT_EQ(table->row_height(), c.row) << c.stored;
  }
  // Out of range: the first step from 9 stores the clamp of 8.
  set_setting("products_table_font_delta", "9");
  ProductsListTab* page = make_page();
  page->adjust_table_font(-1);
  EXPECT_EQ(get_setting("products_table_font_delta"), "6");
}

TEST_F(ProductsWidgetTest, RowsAreReadInWindowsAsTheViewScrolls) {
  // Two full windows and a part of a third, so that something is left to read after the
  // read-ahead.
  const int count = products::ProductsTable::kWindowRows * 2 + 50;
  {
    // One connection and one commit serve the whole batch; add_product would open and commit for
    // each row. The block closes the connection before the page starts reading.
    auto conn = connect_db();
    for (int i = 0; i < count; ++i)
      conn.execute(
          "INSERT INTO products (barcode, name, price) VALUES (?, ?, 1)",
          {QStringLiteral("B%1").arg(i, 4, 10, QChar('0')), QStringLiteral("Item %1").arg(i)});
    conn.commit();
  }
  ProductsListTab* page = make_page();
  // Held by reference, so the waits below see the rows arrive.
  const auto& data = page->products_table()->products_full_data();
  // The first window and the one read ahead of the view; not the rest. The read-ahead starts
  // when the first window arrives, so it may still be on its way on a slow machine.
  ASSERT_TRUE(wait_until([&] {
    return data.size() >= 2 * products::ProductsTable::kWindowRows &&
           !page->products_table()->loading();
  }));
  flush_events();
  EXPECT_EQ(data.size(), 2 * products::ProductsTable::kWindowRows);
  EXPECT_FALSE(page->products_table()->complete());

  QTableView* body = page->products_table()->table()->body();
  ASSERT_TRUE(wait_until([&] {
    // Scrolling is repeated inside the wait because each window that arrives makes the table
    // longer and moves the maximum further down.
    body->verticalScrollBar()->setValue(body->verticalScrollBar()->maximum());
    return page->products_table()->complete() && !page->products_table()->loading();
  }));
  flush_events();
  EXPECT_EQ(data.size(), count);
  const QStringList ids = page->products_table()->table()->get_children();
  ASSERT_EQ(ids.size(), count);
  // Samples every 97th row across the window borders; a lost, doubled or misplaced window would
  // shift the barcodes. Numbers are padded to four digits, so row 97 is "B0097".
  for (int i = 0; i < count; i += 97)
    EXPECT_EQ(data.value(ids[i]).row.barcode, QStringLiteral("B%1").arg(i, 4, 10, QChar('0')));
}

TEST_F(ProductsWidgetTest, TypingLoadsAfterTheWaitAndTheNewestLoadWins) {
  add_product("1", "Apple");
  add_product("2", "Banana");
  add_product("3", "Cherry");
  ProductsListTab* page = make_page();
  EXPECT_EQ(page->products_table()->products_full_data().size(), 3);

  QTest::keyClicks(page->search_row()->search_entry(), "Ban");
  EXPECT_TRUE(page->search_row()->search_pending());
  // Typing alone must not touch the table: the three rows stay until the pending search has run.
  EXPECT_EQ(page->products_table()->products_full_data().size(), 3);
  ASSERT_TRUE(wait_until(
      [&] { return !page->search_row()->search_pending() && !page->products_table()->loading(); }));
  ASSERT_EQ(page->products_table()->products_full_data().size(), 1);
  EXPECT_FALSE(row_of(page, "2").isEmpty());

  products::ProductsQuery cherry;
  cherry.search = "Cherry";
  // Two loads are started with no wait between them. The first would show other rows, so a single
  // Cherry row proves that its result was dropped, whichever finished first.
  page->load_data();
  page->load_data(cherry);
  ASSERT_TRUE(wait_loaded(page));
  flush_events();
  ASSERT_EQ(page->products_table()->products_full_data().size(), 1);
  EXPECT_FALSE(row_of(page, "3").isEmpty());
}

TEST_F(ProductsWidgetTest, AFailedLoadSaysSoInsteadOfShowingTheEarlierRows) {
  add_product("1", "Apple");
  ProductsListTab* page = make_page();
  ASSERT_EQ(page->products_table()->products_full_data().size(), 1);
  {
    auto conn = connect_db();
    // Renaming the table under the open page makes the next read fail, while the rows of the
    // earlier load are still on display.
    conn.execute("ALTER TABLE products RENAME TO products_gone");
    conn.commit();
  }
  page->load_data();
  ASSERT_TRUE(wait_loaded(page));
  flush_events();
  EXPECT_TRUE(page->products_table()->products_full_data().isEmpty());
  EXPECT_TRUE(page->products_table()->table()->get_children().isEmpty());
  QLabel* message = page->products_table()->message_label();
  EXPECT_TRUE(message->isVisible());
  // Just the start of the message is compared, leaving open the detail that follows the colon.
  EXPECT_TRUE(message->text().startsWith("The products could not be loaded: "))
      << message->text().toStdString();
}

TEST_F(ProductsWidgetTest, RefreshAllRebuildsTheCategoriesThenReloads) {
  ProductsListTab* page = make_page();
  // The maps are built with the page, so a category added afterwards is unknown until a refresh.
  EXPECT_TRUE(page->category_maps().display_to_id.empty());
  {
    auto conn = connect_db();
    conn.execute("INSERT INTO categories (name, name_en) VALUES ('مشروبات', 'Drinks')");
    conn.commit();
  }
  add_product("9", "Late");
  page->refresh_all();
  // Checked before waiting for the load: the categories have to be ready when refresh_all returns,
  // while the rows may follow later.
  EXPECT_EQ(page->category_maps().display_to_id.keys(), QStringList{"Drinks"});
  ASSERT_TRUE(wait_loaded(page));
  EXPECT_FALSE(row_of(page, "9").isEmpty());
}

TEST_F(ProductsWidgetTest, AnEmployeeWithoutTheProductsPermissionSeesTheNotice) {
  translator().set_language("en");
  // The page is built by hand, as this test needs a user of its own. The window is its parent and
  // deletes it.
  window = std::make_unique<QWidget>();
  UserData cashier;
  cashier.username = "c";
  cashier.role = "cashier";
  cashier.permissions = {"pos"};
  auto* page = new ProductsListTab(window.get(), cashier);
  // Without the permission no table is created, so the two calls below run against a null table
  // and must simply return.
  EXPECT_EQ(page->products_table(), nullptr);
  page->load_data();
  page->refresh_all();
}

}  // namespace
}  // namespace pos::test
