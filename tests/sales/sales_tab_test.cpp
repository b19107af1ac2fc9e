// The sales page offscreen: scanning, the keyboard, the customer search with its debt rows,
// and the product grid with its cards, highlight and stale loads.
#include "sales/sales_tab.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <functional>

#include "catalog/logic/product_lookup.h"
#include "core/db.h"
#include "core/translator.h"
#include "sales/cart_panel.h"
#include "sales/cart_table.h"
#include "sales/category_strip.h"
#include "sales/customer_search.h"
#include "sales/held_orders_strip.h"
#include "sales/product_grid.h"
#include "sales/products_area.h"
#include "sales/qty_dialog.h"
#include "sales_fixture.h"
#include "support/widget_test_util.h"
#include "ui/arabic_label.h"
#include "ui/custom_tree_table.h"
#include "ui/modal_window.h"
#include "ui/search_list.h"
#include "ui/themed_style.h"

namespace pos::test {
namespace {

// Types any text, Arabic included, one key press and release per character.
void type_text(QWidget* widget, const QString& text) {
  for (QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &release);
  }
}

class SalesTabTest : public SalesPageTest {
 protected:
  void SetUp() override {
    SalesPageTest::SetUp();
    add_product({.barcode = "111",
                 .name = "حليب",
                 .price = 100.0,
                 .price_wholesale = 80.0,
                 .name_en = "Milk"});
    add_product({.barcode = "222", .name = "خبز", .price = 20.0});
    add_product({.barcode = "333",
                 .name = "عصير",
                 .price = 100.0,
                 .is_discounted = 1,
                 .discounted_price = 80.0});
    add_customer("Ahmed Ali", "0555123456", 200, QString::fromUtf8(catalog::kWholesale));
    add_customer("Ahmad Omar", "0661000000", 0, QString::fromUtf8(catalog::kRetail));
  }
  void TearDown() override {
    window.reset();
    SalesPageTest::TearDown();
  }

  // A main window with the sales page and one other page, shown and active.
  SalesTab* build(const QString& lang = QStringLiteral("ar")) {
    make_window(lang);
    tab = new SalesTab(
        pages, [] {}, std::nullopt);
    pages->addWidget(tab);
    other_page = new QLineEdit(pages);
    pages->addWidget(other_page);
    pages->setCurrentWidget(tab);
    show_window();
    wait_for_grid();
    return tab;
  }
  // The window with an entry of its own above its pages, none of them made yet.
  void make_window(const QString& lang) {
    set_language(lang);
    window = std::make_unique<QWidget>();
    window->resize(1366, 850);
    auto* layout = new QVBoxLayout(window.get());
    other_entry = new QLineEdit(window.get());
    layout->addWidget(other_entry);
    pages = new QStackedWidget(window.get());
    layout->addWidget(pages);
  }
  void show_window() {
    window->show();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }

  void wait_for_grid() {
    ASSERT_TRUE(wait_until([&] { return loading_labels() == 0; }));
  }
  int loading_labels() {
    int n = 0;
    for (auto* label : tab->product_grid()->grid_widget()->findChildren<QLabel*>()) {
      if (label->isVisibleTo(tab->product_grid()->grid_widget()) &&
          label->text() == _("common_loading")) {
        ++n;
      }
    }
    return n;
  }
  QList<sales::CartLine> cart_rows() { return tab->cart_panel()->cart().lines(); }
  void scan(const QString& text) {
    tab->product_entry()->setText(text);
    QTest::keyClick(tab->product_entry(), Qt::Key_Return);
    confirm_qty_dialog();
  }
  // A found product opens the quantity dialog; the cashier accepts it as it opens.
  void confirm_qty_dialog() {
    for (auto* d : window->findChildren<sales::QtyPriceDialog*>()) {
      if (d->dialog()->winfo_exists()) QTest::keyClick(d->price_entry(), Qt::Key_Return);
    }
  }

  std::unique_ptr<QWidget> window;
  QStackedWidget* pages = nullptr;
  QLineEdit* other_entry = nullptr;
  QLineEdit* other_page = nullptr;
  SalesTab* tab = nullptr;
  int rendered_token = 0;
};

// Waits for the renderer through its signal, whatever load it was.
class GridSpy : public QObject {
 public:
  GridSpy(SalesTab* tab, int* latest) {
    QObject::connect(tab, &SalesTab::products_rendered, this, [latest](int token, bool shown) {
      if (shown) *latest = std::max(*latest, token);
    });
  }
};

// A product without a picture shows the placeholder tile in the colours of the mode: a light
// tile on the light page, a dark one on the dark page, never a white square in the dark.
TEST_F(SalesTabTest, ThePlaceholderTileFollowsTheMode) {
  const auto mean_lightness = [](const QPixmap& p) {
    const QImage image = p.toImage().convertToFormat(QImage::Format_ARGB32);
    long sum = 0;
    long seen = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        if (c.alpha() < 128) continue;
        sum += c.lightness();
        ++seen;
      }
    }
    return seen ? static_cast<int>(sum / seen) : -1;
  };
  // A light tile with a grey drawing, as the one the program ships.
  QImage light(120, 120, QImage::Format_ARGB32);
  light.fill(QColor("#f1f2f4"));
  for (int y = 35; y < 85; ++y)
    for (int x = 35; x < 85; ++x) light.setPixelColor(x, y, QColor("#a4a9ae"));
  QDir(get_app_base_dir()).mkpath(QStringLiteral("assets"));
  ASSERT_TRUE(light.save(QDir(get_app_base_dir()).filePath("assets/product_placeholder.png")));
  for (const auto& [mode, dark] : {std::pair{"light", false}, std::pair{"dark", true}}) {
    SCOPED_TRACE(mode);
    apply_mode_palette(QString::fromLatin1(mode));
    build();
    const QLabel* tile = nullptr;
    for (const QLabel* l : tab->product_grid()->grid_widget()->findChildren<QLabel*>("img_label"))
      if (!l->pixmap().isNull()) tile = l;
    ASSERT_NE(tile, nullptr);
    const int lightness = mean_lightness(tile->pixmap());
    if (dark) {
      EXPECT_LT(lightness, 90);
    } else {
      EXPECT_GT(lightness, 180);
    }
    window.reset();
    flush_events();
  }
  apply_mode_palette(QStringLiteral("light"));
}

TEST_F(SalesTabTest, ScanAddsALinePricedForTheCustomer) {
  build();
  scan("111");
  ASSERT_EQ(cart_rows().size(), 1);
  EXPECT_EQ(cart_rows()[0], sales::cart_line("حليب", 1.0, 100.0, "111"));
  EXPECT_TRUE(tab->product_entry()->text().isEmpty());
  // The same product again merges into its line.
  scan("حليب");
  ASSERT_EQ(cart_rows().size(), 1);
  EXPECT_EQ(cart_rows()[0].quantity, 2.0);
  EXPECT_EQ(tab->cart_panel()->paid_entry()->text(), "200.00");

  // A wholesale customer pays the wholesale price; no wholesale price means a warning.
  tab->select_customer("Ahmed Ali", QString::fromUtf8(catalog::kWholesale));
  scan("111");
  EXPECT_EQ(cart_rows()[0].price_text(), "80.00");
  boxes.clear();
  scan("222");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, QStringLiteral("هذا المنتج غير مدرج لهذا النوع من الأسعار"));
  EXPECT_EQ(cart_rows().size(), 1);
  EXPECT_TRUE(tab->product_entry()->text().isEmpty());
}

TEST_F(SalesTabTest, UnknownScanKeepsTheTextAndSearches) {
  build();
  const int before = tab->product_grid()->load_token();
  scan("عص");
  EXPECT_TRUE(cart_rows().isEmpty());
  EXPECT_EQ(tab->product_entry()->text(), "عص");
  EXPECT_GT(tab->product_grid()->load_token(), before);
  ASSERT_TRUE(wait_until([&] { return tab->product_grid()->cards().size() == 1; }));
  EXPECT_EQ(tab->product_grid()->cards()[0].barcode, "333");
  // Enter on blanks does nothing and adds nothing.
  scan("   ");
  EXPECT_TRUE(cart_rows().isEmpty());
}

TEST_F(SalesTabTest, WindowKeysActOnlyWhileThePageIsShown) {
  build();
  scan("111");
  tab->cart_panel()->table()->selection_set(tab->cart_panel()->table()->get_children().first());
  // F2 from another widget of the window removes the selected line.
  other_entry->setFocus();
  QTest::keyClick(other_entry, Qt::Key_F2);
  EXPECT_TRUE(cart_rows().isEmpty());

  // F1 from the paid field empties the product entry and focuses it.
  tab->product_entry()->setText("abc");
  QTest::keyClick(other_entry, Qt::Key_F1);
  EXPECT_TRUE(tab->product_entry()->text().isEmpty());
  EXPECT_EQ(QApplication::focusWidget(), tab->product_entry());

  // F4 moves to the customer entry with its whole text selected.
  QTest::keyClick(tab->product_entry(), Qt::Key_F4);
  EXPECT_EQ(QApplication::focusWidget(), tab->cart_panel()->customer_search()->entry());
  EXPECT_EQ(tab->cart_panel()->customer_search()->entry()->selectedText(),
            tab->cart_panel()->customer_search()->entry()->text());

  // Another page shown: the sales page's keys do nothing.
  scan("111");
  tab->cart_panel()->table()->selection_set(tab->cart_panel()->table()->get_children().first());
  tab->product_entry()->setText("keep");
  pages->setCurrentWidget(other_page);
  other_page->setFocus();
  QTest::keyClick(other_page, Qt::Key_F2);
  QTest::keyClick(other_page, Qt::Key_F1);
  EXPECT_EQ(cart_rows().size(), 1);
  EXPECT_EQ(tab->product_entry()->text(), "keep");
  // Shown again, they act again.
  pages->setCurrentWidget(tab);
  QTest::keyClick(other_entry, Qt::Key_F2);
  EXPECT_TRUE(cart_rows().isEmpty());
}

// A cashier who logs in, scans and presses F5 at once: the page's keys act from the moment it
// shows, before the event loop has run again.
TEST_F(SalesTabTest, TheWindowKeysActFromThePagesFirstShow) {
  make_window(QStringLiteral("ar"));
  show_window();
  ASSERT_TRUE(window->isActiveWindow());
  tab = new SalesTab(
      pages, [] {}, std::nullopt);
  pages->addWidget(tab);
  pages->setCurrentWidget(tab);
  tab->product_entry()->setText("abc");
  QTest::keyClick(other_entry, Qt::Key_F1);
  EXPECT_TRUE(tab->product_entry()->text().isEmpty()) << "F1 did nothing";
  scan("111");
  ASSERT_EQ(cart_rows().size(), 1);
  QTest::keyClick(tab->product_entry(), Qt::Key_F5);
  EXPECT_TRUE(cart_rows().isEmpty()) << "F5 did nothing";
  EXPECT_EQ(connect_db().scalar("SELECT COUNT(*) FROM sales_transactions").toInt(), 1);
}

TEST_F(SalesTabTest, ProductEntryKeysKeepTheirTextMeaning) {
  build();
  scan("111");
  scan("222");
  const QString first = tab->cart_panel()->table()->get_children().first();
  tab->cart_panel()->table()->selection_set(first);
  tab->product_entry()->setFocus();

  // Plus raises the selected line and leaves the entry empty: the next scan finds its product.
  QTest::keyClick(tab->product_entry(), Qt::Key_Plus);
  EXPECT_EQ(cart_rows()[0].quantity, 2.0);
  EXPECT_EQ(cart_rows()[0].total_text(), "200.00");
  EXPECT_EQ(tab->product_entry()->text(), "");
  scan("222");
  EXPECT_EQ(cart_rows()[1].quantity, 2.0);
  EXPECT_EQ(tab->product_entry()->text(), "");
  // Inside a typed text they are characters, and the cart stays.
  tab->product_entry()->setText("16");
  tab->product_entry()->end(false);
  QTest::keyClick(tab->product_entry(), Qt::Key_Minus);
  EXPECT_EQ(tab->product_entry()->text(), "16-");
  EXPECT_EQ(cart_rows()[0].quantity, 2.0);
  tab->product_entry()->clear();

  // Ctrl+C copies; it never clears the sale.
  tab->product_entry()->selectAll();
  QTest::keyClick(tab->product_entry(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(cart_rows().size(), 2);

  // Delete removes the selected line and edits the text as usual.
  tab->product_entry()->setText("ab");
  tab->product_entry()->setCursorPosition(0);
  QTest::keyClick(tab->product_entry(), Qt::Key_Delete);
  EXPECT_EQ(cart_rows().size(), 1);
  EXPECT_EQ(cart_rows()[0].barcode, "222");
  EXPECT_EQ(tab->product_entry()->text(), "b");

  // Minus lowers the selected line, and on a line of quantity 1 removes it; nothing is typed.
  tab->product_entry()->clear();
  tab->cart_panel()->table()->selection_set(tab->cart_panel()->table()->get_children().first());
  QTest::keyClick(tab->product_entry(), Qt::Key_Minus);
  EXPECT_EQ(cart_rows()[0].quantity, 1.0);
  QTest::keyClick(tab->product_entry(), Qt::Key_Minus);
  EXPECT_TRUE(cart_rows().isEmpty());
  EXPECT_EQ(tab->product_entry()->text(), "");
  EXPECT_TRUE(tab->cart_panel()->total_text().contains("0.00"));
}

TEST_F(SalesTabTest, CartArrowsMoveTheSelection) {
  build();
  scan("111");
  scan("222");
  scan("333");
  const QStringList ids = tab->cart_panel()->table()->get_children();
  QWidget* table = tab->cart_panel()->table()->body();
  const auto up = [&] { QTest::keyClick(table, Qt::Key_Up); };
  const auto down = [&] { QTest::keyClick(table, Qt::Key_Down); };
  up();
  EXPECT_EQ(tab->cart_panel()->table()->selection(), QStringList{ids[2]});
  down();
  EXPECT_EQ(tab->cart_panel()->table()->selection(),
            QStringList{ids[2]});  // stays at the last line
  up();
  up();
  up();
  EXPECT_EQ(tab->cart_panel()->table()->selection(), QStringList{ids[0]});
}

TEST_F(SalesTabTest, CustomerSearchSelectsAndShowsTheDebtRows) {
  build();
  // The cash customer may not buy on credit: only the total row.
  EXPECT_TRUE(tab->cart_panel()->paid_row()->isHidden());
  EXPECT_TRUE(tab->cart_panel()->previous_debt_row()->isHidden());
  EXPECT_TRUE(tab->cart_panel()->new_debt_row()->isHidden());
  EXPECT_TRUE(tab->cart_panel()->due_date_row()->isHidden());
  EXPECT_EQ(tab->cart_panel()->customer_search()->entry()->text(),
            QString::fromUtf8(sales::kCashCustomer));

  tab->cart_panel()->customer_search()->entry()->setFocus();
  tab->cart_panel()->customer_search()->entry()->clear();
  QTest::keyClicks(tab->cart_panel()->customer_search()->entry(), "Ahm");
  ASSERT_EQ(tab->cart_panel()->customer_search()->suggestions().size(), 2u);
  EXPECT_EQ(tab->cart_panel()->customer_search()->suggestion_list()->height(), 70);
  const auto rows = tab->cart_panel()->customer_search()->suggestion_list()->row_buttons();
  ASSERT_EQ(rows.size(), 2);
  EXPECT_TRUE(rows[0]->text().contains(QStringLiteral(" (دين: ")));

  QTest::keyClick(tab->cart_panel()->customer_search()->entry(), Qt::Key_Down);
  EXPECT_EQ(tab->cart_panel()->customer_search()->highlighted(), 0);
  QTest::keyClick(tab->cart_panel()->customer_search()->entry(), Qt::Key_Up);
  EXPECT_EQ(tab->cart_panel()->customer_search()->highlighted(), 0);
  // The release goes where the press moved the focus, as a real keyboard's does.
  QTest::keyPress(tab->cart_panel()->customer_search()->entry(), Qt::Key_Return);
  QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(tab->cart_panel()->customer_search()->customer(), "Ahmed Ali");
  EXPECT_EQ(tab->cart_panel()->customer_search()->price_type(),
            QString::fromUtf8(catalog::kWholesale));
  EXPECT_EQ(tab->cart_panel()->customer_search()->entry()->text(), "Ahmed Ali");
  EXPECT_FALSE(tab->cart_panel()->customer_search()->suggestion_list()->is_open());
  EXPECT_EQ(tab->cart_panel()->customer_search()->highlighted(), -1);
  EXPECT_EQ(QApplication::focusWidget(), tab->product_entry());

  // Ahmed may buy on credit: previous debt 200, a sale of 80 paid 30 leaves 250 and a due date.
  EXPECT_FALSE(tab->cart_panel()->paid_row()->isHidden());
  EXPECT_FALSE(tab->cart_panel()->previous_debt_row()->isHidden());
  EXPECT_TRUE(tab->cart_panel()->previous_debt_text().contains("200.00"));
  scan("111");
  EXPECT_TRUE(tab->cart_panel()->due_date_row()->isHidden());  // paid follows the total
  tab->cart_panel()->paid_entry()->setText("30");
  QTest::keyRelease(tab->cart_panel()->paid_entry(),
                    Qt::Key_0);  // every release refreshes the debt rows
  EXPECT_TRUE(tab->cart_panel()->new_debt_text().contains("250.00"));
  EXPECT_FALSE(tab->cart_panel()->due_date_row()->isHidden());
}

TEST_F(SalesTabTest, EnterOnTypedNameTakesItAtRetail) {
  build();
  tab->cart_panel()->customer_search()->entry()->setFocus();
  tab->cart_panel()->customer_search()->entry()->clear();
  QTest::keyClicks(tab->cart_panel()->customer_search()->entry(), "Ahmed Ali");
  QTest::keyClick(tab->cart_panel()->customer_search()->entry(), Qt::Key_Return);
  EXPECT_EQ(tab->cart_panel()->customer_search()->customer(), "Ahmed Ali");
  EXPECT_EQ(tab->cart_panel()->customer_search()->price_type(),
            QString::fromUtf8(catalog::kRetail));
  // An empty entry selects nothing.
  tab->cart_panel()->customer_search()->entry()->clear();
  QTest::keyClick(tab->cart_panel()->customer_search()->entry(), Qt::Key_Return);
  EXPECT_EQ(tab->cart_panel()->customer_search()->customer(), "Ahmed Ali");
}

TEST_F(SalesTabTest, EnglishShowsTheCashCustomersDisplayName) {
  build("en");
  EXPECT_EQ(tab->cart_panel()->customer_search()->entry()->text(), "Cash Customer");
  EXPECT_EQ(tab->cart_panel()->customer_search()->customer(),
            QString::fromUtf8(sales::kCashCustomer));
}

TEST_F(SalesTabTest, GridCardsHighlightAndQuickAdd) {
  for (int i = 0; i < 7; ++i) {
    add_product({.barcode = QStringLiteral("g%1").arg(i), .name = QStringLiteral("z%1").arg(i)});
  }
  build();
  GridSpy spy(tab, &rendered_token);
  ASSERT_TRUE(wait_until([&] { return tab->product_grid()->cards().size() == 10; }));
  // Card 7 on 5 columns: row 1, column 2.
  EXPECT_EQ(tab->product_grid()->cell_of(7), std::make_pair(1, 2));

  tab->product_entry()->setFocus();
  QTest::keyClick(tab->product_entry(), Qt::Key_Up);  // no highlight yet: the first card
  EXPECT_EQ(tab->product_grid()->highlighted(), 0);
  QTest::keyClick(tab->product_entry(), Qt::Key_Right);
  EXPECT_EQ(tab->product_grid()->highlighted(), 1);
  QTest::keyClick(tab->product_entry(), Qt::Key_Down);  // one grid row on
  EXPECT_EQ(tab->product_grid()->highlighted(), 6);
  QTest::keyClick(tab->product_entry(), Qt::Key_Down);
  EXPECT_EQ(tab->product_grid()->highlighted(), 9);  // never past the last card
  QTest::keyClick(tab->product_entry(), Qt::Key_Left);
  EXPECT_EQ(tab->product_grid()->highlighted(), 8);
  EXPECT_EQ(tab->product_grid()->cards()[8].card->property("border_width").toInt(), 3);
  EXPECT_EQ(tab->product_grid()->cards()[1].card->property("border_width").toInt(), 2);

  // Enter takes the highlighted card, whatever the entry holds.
  const QString highlighted = tab->product_grid()->cards()[8].barcode;
  tab->product_entry()->setText("111");
  QTest::keyClick(tab->product_entry(), Qt::Key_Return);
  confirm_qty_dialog();
  ASSERT_EQ(cart_rows().size(), 1);
  EXPECT_EQ(cart_rows()[0].barcode, highlighted);

  // Ctrl+1 takes the first card; Ctrl+9 with fewer cards nothing.
  ASSERT_TRUE(wait_until([&] { return !tab->product_grid()->cards().empty(); }));
  const QString first_barcode = tab->product_grid()->cards()[0].barcode;
  QTest::keyClick(tab->product_entry(), Qt::Key_1, Qt::ControlModifier);
  confirm_qty_dialog();
  bool found = false;
  for (const auto& r : cart_rows()) found = found || r.barcode == first_barcode;
  EXPECT_TRUE(found);
}

TEST_F(SalesTabTest, TypingClearsTheHighlight) {
  build();
  tab->product_entry()->setFocus();
  QTest::keyClick(tab->product_entry(), Qt::Key_Right);
  EXPECT_EQ(tab->product_grid()->highlighted(), 0);
  type_text(tab->product_entry(), "خ");
  EXPECT_EQ(tab->product_grid()->highlighted(), -1);
  ASSERT_TRUE(wait_until([&] { return tab->product_grid()->cards().size() == 1; }));
  QTest::keyClick(tab->product_entry(), Qt::Key_Return);  // looks the text up: no exact match
  EXPECT_TRUE(cart_rows().isEmpty());
}

TEST_F(SalesTabTest, CardClickChargesWhatTheCardShows) {
  build();
  ASSERT_TRUE(wait_until([&] { return tab->product_grid()->cards().size() == 3; }));
  // Sorted by stored name: خبز, حليب, عصير.
  auto card_of = [&](const QString& barcode) -> QFrame* {
    for (const auto& c : tab->product_grid()->cards()) {
      if (c.barcode == barcode) return c.card;
    }
    return nullptr;
  };
  QFrame* juice = card_of("333");
  ASSERT_TRUE(juice);
  EXPECT_TRUE(juice->findChild<QLabel*>("disc_badge"));
  ASSERT_TRUE(wait_until([&] { return juice->isVisible() && juice->height() > 100; }));
  QTest::mouseClick(juice, Qt::LeftButton, {}, QPoint(3, juice->height() / 2));
  confirm_qty_dialog();
  ASSERT_EQ(cart_rows().size(), 1);
  EXPECT_EQ(cart_rows()[0].price_text(), "80.00");

  // A wholesale customer: bread has no price, its card adds nothing.
  tab->select_customer("Ahmed Ali", QString::fromUtf8(catalog::kWholesale));
  ASSERT_TRUE(
      wait_until([&] { return tab->product_grid()->cards().size() == 3 && card_of("222"); }));
  QFrame* bread = card_of("222");
  ASSERT_TRUE(wait_until([&] { return bread->isVisible() && bread->height() > 100; }));
  auto* button = bread->findChild<QPushButton*>("card_btn");
  ASSERT_TRUE(button);
  EXPECT_FALSE(button->isEnabled());
  QTest::mouseClick(bread, Qt::LeftButton, {}, QPoint(3, bread->height() / 2));
  EXPECT_EQ(cart_rows().size(), 1);
}

TEST_F(SalesTabTest, OnlyTheNewestLoadReachesTheGrid) {
  build();
  GridSpy spy(tab, &rendered_token);
  tab->product_entry()->setText("خبز");
  tab->on_product_search();
  tab->product_entry()->setText("");
  tab->on_category_select(std::nullopt);
  tab->product_entry()->setText("عصير");
  tab->on_product_search();
  const int newest = tab->product_grid()->load_token();
  ASSERT_TRUE(wait_until([&] { return rendered_token == newest; }));
  QTest::qWait(100);  // the older loads arrive and are dropped
  ASSERT_EQ(tab->product_grid()->cards().size(), 1u);
  EXPECT_EQ(tab->product_grid()->cards()[0].barcode, "333");
  EXPECT_EQ(loading_labels(), 0);
}

// What the grid lists and the lit button of the category strip agree at every step: a chosen
// category, a sale (the page is reset and lists every product), the kept page shown again, and a
// typed search.
TEST_F(SalesTabTest, TheLitCategoryButtonIsWhatTheGridShows) {
  const qint64 drinks = add_category("مشروبات");
  add_product({.barcode = "444", .name = "ماء", .price = 10.0, .category_id = drinks});
  {
    auto conn = connect_db();
    conn.execute("UPDATE products SET stock = 100");
    conn.commit();
  }
  build();
  sales::CategoryStrip* strip = tab->products_side()->categories();
  GridSpy spy(tab, &rendered_token);
  using Lit = std::optional<std::optional<qint64>>;
  const auto shows = [&](const QStringList& barcodes, const Lit& lit) {
    ASSERT_TRUE(wait_until([&] { return rendered_token == tab->product_grid()->load_token(); }));
    QStringList shown;
    for (const auto& card : tab->product_grid()->cards()) shown << card.barcode;
    shown.sort();
    EXPECT_EQ(shown, barcodes);
    EXPECT_EQ(strip->lit(), lit);
    // Only the lit button wears the lit colour.
    for (const std::optional<qint64> id :
         {std::optional<qint64>(), std::optional<qint64>(drinks)}) {
      EXPECT_EQ(strip->button_of(id)->styleSheet().contains("#720eec"), lit && *lit == id);
    }
  };
  const QStringList every = {"111", "222", "333", "444"};
  const Lit all = std::optional<qint64>();
  const Lit drinks_lit = std::optional<qint64>(drinks);
  const auto press = [&](std::optional<qint64> category) {
    ASSERT_NE(strip->button_of(category), nullptr);
    QTest::mouseClick(strip->button_of(category), Qt::LeftButton);
  };
  {
    SCOPED_TRACE("opened");
    tab->on_product_search();  // the opening list, watched this time
    shows(every, all);
  }
  {
    SCOPED_TRACE("drinks chosen");
    press(drinks);
    shows({"444"}, drinks_lit);
  }
  {
    SCOPED_TRACE("after a sale");
    scan("444");
    ASSERT_EQ(cart_rows().size(), 1);
    tab->save_sale();
    flush_events();
    for (auto* dialog : window->findChildren<ModalWindow*>()) {
      if (dialog->winfo_exists()) dialog->close_modal();
    }
    EXPECT_TRUE(cart_rows().isEmpty());
    shows(every, all);
  }
  {
    SCOPED_TRACE("shown again after the sale");
    tab->refresh_current_view();
    shows(every, all);
  }
  {
    SCOPED_TRACE("a chosen category kept by a refresh, its button rebuilt lit");
    press(drinks);
    shows({"444"}, drinks_lit);
    tab->refresh_current_view();
    shows({"444"}, drinks_lit);
  }
  {
    SCOPED_TRACE("a typed search");
    tab->product_entry()->setText("خبز");
    tab->on_product_search();
    shows({"222"}, std::nullopt);
  }
}

TEST_F(SalesTabTest, FailedLoadStillRemovesItsLabel) {
  build();
  {
    auto conn = connect_db();
    conn.execute("ALTER TABLE products RENAME TO products_gone");
    conn.commit();
  }
  tab->on_product_search();
  ASSERT_TRUE(wait_until([&] { return loading_labels() == 0; }));
  EXPECT_TRUE(tab->product_grid()->cards().empty());
}

TEST_F(SalesTabTest, PicturesAreDecodedOnceIntoTheCache) {
  const QString path = dir->file("p.png");
  QImage image(300, 150, QImage::Format_RGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(path));
  add_product({.barcode = "pic", .name = "صورة", .image_path = path});
  build();
  ASSERT_TRUE(wait_until([&] { return tab->product_grid()->pictures().contains(path); }));
  const auto cached = tab->product_grid()->pictures().get(path);
  ASSERT_TRUE(cached);
  EXPECT_EQ(cached->size(), QSize(110, 55));
}

TEST_F(SalesTabTest, SidesFollowTheLanguage) {
  build("ar");
  // Arabic: the cart at the left edge, the products on the right, name column at the right.
  EXPECT_LT(tab->cart_panel()->x(), tab->products_side()->x());
  EXPECT_LT(tab->cart_panel()->x(), tab->resize_handle()->x());
  EXPECT_EQ(tab->cart_panel()->table()->displaycolumns(),
            (QStringList{"total", "price", "qty", "name"}));
  EXPECT_LT(tab->cart_panel()->return_button()->x(), tab->cart_panel()->clear_button()->x());
  EXPECT_LT(tab->cart_panel()->clear_button()->x(), tab->cart_panel()->hold_button()->x());
  EXPECT_EQ(tab->cart_panel()->width(), 382);
  window.reset();
  build("en");
  EXPECT_GT(tab->cart_panel()->x(), tab->products_side()->x());
  EXPECT_GT(tab->cart_panel()->x(), tab->resize_handle()->x());
  EXPECT_EQ(tab->cart_panel()->table()->displaycolumns(),
            (QStringList{"name", "qty", "price", "total"}));
  EXPECT_LT(tab->cart_panel()->return_button()->x(), tab->cart_panel()->clear_button()->x());
  EXPECT_TRUE(tab->cart_panel()->payment_box()->isHidden());
  EXPECT_TRUE(tab->cart_panel()->print_button()->isHidden());
}

TEST_F(SalesTabTest, DraggedCartWidthIsStored) {
  build("en");
  QWidget* handle = tab->resize_handle();
  const auto mouse = [&](QEvent::Type type, int x_root, Qt::MouseButton button,
                         Qt::MouseButtons buttons) {
    const QPointF global(x_root, 300);
    QMouseEvent e(type, handle->mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(handle, &e);
  };
  // A move without a press changes nothing.
  mouse(QEvent::MouseMove, 900, Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(tab->cart_panel()->width(), 382);
  mouse(QEvent::MouseButtonPress, 1000, Qt::LeftButton, Qt::LeftButton);
  mouse(QEvent::MouseMove, 950, Qt::NoButton, Qt::LeftButton);  // toward the products: wider
  EXPECT_EQ(tab->cart_panel()->width(), 432);
  mouse(QEvent::MouseButtonRelease, 950, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(get_setting("sales_cart_width"), "432");
  tab->adjust_cart_width(400);
  EXPECT_EQ(tab->cart_panel()->width(), 280);
}

}  // namespace
}  // namespace pos::test
