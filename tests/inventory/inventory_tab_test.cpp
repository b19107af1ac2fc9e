// The purchases page as a shop keeper uses it: choosing the supplier and the products from the
// keyboard, lines in pieces or cartons, Edit and Delete, saving, the stock table; on till-sized
// screens in both directions.
#include "inventory/inventory_tab.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <memory>

#include "app/logic/navigation.h"
#include "core/db.h"
#include "core/translator.h"
#include "inventory/entry_row.h"
#include "inventory/purchase_footer.h"
#include "inventory/purchase_form.h"
#include "inventory/purchase_lines.h"
#include "inventory/stock_table.h"
#include "inventory/supplier_row.h"
#include "suppliers/logic/purchase_record.h"
#include "support/language_guard.h"
#include "support/layout_audit.h"
#include "support/long_texts_shop.h"
#include "support/page_test_host.h"
#include "support/reading_order.h"
#include "support/shown_boxes.h"
#include "support/temp_program_dir.h"
#include "support/widget_test_util.h"
#include "ui/add_supplier_window.h"
#include "ui/custom_tree_table.h"
#include "ui/direct_sync_host.h"
#include "ui/search_list.h"

namespace pos::inventory {
namespace {

using HostWindow = test::CountingSyncHost;

class InventoryTabTest : public ::testing::Test {
 protected:
  void TearDown() override {
    host.reset();
    test::flush_events();
  }

  InventoryTab* open_page(int sidebar = 170) {
    host = std::make_unique<HostWindow>();
    host->resize(1366, 768);
    UserData admin;
    admin.id = 3;
    admin.role = QStringLiteral("admin");
    admin.full_name = QStringLiteral("Amina");
    page = new InventoryTab(
        host.get(), [this] { ++refreshes; }, admin);
    test::place_beside_sidebar(host.get(), page, sidebar);
    host->show();
    test::flush_events();
    return page;
  }

  void seed() {
    test::exec_sql("INSERT INTO suppliers (name, phone, debt) VALUES ('Ali Tea', '0661', 100)");
    test::exec_sql("INSERT INTO suppliers (name, phone, debt) VALUES ('Alia', '0770', 5)");
    test::exec_sql(
        "INSERT INTO products (barcode, name, unit, stock, cost, price, can_sell_carton) "
        "VALUES ('T1', 'Tea', 'كرتون|12', 4, 19, 25, 1)");
    test::exec_sql(
        "INSERT INTO products (barcode, name, unit, stock, cost, price) "
        "VALUES ('S1', 'Sugar', 'قطعة|1', 10, 5, 7)");
  }

  // Waits for the stock table's refill started last.
  void wait_refill() {
    StockTable* stock = page->stock_table();
    ASSERT_TRUE(test::wait_until([stock] { return !stock->refilling(); }));
  }

  PurchaseForm* form() const { return page->purchase_form(); }
  SupplierRow* supplier() const { return form()->supplier_row(); }
  EntryRow* entry() const { return form()->entry_row(); }
  PurchaseLinesList* lines() const { return form()->lines_list(); }

  static void set(QLineEdit* e, const QString& text) {
    e->clear();
    test::type_into(e, text);
  }

  void choose_supplier(const QString& typed, int downs) {
    test::type_into(supplier()->entry(), typed);
    for (int i = 0; i < downs; ++i) test::press_key(supplier()->entry(), Qt::Key_Down);
    test::press_key(supplier()->entry(), Qt::Key_Return);
  }
  void choose_product(const QString& typed) {
    test::type_into(entry()->search_entry(), typed);
    test::press_key(entry()->search_entry(), Qt::Key_Return);
  }

  test::TempProgramDir dir;
  test::ShownBoxes shown;
  std::unique_ptr<HostWindow> host;
  InventoryTab* page = nullptr;
  int refreshes = 0;
};

TEST_F(InventoryTabTest, EnterEditDeleteAndSaveAPurchase) {
  test::LanguageGuard guard("en");
  seed();
  open_page();

  // Two suppliers hold "Ali"; Down highlights the first, Return takes it.
  test::type_into(supplier()->entry(), "Ali");
  ASSERT_TRUE(supplier()->results()->is_open());
  EXPECT_EQ(supplier()->results()->row_texts().size(), 2);
  // The list never takes the focus from the field.
  EXPECT_TRUE(supplier()->entry()->hasFocus());
  EXPECT_EQ(supplier()->results()->window(), host.get());
  test::press_key(supplier()->entry(), Qt::Key_Down);
  test::press_key(supplier()->entry(), Qt::Key_Return);
  EXPECT_EQ(supplier()->entry()->text(), "Ali Tea");
  EXPECT_FALSE(supplier()->results()->is_open());
  EXPECT_EQ(supplier()->prev_debt_label()->text(), "Previous debt: 100.00 DZD");
  EXPECT_TRUE(entry()->search_entry()->hasFocus());

  // Three cartons of twelve at 240 a carton.
  choose_product("Tea");
  EXPECT_EQ(entry()->search_entry()->text(), "Tea");
  EXPECT_EQ(entry()->cost_entry()->text(), "19.00");
  ASSERT_EQ(entry()->unit_combo()->count(), 2);
  EXPECT_EQ(entry()->unit_combo()->itemText(1), "كرتون (12)");
  set(entry()->qty_entry(), "3");
  entry()->unit_combo()->setCurrentIndex(1);
  emit entry()->unit_combo()->activated(1);
  set(entry()->cost_entry(), "240");
  EXPECT_TRUE(entry()->unit_cost_box()->isVisible());
  EXPECT_EQ(entry()->unit_cost_entry()->text(), "20.00");
  entry()->price_entry()->clear();
  test::press_key(entry()->cost_entry(), Qt::Key_Return);
  ASSERT_EQ(lines()->count(), 1);
  EXPECT_EQ(lines()->row(0)->cell_text("total"), "720.00");
  EXPECT_EQ(lines()->row(0)->cell_text("unit"), "كرتون (12)");
  EXPECT_EQ(lines()->row(0)->cell_text("expiry"), "-");
  EXPECT_EQ(lines()->row(0)->cell_text("qty"), "3");
  EXPECT_EQ(form()->footer()->total_label()->text(), "Total: 720.00 DZD");
  EXPECT_EQ(form()->footer()->new_debt_label()->text(), "New debt: 820.00 DZD");
  EXPECT_TRUE(entry()->search_entry()->text().isEmpty());
  EXPECT_FALSE(entry()->unit_cost_box()->isVisible());

  // Edit takes the carton line back with its unit, and Add keeps its product and cost.
  lines()->row(0)->findChild<QPushButton*>("edit_btn")->click();
  test::flush_events();
  EXPECT_EQ(lines()->count(), 0);
  EXPECT_EQ(entry()->qty_entry()->text(), "3.00");
  EXPECT_EQ(entry()->unit_combo()->currentText(), "كرتون (12)");
  EXPECT_EQ(entry()->unit_factor(), 12);
  EXPECT_TRUE(entry()->unit_cost_box()->isVisible());
  EXPECT_TRUE(entry()->qty_entry()->hasFocus());
  EXPECT_EQ(form()->footer()->total_label()->text(), "Total: 0.00 DZD");
  entry()->add_button()->click();
  test::flush_events();
  ASSERT_EQ(lines()->count(), 1);
  EXPECT_EQ(lines()->lines()[0].barcode, "T1");
  EXPECT_EQ(lines()->lines()[0].cost, 240.0);
  EXPECT_EQ(lines()->lines()[0].unit_factor, 12);

  // A second line, highlighted by a click and removed with Delete.
  choose_product("Sug");
  set(entry()->qty_entry(), "2");
  test::press_key(entry()->qty_entry(), Qt::Key_Return);
  ASSERT_EQ(lines()->count(), 2);
  QTest::mouseClick(lines()->row(1), Qt::LeftButton);
  EXPECT_EQ(lines()->selected_row(), 1);
  test::press_key(lines()->row(1), Qt::Key_Delete);
  EXPECT_EQ(lines()->count(), 1);

  set(form()->footer()->paid_entry(), "500");
  EXPECT_EQ(form()->footer()->new_debt_label()->text(), "New debt: 320.00 DZD");
  shown.boxes.clear();
  form()->footer()->save_button()->click();
  test::flush_events();

  EXPECT_EQ(test::scalar_of("SELECT stock FROM products WHERE barcode='T1'").toDouble(), 40.0);
  EXPECT_EQ(test::scalar_of("SELECT debt FROM suppliers WHERE name='Ali Tea'").toDouble(), 320.0);
  EXPECT_EQ(test::scalar_of("SELECT note FROM supplier_transactions").toString(),
            "100.0|500.0|320.0|Tea#3.0#240.0#720.0");
  // Reset at once, before anything else can press the button again.
  EXPECT_EQ(lines()->count(), 0);
  EXPECT_EQ(form()->footer()->paid_entry()->text(), "0");
  EXPECT_TRUE(supplier()->entry()->text().isEmpty());
  EXPECT_FALSE(supplier()->chosen_id());
  EXPECT_EQ(supplier()->prev_debt_label()->text(), "Previous debt: 0.00 DZD");
  EXPECT_EQ(host->calls, (QStringList{"sync", "receipts"}));
  ASSERT_EQ(shown.boxes.size(), 1u);
  EXPECT_EQ(shown.boxes[0].text, _("inv_saved_success"));
  EXPECT_EQ(refreshes, 1);
  // The stock table shows the new stock.
  wait_refill();
  CustomTreeTable* table = page->stock_table()->table();
  QStringList stocks;
  for (const QString& id : table->get_children()) {
    const auto values = table->item(id).values;
    if (values.value(0).toString() == "T1") stocks << values.value(3).toString();
  }
  EXPECT_EQ(stocks, QStringList{"40"});
}

// Choosing the bulk unit turns the cost field into the cost of one bulk unit and back, so the
// cost saved with the line is the one the unit cost beside it reads.
TEST_F(InventoryTabTest, TheCostFieldFollowsTheChosenUnit) {
  test::LanguageGuard guard("en");
  seed();
  open_page();
  choose_supplier("Ali", 1);
  choose_product("Tea");
  EXPECT_EQ(entry()->cost_entry()->text(), "19.00");
  const auto choose_unit = [&](int index) {
    entry()->unit_combo()->setCurrentIndex(index);
    emit entry()->unit_combo()->activated(index);
  };
  choose_unit(1);
  EXPECT_EQ(entry()->cost_entry()->text(), "228.00");
  EXPECT_EQ(entry()->unit_cost_entry()->text(), "19.00");
  // The same unit again changes nothing; a typed carton cost goes back as its piece's.
  choose_unit(1);
  EXPECT_EQ(entry()->cost_entry()->text(), "228.00");
  set(entry()->cost_entry(), "240");
  choose_unit(0);
  EXPECT_EQ(entry()->cost_entry()->text(), "20.00");
  EXPECT_FALSE(entry()->unit_cost_box()->isVisible());
  // A cost that is no number stays as typed, for the add to refuse.
  set(entry()->cost_entry(), "abc");
  choose_unit(1);
  EXPECT_EQ(entry()->cost_entry()->text(), "abc");

  set(entry()->cost_entry(), "240");
  set(entry()->qty_entry(), "2");
  test::press_key(entry()->qty_entry(), Qt::Key_Return);
  ASSERT_EQ(lines()->count(), 1);
  EXPECT_EQ(lines()->lines()[0].cost, 240.0);
  EXPECT_EQ(lines()->lines()[0].piece_cost, 20.0);
  EXPECT_EQ(lines()->lines()[0].unit_factor, 12);
}

// The unit's drop-down read from the left in Arabic on a real screen: its open list's rows took
// the application's left-to-right direction.
TEST_F(InventoryTabTest, TheUnitDropDownAndItsListStandOnTheLanguagesSide) {
  seed();
  for (const char* lang : {"ar", "en"}) {
    SCOPED_TRACE(lang);
    test::LanguageGuard guard(lang);
    open_page();
    choose_supplier("Ali", 1);
    choose_product("Tea");
    QComboBox* unit = entry()->unit_combo();
    ASSERT_EQ(unit->count(), 2);
    for (int current : {0, 1}) {
      unit->setCurrentIndex(current);
      const QStringList faults = test::drop_down_side_faults(unit, QString(lang) == "ar");
      EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    }
    host.reset();
    test::flush_events();
  }
}

// A long product name in the search list gives up part of its middle: the stock at its end is
// shown whole.
TEST_F(InventoryTabTest, TheSearchListShowsTheStockOfALongNameWhole) {
  seed();
  test::exec_sql(
      "INSERT INTO products (barcode, name, stock, cost, price) VALUES ('L1', 'شاي أخضر من "
      "أعالي جبال الجنوب علبة كبيرة عائلية بالنعناع الطبيعي', 120, 5, 7)");
  for (const char* lang : {"ar", "en"}) {
    SCOPED_TRACE(lang);
    test::LanguageGuard guard(lang);
    open_page();
    choose_supplier("Ali", 1);
    test::type_into(entry()->search_entry(), QStringLiteral("L1"));
    ASSERT_TRUE(entry()->results()->is_open());
    ASSERT_EQ(entry()->results()->row_buttons().size(), 1);
    QPushButton* row = entry()->results()->row_buttons()[0];
    EXPECT_TRUE(entry()->results()->row_texts()[0].endsWith(": 120)"));
    EXPECT_TRUE(row->text().endsWith(": 120)")) << row->text().toStdString();
    EXPECT_LE(row->fontMetrics().horizontalAdvance(row->text()), row->width() - 16)
        << row->text().toStdString();
    EXPECT_TRUE(row->text().endsWith(" (" + _("stock") + ": 120)")) << row->text().toStdString();
    host.reset();
    test::flush_events();
  }
}

// The supplier and product suggestions read in the interface language's order whatever the
// script of the names: an Arabic product never draws an English row's stock to its side, a Latin
// supplier never an Arabic row's debt.
TEST_F(InventoryTabTest, SuggestionRowsReadInTheInterfaceLanguagesOrder) {
  seed();
  test::exec_sql(
      "INSERT INTO products (barcode, name, stock, cost, price) VALUES ('L1', 'شاي أخضر', 120, 5, "
      "7)");
  for (const char* lang : {"ar", "en", "fr"}) {
    SCOPED_TRACE(lang);
    test::LanguageGuard guard(lang);
    const bool rtl = QString::fromLatin1(lang) == "ar";
    open_page();
    test::type_into(supplier()->entry(), QStringLiteral("Ali T"));
    ASSERT_EQ(supplier()->results()->row_buttons().size(), 1);
    EXPECT_TRUE(test::reads_in_order(supplier()->results()->row_buttons()[0]->text(),
                                     {QStringLiteral("Ali Tea"), QStringLiteral("100.00")}, rtl));
    choose_supplier("Ali T", 1);
    test::type_into(entry()->search_entry(), QStringLiteral("L1"));
    ASSERT_EQ(entry()->results()->row_buttons().size(), 1);
    EXPECT_TRUE(test::reads_in_order(entry()->results()->row_buttons()[0]->text(),
                                     {QString::fromUtf8("ش"), _("stock"), QStringLiteral("120")},
                                     rtl));
    host.reset();
    test::flush_events();
  }
}

TEST_F(InventoryTabTest, ProductsNeedASupplierAndEditingTheSupplierDropsTheChoice) {
  test::LanguageGuard guard("en");
  seed();
  open_page();
  test::type_into(entry()->search_entry(), "T");
  ASSERT_EQ(shown.boxes.size(), 1u);
  EXPECT_EQ(shown.boxes[0].text, _("inv_select_supplier_first"));
  EXPECT_TRUE(entry()->search_entry()->text().isEmpty());
  EXPECT_TRUE(supplier()->entry()->hasFocus());

  // Up from nothing highlighted goes to the second-to-last row.
  test::type_into(supplier()->entry(), "Ali");
  test::press_key(supplier()->entry(), Qt::Key_Up);
  EXPECT_EQ(supplier()->results()->highlighted(), 0);
  choose_supplier("", 0);
  EXPECT_EQ(supplier()->entry()->text(), "Ali Tea");
  ASSERT_TRUE(supplier()->chosen_id());
  test::type_into(supplier()->entry(), "x");
  EXPECT_FALSE(supplier()->chosen_id());
  EXPECT_EQ(supplier()->prev_debt_label()->text(), "Previous debt: 0.00 DZD");

  // A refused save keeps everything for a second try.
  set(supplier()->entry(), "Nobody");
  choose_product("Sugar");
  set(entry()->qty_entry(), "1");
  test::press_key(entry()->qty_entry(), Qt::Key_Return);
  ASSERT_EQ(lines()->count(), 1);
  set(form()->footer()->paid_entry(), "-5");
  shown.boxes.clear();
  form()->footer()->save_button()->click();
  test::flush_events();
  ASSERT_EQ(shown.boxes.size(), 1u);
  EXPECT_EQ(shown.boxes[0].kind, MessageKind::Warning);
  EXPECT_EQ(lines()->count(), 1);
  EXPECT_EQ(test::scalar_of("SELECT COUNT(*) FROM purchase_receipts").toInt(), 0);

  // The list under a field goes once the user works in another field.
  set(supplier()->entry(), "Ali");
  ASSERT_TRUE(supplier()->results()->is_open());
  entry()->qty_entry()->setFocus();
  test::flush_events();
  EXPECT_FALSE(supplier()->results()->is_open());
}

TEST_F(InventoryTabTest, HiddenFieldsStillFillAndEditKeepsTheLinesPieceCost) {
  test::LanguageGuard guard("en");
  seed();
  set_setting(QStringLiteral("field_visibility_wholesale"), QStringLiteral("0"));
  set_setting(QStringLiteral("field_visibility_expiry_date"), QStringLiteral(""));
  test::exec_sql("UPDATE products SET price_wholesale = 21 WHERE barcode = 'T1'");
  open_page();
  EXPECT_FALSE(entry()->wholesale_entry()->isVisibleTo(entry()));
  EXPECT_TRUE(entry()->expiry_entry()->isVisibleTo(entry()));
  EXPECT_TRUE(entry()->special_entry()->isVisibleTo(entry()));

  supplier()->select_supplier(1, "Ali Tea");
  // A click on a result row chooses it, like Return.
  test::type_into(entry()->search_entry(), "Tea");
  ASSERT_EQ(entry()->results()->row_buttons().size(), 1);
  EXPECT_EQ(entry()->results()->row_texts(), QStringList{"Tea (Stock: 4)"});
  QTest::mouseClick(entry()->results()->row_buttons()[0], Qt::LeftButton);
  test::flush_events();
  EXPECT_EQ(entry()->wholesale_entry()->text(), "21.00");
  set(entry()->qty_entry(), "2");
  entry()->unit_combo()->setCurrentIndex(1);
  emit entry()->unit_combo()->activated(1);
  set(entry()->cost_entry(), "120");
  entry()->add_button()->click();
  test::flush_events();
  ASSERT_EQ(lines()->count(), 1);
  EXPECT_EQ(lines()->lines()[0].wholesale, 21.0);

  // Taken back and given its product again: the piece unit, at the line's piece cost.
  lines()->edit_row_frame(0);
  entry()->search_entry()->clear();
  choose_product("Tea");
  EXPECT_EQ(entry()->unit_combo()->currentIndex(), 0);
  EXPECT_EQ(entry()->cost_entry()->text(), "10.00");
  EXPECT_FALSE(entry()->unit_cost_box()->isVisible());

  // A line that came without a product needs one chosen before it goes back in.
  entry()->reset_after_add();
  PurchaseLine unlinked;
  unlinked.name = QStringLiteral("Green tea");
  unlinked.qty = 1;
  unlinked.cost = unlinked.total = unlinked.piece_cost = 3;
  unlinked.unit_label = QStringLiteral("Unit");
  lines()->add_line(unlinked);
  EXPECT_EQ(lines()->row(0)->cell_text("barcode"), "Unlinked");
  lines()->edit_row_frame(0);
  shown.boxes.clear();
  entry()->add_button()->click();
  ASSERT_EQ(shown.boxes.size(), 1u);
  EXPECT_EQ(shown.boxes[0].text, _("inv_select_product_first"));
  EXPECT_EQ(lines()->count(), 0);
}

TEST_F(InventoryTabTest, AProductGoneBeforeTheSaveNamesItsLineAndKeepsTheList) {
  test::LanguageGuard guard("en");
  seed();
  open_page();
  supplier()->select_supplier(1, "Ali Tea");
  choose_product("Sugar");
  set(entry()->qty_entry(), "1");
  test::press_key(entry()->qty_entry(), Qt::Key_Return);
  test::exec_sql("DELETE FROM products WHERE barcode = 'S1'");
  shown.boxes.clear();
  form()->footer()->save_button()->click();
  ASSERT_EQ(shown.boxes.size(), 1u);
  EXPECT_EQ(shown.boxes[0].kind, MessageKind::Error);
  EXPECT_EQ(shown.boxes[0].text, _("inv_product_gone", {1, "Sugar"}));
  EXPECT_EQ(lines()->count(), 1);
  EXPECT_EQ(test::scalar_of("SELECT debt FROM suppliers WHERE id = 1").toDouble(), 100.0);
  EXPECT_EQ(supplier()->entry()->text(), "Ali Tea");
}

TEST_F(InventoryTabTest, AQuickAddedSupplierIsListedButNotChosen) {
  test::LanguageGuard guard("en");
  seed();
  open_page();
  supplier()->select_supplier(2, "Alia");
  supplier()->add_button()->click();
  test::flush_events();
  auto* form = host->findChild<AddSupplierWindow*>();
  ASSERT_NE(form, nullptr);
  form->name_entry()->setText(QStringLiteral("Ali Baba"));
  form->save_button()->click();
  test::flush_events();
  EXPECT_EQ(supplier()->entry()->text(), "Ali Baba");
  ASSERT_TRUE(supplier()->results()->is_open());
  EXPECT_TRUE(supplier()->results()->row_texts().contains("Ali Baba - 0.00 DZD"));
  EXPECT_EQ(supplier()->results()->highlighted(), -1);
  // Not chosen: the previous choice and its debt are dropped, nothing else is picked.
  EXPECT_FALSE(supplier()->chosen_id());
  EXPECT_EQ(supplier()->prev_debt_label()->text(), "Previous debt: 0.00 DZD");
}

TEST_F(InventoryTabTest, LinesMirrorInArabicAndTheStockTableNever) {
  seed();
  open_page();
  EXPECT_EQ(lines()->display_columns().first(), "actions");
  EXPECT_EQ(lines()->display_columns().last(), "barcode");
  EXPECT_EQ(page->stock_table()->table()->columns(),
            (QStringList{"barcode", "name", "category", "stock", "price", "status"}));
  // The supplier entry stands right of its add button, the debt at the left end.
  const int entry_x = supplier()->entry()->mapTo(page, QPoint()).x();
  const int add_x = supplier()->add_button()->mapTo(page, QPoint()).x();
  const int debt_x = supplier()->prev_debt_label()->mapTo(page, QPoint()).x();
  EXPECT_GT(entry_x, add_x);
  EXPECT_LT(debt_x, add_x);
}

// The last column shown takes the spare width: the actions in English, the barcode in Arabic.
TEST_F(InventoryTabTest, OnlyTheLastLineColumnTakesTheSpareWidth) {
  for (const char* language : {"ar", "en"}) {
    SCOPED_TRACE(language);
    test::LanguageGuard guard(language);
    QWidget window;
    auto* list = new PurchaseLinesList(&window, is_ltr());
    PurchaseLine line;
    line.barcode = QStringLiteral("T1");
    line.name = QStringLiteral("Tea");
    list->add_line(line);
    window.show();
    // Each column's width in the header and in the row, by key.
    auto widths = [&](int window_width) {
      window.resize(window_width, 400);
      list->setGeometry(0, 0, window_width, 400);
      test::flush_events();
      QMap<QString, std::pair<int, int>> out;
      for (const QString& key : list->display_columns()) {
        out[key] = {list->header()->findChild<QWidget*>(key)->width(),
                    list->row(0)->findChild<QWidget*>(key)->width()};
      }
      return out;
    };
    const auto wide = widths(1400);
    const auto wider = widths(1900);
    EXPECT_EQ(list->display_columns().last(), is_ltr() ? "actions" : "barcode");
    for (const QString& key : list->display_columns()) {
      SCOPED_TRACE(key.toStdString());
      if (key == list->display_columns().last()) {
        EXPECT_GE(wider[key].first - wide[key].first, 400);
        EXPECT_GE(wider[key].second - wide[key].second, 400);
      } else {
        EXPECT_EQ(wider[key], wide[key]);
      }
    }
  }
}

// Every text of the purchase form, the header's buttons and the stock tab's search bar follow
// the window's width, and so do lines added after the window took its size.
TEST_F(InventoryTabTest, TheFormsTextsFollowTheWindowsScale) {
  seed();
  for (const char* lang : {"ar", "en"}) {
    SCOPED_TRACE(lang);
    test::LanguageGuard guard(lang);
    host = std::make_unique<HostWindow>();
    UserData admin;
    admin.role = QStringLiteral("admin");
    page = new InventoryTab(
        host.get(), [] {}, admin);
    // What each text was made with, before the page takes any size.
    const auto texts = [this] {
      QList<QWidget*> out;
      for (QWidget* w : form()->findChildren<QWidget*>()) {
        if (qobject_cast<QLabel*>(w) || qobject_cast<QLineEdit*>(w) ||
            qobject_cast<QPushButton*>(w) || qobject_cast<QComboBox*>(w))
          out << w;
      }
      out << page->add_category_button() << page->manage_categories_button()
          << page->add_product_button() << page->stock_table()->search_entry()
          << page->stock_table()->category_filter();
      return out;
    };
    supplier()->select_supplier(1, "Ali Tea");
    choose_product("T1");
    set(entry()->qty_entry(), "2");
    test::press_key(entry()->qty_entry(), Qt::Key_Return);
    test::flush_events();  // the closed result lists' rows are gone
    QHash<QWidget*, QFont> base;
    for (QWidget* w : texts()) base.insert(w, w->font());
    ASSERT_GT(base.size(), 40);
    // Two lines of its headings' font, whose lines differ between fonts.
    const int base_header_height = lines()->header()->height();

    test::place_beside_sidebar(host.get(), page, 170);
    for (int width : {1900, 1280}) {
      SCOPED_TRACE(width);
      host->resize(width, 900);
      host->show();
      test::flush_events();
      const double ratio = std::clamp(page->width() / 1366.0, 0.65, 1.35);
      ASSERT_GT(std::abs(ratio - 1.0), 0.1);
      for (auto it = base.cbegin(); it != base.cend(); ++it) {
        SCOPED_TRACE(test::describe_widget(it.key()).toStdString());
        EXPECT_EQ(it.key()->font().pointSize(), scaled_size(it.value().pointSize(), ratio, 0.75));
        EXPECT_EQ(it.key()->font().bold(), it.value().bold());
      }
      // Its 36 px scaled, or what the entry's scaled font asks for where that is more.
      EXPECT_EQ(supplier()->entry()->height(),
                std::max(scaled_size(36, ratio), supplier()->entry()->sizeHint().height()));
      EXPECT_EQ(lines()->header()->height(), scaled_size(base_header_height, ratio));
      // A line added now takes the scale at once.
      choose_product("S1");
      set(entry()->qty_entry(), "1");
      test::press_key(entry()->qty_entry(), Qt::Key_Return);
      test::flush_events();
      PurchaseRow* row = lines()->row(lines()->count() - 1);
      ASSERT_NE(row, nullptr);
      EXPECT_EQ(row->height(), scaled_size(50, ratio));
      EXPECT_EQ(row->findChild<QLabel*>("name")->font().pointSize(), scaled_size(13, ratio, 0.75));
      EXPECT_EQ(row->edit_button()->font().pointSize(), scaled_size(11, ratio, 0.75));
    }
    host.reset();
    test::flush_events();
  }
}

TEST_F(InventoryTabTest, StockTableFiltersByCategoryAndAll) {
  test::LanguageGuard guard("en");
  test::exec_sql("INSERT INTO categories (name, name_en) VALUES ('مشروبات', 'Drinks')");
  test::exec_sql(
      "INSERT INTO products (barcode, name, stock, min_stock, category_id) "
      "VALUES ('1', 'Water', 0, 5, 1), ('2', 'Bread', 5, 5, NULL), ('3', 'Milk', 9, 5, 1)");
  open_page();
  wait_refill();
  StockTable* stock = page->stock_table();
  const auto rows = [stock] {
    QStringList out;
    for (const QString& id : stock->table()->get_children()) {
      const auto v = stock->table()->item(id).values;
      out << v.value(0).toString() + ":" + v.value(2).toString() + ":" + v.value(5).toString();
    }
    return out;
  };
  EXPECT_EQ(rows(),
            (QStringList{"1:Drinks:Out of stock", "2:No category:Low", "3:Drinks:Available"}));
  ASSERT_EQ(stock->category_filter()->itemText(1), "Drinks");
  stock->category_filter()->setCurrentIndex(1);
  emit stock->category_filter()->activated(1);
  wait_refill();
  EXPECT_EQ(rows(), (QStringList{"1:Drinks:Out of stock", "3:Drinks:Available"}));
  test::type_into(stock->search_entry(), "mil");
  wait_refill();
  EXPECT_EQ(rows(), (QStringList{"3:Drinks:Available"}));
  stock->category_filter()->setCurrentIndex(0);
  emit stock->category_filter()->activated(0);
  wait_refill();
  EXPECT_EQ(rows(), (QStringList{"3:Drinks:Available"}));
  stock->search_entry()->clear();
  test::type_into(stock->search_entry(), " ");
  stock->search_entry()->clear();
  stock->refresh_inventory_table();
  wait_refill();
  EXPECT_EQ(rows().size(), 3);
}

TEST_F(InventoryTabTest, AStockRefillThatFailsSaysWhyAndKeepsTheRows) {
  seed();
  open_page();
  wait_refill();
  StockTable* stock = page->stock_table();
  ASSERT_EQ(stock->table()->get_children().size(), 2);
  test::exec_sql("ALTER TABLE products RENAME TO held_aside");
  stock->refresh_inventory_table();
  ASSERT_TRUE(test::wait_until([stock] { return !stock->refilling(); }, 5000));
  test::flush_events();
  ASSERT_EQ(shown.boxes.size(), 1u);
  EXPECT_TRUE(shown.boxes[0].text.startsWith(_("pt_load_failed", {""})));
  EXPECT_EQ(stock->table()->get_children().size(), 2);
  test::exec_sql("ALTER TABLE held_aside RENAME TO products");
  test::type_into(stock->search_entry(), "Tea");
  wait_refill();
  EXPECT_EQ(stock->table()->get_children().size(), 1);
}

// The paid entry and its caption stand where they stood whatever the figures beside them: a
// click aimed at the entry lands in it with a bill of 0 and of 1,250,000,000, in each language
// at each till size, the long supplier chosen.
TEST_F(InventoryTabTest, ThePaidEntryStaysPutAsTheTotalGrows) {
  test::seed_cabinet_sale();
  const QString supplier_name = QString::fromUtf8(test::kCabinetSupplier);
  const qint64 supplier_id =
      connect_db()
          .scalar(QStringLiteral("SELECT id FROM suppliers WHERE name = ?"), {supplier_name})
          .toLongLong();
  for (const char* lang : test::kAuditLanguages) {
    test::LanguageGuard guard(lang);
    for (const QSize& size : test::kAuditSizes) {
      const std::string where = std::string(lang) + " " + std::to_string(size.width());
      open_page(app::compute_sidebar_width(std::nullopt, size.width()));
      ASSERT_TRUE(test::show_on_screen(host.get(), size));
      supplier()->select_supplier(supplier_id, supplier_name);
      PurchaseFooter* footer = form()->footer();
      auto* caption = footer->findChild<QLabel*>(QStringLiteral("paid_amount_lbl"));
      ASSERT_NE(caption, nullptr);
      const auto placed = [&] {
        test::flush_events();
        const auto at = [&](const QWidget* w) {
          return QRect(w->mapTo(host.get(), QPoint()), w->size());
        };
        return std::pair{at(footer->paid_entry()), at(caption)};
      };
      const auto empty_bill = placed();
      suppliers::PurchaseLine line;
      line.barcode = QString::fromLatin1(test::kCabinetBarcode);
      line.name = QString::fromUtf8(test::kCabinetName);
      line.qty = 1000;
      line.cost = line.piece_cost = test::kCabinetPrice;
      line.total = line.qty * line.cost;
      line.unit_label = QStringLiteral("Unit");
      lines()->add_line(line);
      form()->update_debt_calculation();
      ASSERT_TRUE(footer->total_label()->text().contains(QStringLiteral("1,250,000,000.00")))
          << footer->total_label()->text().toStdString();
      const auto large_bill = placed();
      EXPECT_EQ(large_bill.first, empty_bill.first) << where << " paid entry";
      EXPECT_EQ(large_bill.second, empty_bill.second) << where << " its caption";
      EXPECT_TRUE(test::fully_in_view(footer->paid_entry())) << where;
      EXPECT_TRUE(test::fully_in_view(footer->total_label())) << where;
      EXPECT_TRUE(test::fully_in_view(footer->save_button())) << where;
    }
  }
}

TEST_F(InventoryTabTest, FitsTillScreensInBothDirections) {
  seed();
  test::exec_sql(
      "INSERT INTO products (barcode, name, unit, stock) VALUES "
      "('LONG1', 'A product with a rather long name for the purchase list row', 'قطعة|1', 1)");
  // Suggestions as a shop has them: an Arabic name with its stock, a supplier's debt in the
  // millions.
  test::exec_sql(
      "INSERT INTO products (barcode, name, unit, stock) VALUES "
      "('J1', 'عصير برتقال طبيعي', 'قطعة|1', 120)");
  test::exec_sql(
      "INSERT INTO suppliers (name, phone, debt) VALUES ('Ali Benali Distribution', '0662', "
      "1232352.35)");
  // The long supplier with a line of the millions, paid in part.
  test::seed_long_texts_shop();
  const QString long_supplier = QString::fromUtf8(test::kLongSupplier);
  const qint64 long_supplier_id =
      test::scalar_of(
          QStringLiteral("SELECT id FROM suppliers WHERE name = '%1'").arg(long_supplier))
          .toLongLong();
  for (const char* lang : test::kAuditLanguages) {
    test::LanguageGuard guard(lang);
    for (const QSize& size : test::kAuditSizes) {
      open_page(app::compute_sidebar_width(std::nullopt, size.width()));
      ASSERT_TRUE(test::show_on_screen(host.get(), size));
      // A line with a long name, and the results list open under the supplier field.
      supplier()->select_supplier(long_supplier_id, long_supplier);
      choose_product("LONG1");
      set(entry()->qty_entry(), "1234.5");
      set(entry()->cost_entry(), "98765.25");
      test::press_key(entry()->qty_entry(), Qt::Key_Return);
      choose_product(QString::fromLatin1(test::kLongProductBarcode));
      set(entry()->qty_entry(), "858");
      set(entry()->cost_entry(), "1440");
      test::press_key(entry()->qty_entry(), Qt::Key_Return);
      set(form()->footer()->paid_entry(), "500");
      set(supplier()->entry(), "Ali");
      ASSERT_TRUE(supplier()->results()->is_open());
      const QString where = QString("%1 %2x%3").arg(lang).arg(size.width()).arg(size.height());
      QStringList problems = test::audit_layout(host.get());
      EXPECT_TRUE(problems.isEmpty()) << where.toStdString() << " purchases\n"
                                      << problems.join('\n').toStdString();
      EXPECT_TRUE(form()->footer()->save_button()->isVisible());
      EXPECT_TRUE(form()->footer()->save_button()->visibleRegion().boundingRect().size() ==
                  form()->footer()->save_button()->size())
          << where.toStdString();
      // The product suggestions under the narrow product field.
      supplier()->results()->close_list();
      set(entry()->search_entry(), QStringLiteral("J1"));
      ASSERT_TRUE(entry()->results()->is_open());
      problems = test::audit_layout(host.get());
      EXPECT_TRUE(problems.isEmpty()) << where.toStdString() << " product suggestions\n"
                                      << problems.join('\n').toStdString();
      entry()->results()->close_list();
      page->tab_view()->setCurrentIndex(1);
      wait_refill();
      test::flush_events();
      problems = test::audit_layout(host.get());
      EXPECT_TRUE(problems.isEmpty()) << where.toStdString() << " stock\n"
                                      << problems.join('\n').toStdString();
    }
  }
}

// With a list of suggestions open, the field the keeper aims at next is his: the supplier's list
// leaves the product search alone, the product's the quantity, the cost and the price, and a
// click there lands in the entry and picks nothing.
TEST_F(InventoryTabTest, AClickOnTheNextEntryGoesToItWhileTheListIsOpen) {
  seed();
  test::exec_sql(
      "INSERT INTO products (barcode, name, unit, stock) VALUES "
      "('LONG1', 'A product with a rather long name for the purchase list row', 'قطعة|1', 1)");
  test::exec_sql(
      "INSERT INTO suppliers (name, phone, debt) VALUES ('Ali Benali Distribution et Commerce "
      "Général', '0662', 1232352.35)");
  for (const char* lang : {"ar", "en"}) {
    test::LanguageGuard guard(lang);
    for (const QSize& size : test::kAuditSizes) {
      SCOPED_TRACE(std::string(lang) + " " + std::to_string(size.width()));
      open_page(app::compute_sidebar_width(std::nullopt, size.width()));
      ASSERT_TRUE(test::show_on_screen(host.get(), size));
      set(supplier()->entry(), "Ali");
      test::expect_clear_of_list(supplier()->results(), entry()->search_entry(), host.get());
      supplier()->entry()->clear();
      choose_supplier("Ali Tea", 0);
      for (QLineEdit* next :
           {entry()->qty_entry(), entry()->cost_entry(), entry()->price_entry()}) {
        set(entry()->search_entry(), QStringLiteral("A product"));
        test::expect_clear_of_list(entry()->results(), next, host.get());
        EXPECT_TRUE(entry()->qty_entry()->text().isEmpty()) << "a product was chosen";
      }
    }
  }
}

}  // namespace
}  // namespace pos::inventory
