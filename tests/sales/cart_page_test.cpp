// The cart on the sales page offscreen: the quantity dialog, saving with the page reset right
// after the commit, held-order chips, the returns dialog's three steps, and the help box.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <functional>

#include "catalog/logic/product_lookup.h"
#include "core/db.h"
#include "core/display_translation.h"
#include "core/format.h"
#include "core/translator.h"
#include "previews/receipt_preview.h"
#include "sales/cart_panel.h"
#include "sales/cart_table.h"
#include "sales/customer_search.h"
#include "sales/held_orders_strip.h"
#include "sales/products_area.h"
#include "sales/qty_dialog.h"
#include "sales/returns_panel.h"
#include "sales/sale_windows.h"
#include "sales/sales_tab.h"
#include "sales_fixture.h"
#include "support/language_guard.h"
#include "support/layout_audit.h"
#include "support/open_dialogs.h"
#include "support/reading_order.h"
#include "support/shown_texts.h"
#include "ui/custom_tree_table.h"
#include "ui/modal_window.h"
#include "ui/search_list.h"

namespace pos::test {
namespace {

using sales::QtyPriceDialog;
using sales::ReturnsPanel;

// The unit as it is stored, whatever the interface language shows for it.
const QString kCarton = QStringLiteral("كرتون");

// Puts a real sales page in a window over a small stock of two products and one wholesale
// customer. The tests drive it by keys, clicks and direct calls, then compare the cart, the
// message boxes and the database.
class CartPageTest : public SalesPageTest {
 protected:
  // The base class is set up first, then the data, and the page last, so the page starts with
  // products and customer in place. Both products have a stock of 100, from which the stock
  // figures in the tests are counted.
  void SetUp() override {
    SalesPageTest::SetUp();
    add_product({.barcode = "111", .name = "Soda", .price = 10.0, .price_wholesale = 8.0});
    add_product({.barcode = "222", .name = "Bread", .price = 20.0, .price_wholesale = 15.0});
    auto conn = connect_db();
    conn.execute("UPDATE products SET stock = 100");
    // Soda is also sold by the carton of 12 pieces at 100. Its carton wholesale price of 0 stands
    // for a price that is not set, and the quantity dialog test depends on it.
    conn.execute(
        "UPDATE products SET unit = ?, can_sell_carton = 1, carton_price = 100, "
        "carton_price_wholesale = 0 WHERE barcode = '111'",
        {kCarton + "|12"});
    conn.commit();
    add_customer("Ali", "0555", 0, QString::fromUtf8(catalog::kWholesale), true, 0);
    window = std::make_unique<QWidget>();
    window->resize(1366, 850);
    // The callback counts how often the page reports a change, which the save and return tests
    // compare.
    tab = add_sales_page(new QVBoxLayout(window.get()), [this] { ++refreshes; });
    // Several tests read the focus widget, which Qt reports only for an active window.
    EXPECT_TRUE(show_active(window.get()));
  }
  // The window takes the page with it, and it must go before the base class clears up; tab must
  // not be used after this.
  void TearDown() override {
    window.reset();
    SalesPageTest::TearDown();
  }

  // A closed dialog can remain a child of the window for a while, so the search skips those that
  // no longer exist on screen. The result is null if none is open.
  QtyPriceDialog* open_dialog() {
    for (auto* d : window->findChildren<QtyPriceDialog*>()) {
      if (d->dialog()->winfo_exists()) return d;
    }
    return nullptr;
  }
  // Sells a product the way a cashier does: barcode, Enter, quantity, and Enter in the price
  // field, which accepts the offered price. A failed ASSERT leaves only this helper, so the
  // calling test goes on.
  void add(const QString& barcode, const QString& qty = "1") {
    tab->product_entry()->setText(barcode);
    QTest::keyClick(tab->product_entry(), Qt::Key_Return);
    QtyPriceDialog* d = open_dialog();
    ASSERT_TRUE(d);
    d->qty_entry()->setText(qty);
    QTest::keyClick(d->price_entry(), Qt::Key_Return);
  }
  QList<sales::CartLine> rows() { return tab->cart_panel()->cart().lines(); }
  // Every query opens its own connection, so it sees what the page has committed and nothing still
  // pending.
  QVariant value(const QString& sql) {
    auto conn = connect_db();
    return conn.scalar(sql);
  }

  std::unique_ptr<QWidget> window;
  // Belongs to window, which deletes it.
  SalesTab* tab = nullptr;
  int refreshes = 0;
};

TEST_F(CartPageTest, QuantityDialogUnitsAndConfirmation) {
  // With a wholesale customer the piece is offered at 8.00 instead of the retail 10.00.
  tab->select_customer("Ali", QString::fromUtf8(catalog::kWholesale));
  tab->product_entry()->setText("111");
  QTest::keyClick(tab->product_entry(), Qt::Key_Return);
  QtyPriceDialog* d = open_dialog();
  ASSERT_TRUE(d);
  ASSERT_TRUE(d->unit_combo());
  EXPECT_EQ(d->qty_entry()->text(), "1");
  EXPECT_EQ(d->price_entry()->text(), "8.00");
  // The carton wholesale price is 0: the carton retail price is used.
  d->unit_combo()->setCurrentText(kCarton);
  EXPECT_EQ(d->price_entry()->text(), "100.00");

  // Every refusal says why, and the dialog stays open on the field to mend.
  struct Case {
    // on_price names the field that must hold the focus after the refusal: the price if true,
    // otherwise the quantity.
    QString qty;
    QString price;
    MessageKind kind;
    QString text;
    bool on_price;
  };
  // Blank fields and numbers out of range give a warning, text that is no number gives an error
  // quoting it. A lone blank counts as empty, and "1,5" is refused because a comma is no decimal
  // point here.
  const Case cases[] = {
      {"", "100", MessageKind::Warning, _("qty_dialog_blank"), false},
      {"2", " ", MessageKind::Warning, _("qty_dialog_blank"), true},
      {"0", "100", MessageKind::Warning, _("qty_dialog_qty_not_positive"), false},
      {"-2", "100", MessageKind::Warning, _("qty_dialog_qty_not_positive"), false},
      {"2", "-1", MessageKind::Warning, _("qty_dialog_negative_price"), true},
      {"2", "-0.01", MessageKind::Warning, _("qty_dialog_negative_price"), true},
      {"1,5", "100", MessageKind::Error, "أدخل قيماً صحيحة: " + _("value_not_a_number", {"1,5"}),
       false},
      {"abc", "100", MessageKind::Error, "أدخل قيماً صحيحة: " + _("value_not_a_number", {"abc"}),
       false},
      {"2", "x", MessageKind::Error, "أدخل قيماً صحيحة: " + _("value_not_a_number", {"x"}), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE((c.qty + " / " + c.price).toStdString());
    boxes.clear();
    // The focus starts on the quantity, so the cases about the price pass only if the refusal
    // itself moves it there.
    d->qty_entry()->setFocus();
    d->qty_entry()->setText(c.qty);
    d->price_entry()->setText(c.price);
    QTest::mouseClick(d->dialog()->findChild<QPushButton*>("qty_confirm"), Qt::LeftButton);
    flush_events();
    EXPECT_TRUE(d->dialog()->winfo_exists());
    // One refusal gives one box, even though both fields are read.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, c.kind);
    EXPECT_EQ(boxes[0].text, c.text);
    EXPECT_EQ(QApplication::focusWidget(), c.on_price ? d->price_entry() : d->qty_entry());
    EXPECT_TRUE(rows().isEmpty());
  }
  // Price 0 is a free line, not a refusal.
  EXPECT_EQ(sales::read_qty_input("1", "0").refusal, std::nullopt);
  d->qty_entry()->setText("1.5");
  d->price_entry()->setText("100");
  QTest::keyClick(d->qty_entry(), Qt::Key_Return);  // on to the price, then confirm
  QTest::keyClick(d->price_entry(), Qt::Key_Return);
  EXPECT_FALSE(d->dialog()->winfo_exists());
  ASSERT_EQ(rows().size(), 1);
  // The line keeps the carton in its name and the product's barcode, and a quantity of 1.5 cartons
  // is allowed.
  EXPECT_EQ(rows()[0], sales::cart_line("Soda (" + kCarton + ")", 1.5, 100.0, "111"));
  // The table shows the line's texts.
  sales::CartTable& cart = tab->cart_panel()->cart();
  // The price and total columns hold text with two decimals: 1.5 × 100 = 150.00. The quantity
  // stays a number.
  EXPECT_EQ(tab->cart_panel()->table()->item(cart.ids().first()).values,
            (QVariantList{"Soda (" + kCarton + ")", 1.5, "100.00", "150.00", "111"}));
  EXPECT_TRUE(tab->product_entry()->text().isEmpty());

  // Editing the row: the dialog opens on its unit and quantity, and the typed quantity replaces it.
  tab->cart_panel()->table()->selection_set(tab->cart_panel()->table()->get_children().first());
  // Enter on the cart table edits the selected line.
  QTest::keyClick(tab->cart_panel()->table()->body(), Qt::Key_Return);
  d = open_dialog();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->unit_combo()->currentText(), kCarton);
  EXPECT_EQ(d->qty_entry()->text(), "1.5");
  d->qty_entry()->setText("3");
  d->confirm();
  ASSERT_EQ(rows().size(), 1);
  // The edit sets the quantity to 3 and does not add to the old 1.5, so the paid field follows
  // with 3 × 100 = 300.00.
  EXPECT_EQ(rows()[0].quantity, 3.0);
  EXPECT_EQ(tab->cart_panel()->paid_entry()->text(), "300.00");
}

// A carton product's dialog offers the piece in the interface language; the line keeps the
// stored form of its unit.
TEST_F(CartPageTest, TheQuantityDialogOffersThePieceInTheInterfaceLanguage) {
  for (const char* lang : {"en", "fr"}) {
    SCOPED_TRACE(lang);
    // The guard holds the language for one pass of the loop.
    LanguageGuard guard{QString::fromLatin1(lang)};
    // The line of the previous language would otherwise merge with the new one, and the quantity
    // and unit would no longer be this pass's own.
    tab->cart_panel()->cart().clear();
    tab->product_entry()->setText("111");
    QTest::keyClick(tab->product_entry(), Qt::Key_Return);
    QtyPriceDialog* d = open_dialog();
    ASSERT_TRUE(d);
    ASSERT_TRUE(d->unit_combo());
    EXPECT_EQ(combo_items(d->unit_combo()), (QStringList{_("piece"), _("carton")}));
    // Makes sure the shown word differs from the stored one; if they were equal, the check of the
    // stored unit below would prove nothing.
    EXPECT_NE(_("piece"), QString::fromUtf8(sales::kPieceUnit));
    EXPECT_EQ(d->unit_combo()->currentText(), _("piece"));
    d->confirm();
    ASSERT_EQ(rows().size(), 1);
    // The dialog turns the shown word back into the stored unit before it builds the line, and a
    // piece adds nothing to the name.
    EXPECT_EQ(rows()[0].unit, QString::fromUtf8(sales::kPieceUnit));
    EXPECT_EQ(rows()[0].line_name(), "Soda");

    // Edited, the line opens on its piece; the carton chosen from the list is stored as it is.
    tab->cart_panel()->table()->selection_set(tab->cart_panel()->table()->get_children().first());
    QTest::keyClick(tab->cart_panel()->table()->body(), Qt::Key_Return);
    d = open_dialog();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->unit_combo()->currentText(), _("piece"));
    // Entry 1 is the carton, as the list compared above shows.
    d->unit_combo()->setCurrentIndex(1);
    // No customer was chosen, so this is the retail carton price.
    EXPECT_EQ(d->price_entry()->text(), "100.00");
    d->confirm();
    ASSERT_EQ(rows().size(), 1);
    EXPECT_EQ(rows()[0].line_name(), "Soda (" + kCarton + ")");
  }
}

// A carton's name follows the interface language, the product's own translation first, on the
// dialog, the cart, the receipt and the sale's details; the stored line keeps the stored unit,
// by which its stock moves: one carton is 12 pieces.
TEST_F(CartPageTest, ACartonShowsInTheInterfaceLanguageAndMovesItsPieces) {
  {
    // Soda has its own English unit name but an empty French one, so English shows "Crate" and
    // French falls back to the general word "Carton".
    auto conn = connect_db();
    conn.execute("UPDATE products SET unit_en = 'Crate', unit_fr = '' WHERE barcode = '111'");
    conn.commit();
  }
  struct Case {
    const char* lang;
    const char* piece;
    const char* carton;
  };
  const Case cases[] = {{"en", "Piece", "Crate"}, {"fr", "Pièce", "Carton"}};
  // Runs on across both languages, since each pass sells one carton from the same stock: 100, 88,
  // 76.
  double stock = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    LanguageGuard guard{QString::fromLatin1(c.lang)};
    // What the cashier and the customer read; the cart line and the saved text keep the stored
    // name instead.
    const QString shown = "Soda (" + QString::fromUtf8(c.carton) + ")";
    tab->product_entry()->setText("111");
    QTest::keyClick(tab->product_entry(), Qt::Key_Return);
    QtyPriceDialog* d = open_dialog();
    ASSERT_TRUE(d);
    ASSERT_TRUE(d->unit_combo());
    EXPECT_EQ(combo_items(d->unit_combo()),
              (QStringList{QString::fromUtf8(c.piece), QString::fromUtf8(c.carton)}));
    d->unit_combo()->setCurrentIndex(1);
    EXPECT_EQ(d->price_entry()->text(), "100.00");
    d->confirm();
    ASSERT_EQ(rows().size(), 1);
    EXPECT_EQ(rows()[0].line_name(), "Soda (" + kCarton + ")");
    sales::CartTable& cart = tab->cart_panel()->cart();
    // Column 0 is the line name, the one cell here that is translated.
    EXPECT_EQ(tab->cart_panel()->table()->item(cart.ids().first()).values.value(0), shown);

    boxes.clear();
    tab->save_sale();
    // One carton leaves the stock as 12 pieces, although its name on screen matches no stored
    // unit.
    stock -= 12;
    EXPECT_DOUBLE_EQ(value("SELECT stock FROM products WHERE barcode='111'").toDouble(), stock);
    const QVariant id = value("SELECT MAX(id) FROM sales_transactions");
    // The saved text has to be free of the interface language, because returns and stock read the
    // unit from it later.
    EXPECT_EQ(
        value("SELECT items_detail FROM sales_transactions WHERE id = " + id.toString()).toString(),
        "Soda (" + kCarton + ")#1.0#100.00#100.00#111");
    // Collects the text of every label at any depth, so the checks do not depend on where the
    // window places the line.
    const auto labels = [](const QWidget* root) {
      QStringList texts;
      for (const QLabel* l : root->findChildren<QLabel*>()) texts << l->text();
      return texts;
    };
    // The newest preview is the last child. All of them are closed afterwards, so that none covers
    // the page in the next pass.
    const auto receipts = window->findChildren<previews::ReceiptPreviewWindow*>();
    ASSERT_FALSE(receipts.isEmpty());
    EXPECT_TRUE(labels(receipts.last()).contains(shown))
        << labels(receipts.last()).join(" | ").toStdString();
    for (auto* r : receipts) r->close_modal();
    flush_events();

    // Opened from the saved sale by its id, so the translated name here comes from the stored text
    // and not from the cart.
    auto* details = new sales::InvoiceDetailsPopup(tab, id.toLongLong());
    flush_events();
    EXPECT_TRUE(labels(details).contains(shown)) << labels(details).join(" | ").toStdString();
    details->close_modal();
    flush_events();
  }
}

// Follows one sale from the cart to the database and back to an empty page, then presses save
// again to show that the reset has already happened.
TEST_F(CartPageTest, SavingResetsThePageRightAfterTheCommit) {
  add("111", "2");
  add("222");
  // Retail prices, as no customer is chosen: 2 × 10 + 1 × 20 = 40.00.
  EXPECT_EQ(tab->cart_panel()->paid_entry()->text(), "40.00");
  boxes.clear();
  tab->save_sale();
  EXPECT_EQ(value("SELECT COUNT(*) FROM sales_transactions").toInt(), 1);
  // Lines are joined by " | " in cart order, each with name, quantity, price, total and barcode.
  EXPECT_EQ(value("SELECT items_detail FROM sales_transactions").toString(),
            "Soda#2.0#10.00#20.00#111 | Bread#1.0#20.00#20.00#222");
  // Two pieces sold from 100.
  EXPECT_DOUBLE_EQ(value("SELECT stock FROM products WHERE barcode='111'").toDouble(), 98);
  EXPECT_TRUE(rows().isEmpty());
  // The page reports the change once for a sale, not once for each line.
  EXPECT_EQ(refreshes, 1);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "تم بنجاح");  // in reading order, never reversed
  // No automatic printing: the receipt preview opens over the page.
  EXPECT_FALSE(window->findChildren<previews::ReceiptPreviewWindow*>().isEmpty());
  // A second press finds an empty cart.
  boxes.clear();
  tab->save_sale();
  // The count stays at 1: the emptied cart is what keeps a second press from storing the sale
  // twice.
  EXPECT_EQ(value("SELECT COUNT(*) FROM sales_transactions").toInt(), 1);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "سلة المشتريات فارغة");  // in reading order
}

TEST_F(CartPageTest, CreditLabelForTheWalkInCustomerKeepsTheCart) {
  add("222");
  // No customer was chosen, so the sale still belongs to the walk-in customer, who cannot owe
  // money.
  tab->cart_panel()->payment_box()->setCurrentText(_("credit"));
  boxes.clear();
  tab->save_sale();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "يرجى اختيار عميل مسجل لـ البيع بالأجل");  // in reading order
  // A refused save leaves the line in place, so the cashier can choose a customer and save again.
  EXPECT_EQ(rows().size(), 1);
  EXPECT_EQ(value("SELECT COUNT(*) FROM sales_transactions").toInt(), 0);
}

// The paid field of a credit sale holds the total. However the cashier reaches it, a click
// anywhere in it or a key, the amount typed replaces the total, and the new-debt line shows the
// debt the save then stores: an amount beyond the total and the earlier debt leaves none, not a
// debt below 0.
TEST_F(CartPageTest, AnAmountTypedInThePaidFieldReplacesTheTotal) {
  // reach is the way the focus gets into the field; debt_after is both the debt shown before the
  // save and the one stored by it.
  struct Case {
    const char* how;
    std::function<void(QLineEdit*)> reach;
    const char* typed;
    double debt_after;
  };
  // Clicks at a share of the field's width, half-way down, so the same case works for whatever
  // width the field has.
  const auto click_at = [](double share) {
    return [share](QLineEdit* paid) {
      QTest::mouseClick(paid, Qt::LeftButton, {},
                        QPoint(static_cast<int>(paid->width() * share), paid->height() / 2));
    };
  };
  // Qt passes the reason to the field with the focus event, so the Tab key and a call from the
  // page can be told apart.
  const auto focus_by = [](Qt::FocusReason reason) {
    return [reason](QLineEdit* paid) { paid->setFocus(reason); };
  };
  // Ali owes 200 before each sale of 30.
  const Case cases[] = {
      {"a click in the middle of the amount", click_at(0.5), "10", 220},
      {"a click before the amount", click_at(0.02), "30", 200},
      {"a click after the amount", click_at(0.98), "100", 130},
      {"the focus handed over by the page", focus_by(Qt::OtherFocusReason), "5", 225},
      {"the Tab key", focus_by(Qt::TabFocusReason), "20", 210},
      {"a click, paying beyond the total and the debt", click_at(0.5), "300100", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    {
      // Every case saves a sale that changes the debt, so it is put back to 200 first.
      auto conn = connect_db();
      conn.execute("UPDATE customers SET debt = 200 WHERE name = 'Ali'");
      conn.commit();
    }
    tab->select_customer("Ali", QString::fromUtf8(catalog::kWholesale));
    add("222", "2");
    QLineEdit* paid = tab->cart_panel()->paid_entry();
    // Two breads at the wholesale price of 15.00.
    ASSERT_EQ(paid->text(), "30.00");
    // The focus has to be elsewhere first; setting it on a field that already has it sends no
    // focus event.
    tab->product_entry()->setFocus();
    flush_events();
    c.reach(paid);
    ASSERT_EQ(QApplication::focusWidget(), paid);
    // Real key presses go in at the cursor or over the selection. The field equals the typed text
    // only if the whole old amount was selected when the focus came; otherwise digits of 30.00
    // would remain.
    QTest::keyClicks(paid, QString::fromLatin1(c.typed));
    EXPECT_EQ(paid->text(), QString::fromLatin1(c.typed));
    EXPECT_EQ(said(tab->cart_panel()->new_debt_text()), format_amount(c.debt_after));

    boxes.clear();
    tab->save_sale();
    // The figure promised on screen and the stored one must be the same.
    EXPECT_DOUBLE_EQ(value("SELECT debt FROM customers WHERE name = 'Ali'").toDouble(),
                     c.debt_after);
    for (auto* r : window->findChildren<previews::ReceiptPreviewWindow*>()) r->close_modal();
    flush_events();
  }
}

// The till's own dialog and warnings, and the customer suggestions, in the interface language.
TEST_F(CartPageTest, TheTillSpeaksTheInterfaceLanguage) {
  // Sold at retail only, so it is refused when a wholesale customer is chosen.
  add_product({.barcode = "333", .name = "Salt", .price = 5.0});  // no wholesale price
  struct Case {
    const char* lang;
    const char* title;
    const char* invalid;
    const char* empty_cart;
    const char* not_listed;
    const char* suggestion;
  };
  const Case cases[] = {
      {"en", "Enter Quantity and Price", "Enter valid values: “abc” is not a number",
       "The shopping cart is empty", "This product is not listed for this price type",
       "Ali (Debt: 0.00)"},
      {"fr", "Saisir la quantité et le prix",
       "Saisissez des valeurs valides : « abc » n’est pas un nombre", "Le panier est vide",
       "Ce produit n'est pas proposé pour ce type de prix", "Ali (Dette : 0.00)"},
      {"ar", "إدخال الكمية والسعر", "أدخل قيماً صحيحة: «abc» ليس رقماً", "سلة المشتريات فارغة",
       "هذا المنتج غير مدرج لهذا النوع من الأسعار", "Ali (دين: 0.00)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    // Everything below is compared with fixed texts, so a missing translation shows up here; a
    // comparison through the translator alone would not notice it.
    LanguageGuard guard(c.lang);
    tab->product_entry()->setText("222");
    QTest::keyClick(tab->product_entry(), Qt::Key_Return);
    QtyPriceDialog* d = open_dialog();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->dialog()->lbl_title()->text(), QString::fromUtf8(c.title));
    // Arabic text in the dialog is a leftover only when the interface is in another language.
    if (std::string(c.lang) != "ar") {
      EXPECT_EQ(test::arabic_texts(d->dialog()), QStringList());
    }
    boxes.clear();
    d->qty_entry()->setText("abc");
    d->confirm();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, _("error"));
    EXPECT_EQ(boxes[0].text, QString::fromUtf8(c.invalid));
    // The refusal keeps the dialog open, so it is closed here; open_dialog() would otherwise find
    // it again in the next pass.
    d->dialog()->close_modal();
    flush_events();

    boxes.clear();
    // The refused "abc" added no line, so the cart is still empty and the save is turned down.
    tab->save_sale();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, _("warning"));
    EXPECT_EQ(boxes[0].text, QString::fromUtf8(c.empty_cart));

    tab->select_customer("Ali", QString::fromUtf8(catalog::kWholesale));
    boxes.clear();
    tab->product_entry()->setText("333");
    // Ali buys at wholesale and Salt has no such price: a message comes up where the quantity
    // dialog would.
    QTest::keyClick(tab->product_entry(), Qt::Key_Return);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QString::fromUtf8(c.not_listed));

    sales::CustomerSearch* search = tab->cart_panel()->customer_search();
    search->entry()->setFocus();
    search->entry()->clear();
    // Typed by key, so the suggestions appear as they do for the cashier. Only Ali's name matches.
    QTest::keyClicks(search->entry(), "Al");
    const auto suggestions = search->suggestion_list()->row_buttons();
    ASSERT_EQ(suggestions.size(), 1);
    EXPECT_EQ(test::said(suggestions[0]->text()), QString::fromUtf8(c.suggestion));
    search->reset_suggestions();
    // Back to the walk-in customer, so that every language starts from the same state.
    tab->select_customer(QString::fromUtf8(sales::kCashCustomer));
  }
}

// A customer's suggestion and a held order's chip read in the interface language's order,
// whatever the script of the customer's name: "أحمد بن علي (دين: 500.00)" from the right in
// Arabic, an Arabic name never drawing a French suggestion's debt to its side.
TEST_F(CartPageTest, SuggestionsAndHeldChipsReadInTheInterfaceLanguagesOrder) {
  const QString arabic_name = QString::fromUtf8("أحمد بن علي");
  add_customer(arabic_name, "0551", 500, QString::fromUtf8(catalog::kRetail), true, 0);
  add_customer("Ali Market", "0552", 20, QString::fromUtf8(catalog::kRetail), true, 0);
  // typed has to match one customer only: "Ali" would find both Ali and Ali Market, "Ali M" just
  // the second.
  const struct {
    const char* lang;
    QString typed;
    QString name;
    const char* word;  // the debt's caption
    const char* debt;
  } cases[] = {
      {"ar", QString::fromUtf8("أحمد"), arabic_name, "دين", "500.00"},
      {"ar", QStringLiteral("Ali M"), QStringLiteral("Ali Market"), "دين", "20.00"},
      {"fr", QString::fromUtf8("أحمد"), arabic_name, "Dette", "500.00"},
      {"en", QString::fromUtf8("أحمد"), arabic_name, "Debt", "500.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.lang) + " " + c.name.toStdString());
    LanguageGuard guard(c.lang);
    // The direction comes from the interface language, never from the name.
    const bool rtl = QString::fromLatin1(c.lang) == "ar";
    sales::CustomerSearch* search = tab->cart_panel()->customer_search();
    search->entry()->setText(c.typed);
    // Setting the text presses no key, so the search is started by hand.
    search->search();
    const auto suggestions = search->suggestion_list()->row_buttons();
    ASSERT_EQ(suggestions.size(), 1);
    // The name comes first, then the caption, then the debt, counted from the right in Arabic and
    // from the left otherwise.
    EXPECT_TRUE(test::reads_in_order(suggestions[0]->text(),
                                     {c.name, QString::fromUtf8(c.word), QString::fromUtf8(c.debt)},
                                     rtl));
    search->reset_suggestions();
    tab->select_customer(c.name, QString::fromUtf8(catalog::kRetail));
    add("111");
    tab->hold_current_order();
    QApplication::processEvents();
    QStringList held;
    QWidget* strip = tab->products_side()->held_orders();
    // Chips of orders already gone may still be children of the strip; only those shown in it
    // count.
    for (auto* b : strip->findChildren<QPushButton*>("pending_resume"))
      if (b->isVisibleTo(strip)) held << b->text();
    ASSERT_EQ(held.size(), 1);
    // One line was held, hence "(1)". The count must stay on the far side of the name in either
    // direction.
    EXPECT_TRUE(test::reads_in_order(held[0], {c.name, QStringLiteral("(1)")}, rtl));
    auto conn = connect_db();
    // The order is deleted behind the page's back, so the strip has to be refreshed by hand before
    // the next pass expects a single chip.
    conn.execute("DELETE FROM pending_orders");
    conn.commit();
    tab->products_side()->held_orders()->refresh();
    QApplication::processEvents();
  }
}

TEST_F(CartPageTest, CreditStaysCreditWhateverTheLanguageOfItsLabel) {
  // Chosen in Arabic and saved after a live switch to English, or a held order's English label
  // taken back in Arabic: the walk-in customer is refused credit either way.
  QString english_credit;
  {
    // The English label is read in a scope of its own; when the guard ends, the test is in Arabic
    // again.
    const LanguageGuard english("en");
    english_credit = _("credit");
  }
  struct Case {
    const char* what;
    QString label;
    const char* language_at_save;
  };
  // Here the label is read in Arabic and saved in English; the second case is the reverse. A check
  // that compared the label with the current language's word would miss the credit in both.
  const Case cases[] = {{"switched after choosing", _("credit"), "en"},
                        {"held in another language", english_credit, "ar"}};
  for (const Case& c : cases) {
    add("222");
    // Takes the label as text, as a held order does, and has to find out which payment it means.
    tab->cart_panel()->set_payment_label(c.label);
    const LanguageGuard at_save(QString::fromLatin1(c.language_at_save));
    boxes.clear();
    tab->save_sale();
    ASSERT_EQ(boxes.size(), 1u) << c.what;
    // Had the label been taken for cash, the sale would be stored and the count would be 1.
    EXPECT_EQ(value("SELECT COUNT(*) FROM sales_transactions").toInt(), 0) << c.what;
    tab->cart_panel()->clear_payment();
    // The key is the same in every language, unlike the label. Back at cash, the next case starts
    // clean.
    EXPECT_EQ(tab->cart_panel()->payment_key(), "cash");
  }
}

TEST_F(CartPageTest, HeldOrdersStripHoldResumeAndUnreadable) {
  // Reads the strip as it stands on screen: pending events run first, and hidden chips are left
  // out.
  auto chips = [&] {
    QApplication::processEvents();
    QStringList texts;
    for (auto* b :
         tab->products_side()->held_orders()->findChildren<QPushButton*>("pending_resume")) {
      if (b->isVisibleTo(tab->products_side()->held_orders())) texts << b->text();
    }
    return texts;
  };
  EXPECT_TRUE(chips().isEmpty());
  boxes.clear();
  tab->hold_current_order();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, _("empty_cart_hold_warning"));
  boxes.clear();
  // With true, an empty cart is passed over without the warning.
  tab->hold_current_order(true);
  EXPECT_TRUE(boxes.empty());

  tab->select_customer("Ali", QString::fromUtf8(catalog::kWholesale));
  add("111");
  add("222");
  tab->hold_current_order();
  // Holding moves the order off the page completely: the cart is empty and the customer is the
  // walk-in again.
  EXPECT_TRUE(rows().isEmpty());
  EXPECT_EQ(tab->cart_panel()->customer_search()->customer(),
            QString::fromUtf8(sales::kCashCustomer));
  EXPECT_EQ(test::said(chips()), QStringList{"Ali (2)"});

  // Resuming while the cart holds a line parks that line first.
  add("222");
  auto conn = connect_db();
  // The lowest id is the order held first, Ali's.
  const qint64 first = conn.scalar("SELECT MIN(id) FROM pending_orders").toLongLong();
  tab->resume_pending_order(first);
  // The order comes back with both lines, its customer and the price type, so later additions are
  // priced as before.
  EXPECT_EQ(rows().size(), 2);
  EXPECT_EQ(tab->cart_panel()->customer_search()->customer(), "Ali");
  EXPECT_EQ(tab->cart_panel()->customer_search()->price_type(),
            QString::fromUtf8(catalog::kWholesale));
  // Still one chip, but another one: Ali's order left the strip when it was taken back, and the
  // parked walk-in line took its place.
  EXPECT_EQ(chips().size(), 1);
  EXPECT_EQ(test::said(chips()[0]),
            translate_customer_name(QString::fromUtf8(sales::kCashCustomer)) + " (1)");

  // An order whose lines cannot be read stays, and so does the cart.
  conn.execute("INSERT INTO pending_orders (customer_name, items_json) VALUES ('X', '{oops')");
  const qint64 broken = conn.last_insert_rowid();
  // The page reads through its own connection, which sees the row only after the commit.
  conn.commit();
  boxes.clear();
  tab->resume_pending_order(broken);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, _("held_order_unreadable"));
  // The order is read before anything is parked or cleared, so Ali's two lines are untouched.
  EXPECT_EQ(rows().size(), 2);
  EXPECT_EQ(conn.scalar("SELECT COUNT(*) FROM pending_orders WHERE id = ?", {broken}).toInt(), 1);
}

// The reason's drop-down read from the left in Arabic on a real screen: its open list's rows took
// the application's left-to-right direction.
TEST_F(CartPageTest, TheReturnReasonAndItsListStandOnTheRightInArabic) {
  // The expectations below hold for a right-to-left interface, so the starting language is checked
  // first.
  ASSERT_EQ(translator().current_language(), "ar");
  tab->open_returns_modal();
  ASSERT_TRUE(tab->returns_dialog());
  auto* panel = tab->returns_dialog()->findChild<ReturnsPanel*>();
  ASSERT_TRUE(panel);
  QComboBox* reason = panel->reason_field();
  for (int current : {0, 2}) {
    reason->setCurrentIndex(current);
    // Returns one text for every part found on the wrong side; an empty list means that field and
    // list both read from the right.
    const QStringList faults = pos::test::drop_down_side_faults(reason, true);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
  }
}

TEST_F(CartPageTest, ReturnsDialogFindsAddsAndConfirms) {
  // Three pieces sold: the stock is 97 when the return begins.
  add("111", "3");
  tab->save_sale();
  const qint64 sale = value("SELECT MAX(id) FROM sales_transactions").toLongLong();
  tab->open_returns_modal();
  ASSERT_TRUE(tab->returns_dialog());
  auto* panel = tab->returns_dialog()->findChild<ReturnsPanel*>();
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->total_text(), "0.00");
  EXPECT_EQ(panel->qty_field()->text(), "1");

  boxes.clear();
  // Without a sale there is nothing to return, and this is told before any other check.
  panel->confirm_return();
  EXPECT_EQ(boxes.back().text, _("return_select_valid_invoice"));

  panel->invoice_field()->setText(QString::number(sale));
  QTest::keyClick(panel->invoice_field(), Qt::Key_Return);
  ASSERT_EQ(panel->sale_id(), sale);
  // Typing suggests the sale's names; Down and Enter pick one.
  panel->product_field()->setFocus();
  panel->product_field()->setText("so");
  // setText() releases no key, so the handler that offers names is called directly. "so" finds
  // "Soda", so letter case does not matter.
  panel->on_product_key_release(Qt::Key_O);
  EXPECT_EQ(panel->offered_names(), QStringList{"Soda"});
  panel->navigate_suggestions(Qt::Key_Down);
  panel->navigate_suggestions(Qt::Key_Return);
  EXPECT_EQ(panel->product_field()->text(), "Soda");
  // One more than the sale's three pieces, so the line is refused with both quantities in the
  // message.
  panel->qty_field()->setText("4");
  boxes.clear();
  panel->add_manual_item();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, _("exceeds_quantity", {"3.0", "3.0"}));
  panel->qty_field()->setText("2");
  panel->add_manual_item();
  ASSERT_EQ(panel->chosen_lines().size(), 1u);
  // 2 × 10.00, at the price of the sale.
  EXPECT_EQ(panel->total_text(), "20.00");

  // A new search starts afresh.
  panel->invoice_field()->setText(QString::number(sale));
  // Even the same invoice drops the lines chosen before; otherwise they could be returned twice or
  // against another sale.
  panel->search_invoice();
  EXPECT_TRUE(panel->chosen_lines().empty());
  EXPECT_EQ(panel->total_text(), "0.00");

  panel->product_field()->setText("Soda");
  panel->qty_field()->setText("2");
  panel->add_manual_item();
  boxes.clear();
  // The lines are valid now, so the missing reason is what stops the return. Entry 1 is accepted
  // as a reason.
  panel->confirm_return();
  EXPECT_EQ(boxes.back().text, _("select_reason"));
  panel->reason_field()->setCurrentIndex(1);
  // The sale above has already raised the counter, so only the difference counts.
  const int before = refreshes;
  // The pointer becomes null if the dialog is destroyed, so the check below holds whether it is
  // deleted at once or just closed.
  QPointer<ModalWindow> dialog = tab->returns_dialog();
  panel->confirm_return();
  EXPECT_FALSE(dialog && dialog->winfo_exists());
  EXPECT_EQ(refreshes, before + 1);
  EXPECT_EQ(value("SELECT COUNT(*) FROM sales_returns").toInt(), 1);
  // 100 - 3 sold + 2 returned = 99.
  EXPECT_DOUBLE_EQ(value("SELECT stock FROM products WHERE barcode='111'").toDouble(), 99);
}

// The English receipt prints "Soda (Carton)" for the carton line: the dialog offers that name,
// takes it back and returns the carton's 12 pieces; a text that is no line of the sale is refused
// with a message instead of a 0.00 line.
TEST_F(CartPageTest, TheReturnsDialogTakesTheCartonByItsEnglishNameAndRefusesOthers) {
  set_language("en");
  {
    auto conn = connect_db();
    // The sale is written directly to the table, with the stored Arabic unit, so no stock is taken
    // for it and the count stays at 100.
    conn.execute(
        "INSERT INTO sales_transactions (customer_name, total_amount, date, items_detail) "
        "VALUES ('', 100, '2026-01-05 09:00:00', ?)",
        {"Soda (" + kCarton + ")#1.0#100.00#100.00#111"});
    conn.commit();
  }
  const qint64 sale = value("SELECT MAX(id) FROM sales_transactions").toLongLong();
  tab->open_returns_modal();
  ASSERT_TRUE(tab->returns_dialog());
  auto* panel = tab->returns_dialog()->findChild<ReturnsPanel*>();
  ASSERT_TRUE(panel);
  panel->invoice_field()->setText(QString::number(sale));
  panel->search_invoice();
  ASSERT_EQ(panel->sale_id(), sale);
  // The search works on the name as shown in English; the stored text does not contain this word.
  panel->product_field()->setText("carton");
  panel->on_product_key_release(Qt::Key_N);
  EXPECT_EQ(panel->offered_names(), QStringList{"Soda (Carton)"});

  // A name with a known unit but another product, and a number that is no barcode of this sale.
  for (const QString& unknown : {QStringLiteral("Mineral water (Carton)"), QStringLiteral("999")}) {
    boxes.clear();
    panel->product_field()->setText(unknown);
    panel->qty_field()->setText("1");
    panel->add_manual_item();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, _("return_not_on_sale", {unknown}));
    EXPECT_TRUE(panel->chosen_lines().empty());
    EXPECT_EQ(panel->total_text(), "0.00");
    // The refused text stays in the field, so it can be corrected instead of typed again.
    EXPECT_EQ(panel->product_field()->text(), unknown);
  }

  // The name printed on the English receipt is matched back to the stored line, which gives the
  // price of 100.00.
  panel->product_field()->setText("Soda (Carton)");
  panel->qty_field()->setText("1");
  boxes.clear();
  panel->add_manual_item();
  EXPECT_TRUE(boxes.empty());
  ASSERT_EQ(panel->chosen_lines().size(), 1u);
  EXPECT_EQ(panel->total_text(), "100.00");
  panel->reason_field()->setCurrentIndex(1);
  panel->confirm_return();
  // The return is stored under the name from the sale, not under the English one the cashier
  // entered.
  EXPECT_EQ(value("SELECT product_name FROM sales_returns").toString(), "Soda (" + kCarton + ")");
  // 100 + 12: one carton comes back as its pieces, and the direct insert above had taken none
  // away.
  EXPECT_DOUBLE_EQ(value("SELECT stock FROM products WHERE barcode='111'").toDouble(), 112);
}

// A credit sale's due date shows its hint ("ex. 2026-12-31") whole on the till screens, beside
// the main window's sidebar, in every language.
TEST_F(CartPageTest, TheDueDateHintShowsWhole) {
  for (const char* lang : {"ar", "en", "fr"}) {
    const LanguageGuard language{QString::fromLatin1(lang)};
    for (const QSize size : {QSize(1366, 768), QSize(1280, 720)}) {
      // A new window and page for each size and language, so the layout is worked out from the
      // start each time.
      QWidget host;
      auto* page = new SalesTab(
          &host, [] {}, std::nullopt);
      // The sidebar takes 14 % of the width, kept between 100 and 170 px. Both sizes reach the
      // upper limit: 191 and 179 become 170.
      place_beside_sidebar(&host, page, std::clamp(size.width() * 14 / 100, 100, 170));
      ASSERT_TRUE(show_on_screen(&host, size));
      // The row belongs to credit sales; it is shown by hand here, as no sale is being made.
      page->cart_panel()->due_date_row()->show();
      flush_events();
      auto* entry = page->cart_panel()->due_date_row()->findChild<QLineEdit*>();
      ASSERT_NE(entry, nullptr);
      // The hint is measured in the field's own font and must not be wider than the room the field
      // has for text; Qt would cut it off without any error.
      EXPECT_LE(QFontMetrics(entry->font()).horizontalAdvance(entry->placeholderText()),
                entry_text_room(entry))
          << lang << " " << size.width() << ": " << entry->placeholderText().toStdString();
    }
  }
}

TEST_F(CartPageTest, ShortcutsHelpIsInTheInterfaceLanguage) {
  // Only the beginning and the end of the help are compared, including their line breaks and
  // blanks, so the steps between can change without touching this test.
  struct Case {
    const char* lang;
    const char* title;
    const char* first;
    const char* last;
  };
  const Case cases[] = {
      {"ar", "اختصارات البيع السريع", "\nاختصارات لوحة المفاتيح للبيع السريع:\n\n",
       "7. اضغط F5 لحفظ الفاتورة\n        "},
      {"en", "Quick Sale Shortcuts", "\nKeyboard shortcuts for quick selling:\n\n",
       "7. Press F5 to save the invoice\n        "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    // The language changes while the page is open, so the help has to be translated when the key
    // is pressed, not when the page is built.
    set_language(c.lang);
    boxes.clear();
    tab->product_entry()->setFocus();
    // The shortcut must work while the cashier is in the product field, where the focus usually
    // is.
    QTest::keyClick(tab->product_entry(), Qt::Key_F6);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, QString::fromUtf8(c.title));
    EXPECT_TRUE(boxes[0].text.startsWith(QString::fromUtf8(c.first)))
        << boxes[0].text.toStdString();
    EXPECT_TRUE(boxes[0].text.endsWith(QString::fromUtf8(c.last))) << boxes[0].text.toStdString();
  }
}

}  // namespace
}  // namespace pos::test
