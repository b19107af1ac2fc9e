// The till's customer entry as a cashier uses it: the suggestions open over the page under the
// entry, nothing below moving; a long name shows from its start, in its row and in the entry
// once picked; a customer who reads as a built-in one is marked to be renamed; and the entry
// never shows a name the sale does not go to.
#include <sqlite3.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <cstdlib>
#include <tuple>

#include "catalog/logic/product_lookup.h"
#include "core/db.h"
#include "core/translator.h"
#include "sales/cart_panel.h"
#include "sales/cart_table.h"
#include "sales/customer_search.h"
#include "sales/qty_dialog.h"
#include "sales/sales_tab.h"
#include "sales_fixture.h"
#include "support/language_guard.h"
#include "ui/custom_tree_table.h"
#include "ui/modal_window.h"
#include "ui/search_list.h"

namespace pos::test {
namespace {

// Longer than the cart panel, shorter than the page.
const QString kLongName =
    QStringLiteral("Youcef Benmansour, épicerie du Grand Quartier et des Quatre Chemins");
// Longer than the page at 1366 pixels.
const QString kEndlessName = QStringLiteral(
    "Société de distribution alimentaire Youcef Benmansour et fils, épicerie fine, boucherie, "
    "boulangerie, pâtisserie et crèmerie du Grand Quartier, du marché couvert et des Quatre "
    "Chemins, livraison à domicile sur commande, ouvert tous les jours de sept heures du matin à "
    "onze heures du soir, vendredi compris, avec un parking pour les clients et les "
    "fournisseurs");

class CustomerEntryTest : public SalesPageTest {
 protected:
  void SetUp() override {
    SalesPageTest::SetUp();
    add_product({.barcode = "111", .name = "Soda", .price = 360.0});
    add_customer("Nadia Benali", "0550", 1500, QString::fromUtf8(catalog::kRetail));
  }
  void TearDown() override {
    window.reset();
    SalesPageTest::TearDown();
  }

  // The sales page in a window of a till's size, in `lang`.
  void build(const char* lang) {
    window.reset();
    set_language(QString::fromLatin1(lang));
    window = std::make_unique<QWidget>();
    window->resize(1366, 768);
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    tab = add_sales_page(layout);
    ASSERT_TRUE(show_active(window.get()));
    flush_events();
  }
  sales::CustomerSearch* search() const { return tab->cart_panel()->customer_search(); }
  QLineEdit* entry() const { return search()->entry(); }
  // Typed into the customer entry as a cashier does, the entry's text replaced.
  void type(const QString& text) {
    entry()->setFocus(Qt::MouseFocusReason);
    entry()->selectAll();
    QTest::keyClicks(entry(), text);
  }
  // Enter in the customer entry; the key's release goes where the press moved the focus, as a
  // real keyboard's does.
  void press_enter() {
    QTest::keyPress(entry(), Qt::Key_Return);
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Return);
  }
  void add_line() {
    tab->product_entry()->setText(QStringLiteral("111"));
    QTest::keyClick(tab->product_entry(), Qt::Key_Return);
    for (auto* d : window->findChildren<sales::QtyPriceDialog*>())
      if (d->dialog()->winfo_exists()) QTest::keyClick(d->price_entry(), Qt::Key_Return);
    ASSERT_EQ(tab->cart_panel()->cart().lines().size(), 1);
  }
  static QRect in_window(const QWidget* w) {
    return QRect(w->mapTo(w->window(), QPoint()), w->size());
  }
  qint64 sales_count() const {
    return connect_db().scalar("SELECT COUNT(*) FROM sales_transactions").toLongLong();
  }

  std::unique_ptr<QWidget> window;
  SalesTab* tab = nullptr;
};

// While a name is typed the list lies over the page, under the product entry, which stays in view
// for the next scan: the product entry and the cart stay where they were (they moved down 35 px a
// row, the first row where the product entry had been).
TEST_F(CustomerEntryTest, TheSuggestionsOpenOverWhatLiesBelow) {
  add_customer("Nadia Kaci", "0551", 0, QString::fromUtf8(catalog::kRetail));
  for (const char* lang : {"ar", "en", "fr"}) {
    SCOPED_TRACE(lang);
    build(lang);
    const QRect product_entry = in_window(tab->product_entry());
    const QRect lines = in_window(tab->cart_panel()->table());
    type(QStringLiteral("Nadia"));
    SearchList* list = search()->suggestion_list();
    ASSERT_TRUE(list->is_open());
    ASSERT_EQ(list->row_buttons().size(), 2);
    flush_events();
    EXPECT_EQ(in_window(tab->product_entry()), product_entry);
    EXPECT_EQ(in_window(tab->cart_panel()->table()), lines);
    EXPECT_EQ(in_window(list).top(), product_entry.bottom() + 1);
    EXPECT_FALSE(in_window(list).intersects(product_entry));
    // Its keys as before: Down highlights the first row, Enter takes it.
    QTest::keyClick(entry(), Qt::Key_Down);
    EXPECT_EQ(list->highlighted(), 0);
    press_enter();
    EXPECT_FALSE(list->is_open());
    EXPECT_EQ(search()->customer(), QStringLiteral("Nadia Benali"));
  }
}

// Where the ink of a row's text starts, from the reading side: the pixels between that side and
// the first column that differs from the row's ground, as the list draws the row on white.
int start_gap(QWidget* list, QPushButton* row, bool rtl) {
  flush_events();
  const QImage drawn = list->grab().toImage();
  QImage picture(row->size(), QImage::Format_RGB32);
  picture.fill(Qt::white);
  QPainter(&picture).drawImage(0, 0, drawn.copy(row->geometry()));
  const QRgb ground = picture.pixel(rtl ? picture.width() - 2 : 1, picture.height() / 2);
  for (int i = 0; i < picture.width(); ++i) {
    const int x = rtl ? picture.width() - 1 - i : i;
    for (int y = 0; y < picture.height(); ++y) {
      if (std::abs(qGray(picture.pixel(x, y)) - qGray(ground)) > 60) return i;
    }
  }
  return picture.width();
}

// French and English: the suggestion rows were set at the right and cut at their start
// ("…oucef, épicerie du Grand Quartier (Dette : 0.00)"), and the entry showed the picked name's
// end. Each row starts at the reading side, a name too long for the entry is cut at its end
// before the whole debt, and the entry shows the start of the name picked.
TEST_F(CustomerEntryTest, ALongNameShowsFromItsStart) {
  add_customer(kLongName, "0552", 0, QString::fromUtf8(catalog::kRetail));
  add_customer(kEndlessName, "0553", 250, QString::fromUtf8(catalog::kRetail));
  add_customer(QStringLiteral("Youcef"), "0554", 0, QString::fromUtf8(catalog::kRetail));
  for (const char* lang : {"fr", "en", "ar"}) {
    SCOPED_TRACE(lang);
    build(lang);
    const bool rtl = QString::fromLatin1(lang) == QLatin1String("ar");
    type(QStringLiteral("Youcef"));
    SearchList* list = search()->suggestion_list();
    ASSERT_EQ(list->row_buttons().size(), 3);
    ASSERT_EQ(search()->suggestions()[0].name, kLongName);
    for (QPushButton* row : list->row_buttons())
      EXPECT_LT(start_gap(list, row, rtl), 16)
          << said(row->text()).toStdString() << ": stands away from the reading side";
    // The list is as wide as the entry: both long names are cut at their end, their debt whole.
    for (const auto& [row, name, debt] :
         {std::tuple{0, kLongName, "0.00)"}, std::tuple{1, kEndlessName, "250.00)"}}) {
      const QString shortened = said(list->row_buttons()[row]->text());
      EXPECT_TRUE(shortened.startsWith(name.left(20))) << shortened.toStdString();
      EXPECT_TRUE(shortened.contains(QChar(0x2026))) << shortened.toStdString();
      EXPECT_TRUE(shortened.endsWith(QString::fromLatin1(debt))) << shortened.toStdString();
    }

    QTest::keyClick(entry(), Qt::Key_Down);
    press_enter();
    ASSERT_EQ(search()->customer(), kLongName);
    ASSERT_GT(entry()->fontMetrics().horizontalAdvance(kLongName), entry()->width());
    // As drawn: the entry scrolls its text as it paints.
    entry()->grab();
    // The name's first characters are in view, at one edge or the other (a Latin name in an
    // Arabic entry lines up at the right from its start on the left).
    const QRect room = entry()->contentsRect();
    const int y = room.center().y();
    EXPECT_LE(std::min(entry()->cursorPositionAt(QPoint(room.left() + 8, y)),
                       entry()->cursorPositionAt(QPoint(room.right() - 8, y))),
              2);
  }
}

// Nadia, stored as "Cash Customer" before the forms refused such a name, reads as the walk-in
// customer in English. Her suggestion is marked to be renamed in every language, the entry shows
// her so once she is picked, and Enter on it keeps her, never a customer named as she is shown.
TEST_F(CustomerEntryTest, ACustomerToRenameIsMarkedAtTheTill) {
  const QString stored = QStringLiteral("Cash Customer");
  add_customer(stored, "0554", 40, QString::fromUtf8(catalog::kWholesale));
  for (const char* lang : {"en", "fr", "ar"}) {
    SCOPED_TRACE(lang);
    build(lang);
    const QString marked = _("crm_customer_to_rename", {stored});
    type(QStringLiteral("Cash"));
    SearchList* list = search()->suggestion_list();
    ASSERT_EQ(list->row_buttons().size(), 1);
    EXPECT_TRUE(said(list->row_buttons()[0]->text()).startsWith(said(marked)))
        << said(list->row_buttons()[0]->text()).toStdString();
    QTest::keyClick(entry(), Qt::Key_Down);
    press_enter();
    EXPECT_EQ(search()->customer(), stored);
    EXPECT_EQ(entry()->text(), marked);
    entry()->setFocus(Qt::MouseFocusReason);
    press_enter();
    EXPECT_EQ(search()->customer(), stored);
    EXPECT_EQ(search()->price_type(), QString::fromUtf8(catalog::kWholesale));
    EXPECT_EQ(entry()->text(), marked);
  }
}

// A name typed and not taken with Enter leaves the sale's customer as she was, as before; the
// entry then says so: leaving it shows the sale's customer again, and saving with the name still
// typed stores nothing and tells the cashier the name was not taken (the sale of 360 went to the
// walk-in customer while the entry showed "Nadia Benali").
TEST_F(CustomerEntryTest, TheEntryShowsWhomTheSaleGoesTo) {
  const QString walk_in = QString::fromUtf8(sales::kCashCustomer);
  for (const char* lang : {"fr", "en", "ar"}) {
    SCOPED_TRACE(lang);
    build(lang);
    const QString shown = search()->shown_name();
    add_line();

    type(QStringLiteral("Nadia Benali"));
    EXPECT_EQ(search()->customer(), walk_in) << "typing chose her";
    tab->product_entry()->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(entry()->text(), shown);
    EXPECT_FALSE(search()->suggestion_list()->is_open());
    EXPECT_EQ(search()->customer(), walk_in);

    type(QStringLiteral("Nadia Benali"));
    boxes.clear();
    tab->save_sale();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, MessageKind::Warning);
    EXPECT_TRUE(said(boxes[0].text).contains(QStringLiteral("Nadia Benali")))
        << boxes[0].text.toStdString();
    EXPECT_EQ(sales_count(), 0);
    EXPECT_EQ(entry()->text(), shown);
    EXPECT_EQ(tab->cart_panel()->cart().lines().size(), 1);

    // Taken with Enter, she is the sale's customer.
    type(QStringLiteral("Nadia Benali"));
    press_enter();
    EXPECT_EQ(search()->customer(), QStringLiteral("Nadia Benali"));
    tab->cart_panel()->clear_button()->click();
    flush_events();
  }
}

// The warning over a name typed and not taken told the cashier to type "Nadia" and press Enter,
// which makes the sale for a "Nadia" nobody has. It tells how to take the listed customer (her
// row, by the arrow and Enter or by a click) and that Enter on the typed name alone takes it as a
// new name; doing as it says gives the listed Nadia Benali.
TEST_F(CustomerEntryTest, TheNotTakenWarningLeadsToTheListedCustomer) {
  const QString walk_in = QString::fromUtf8(sales::kCashCustomer);
  const std::vector<std::pair<const char*, std::vector<const char*>>> told = {
      {"en", {"Down arrow", "click", "new customer"}},
      {"fr", {"flèche vers le bas", "clic", "nouveau client"}},
      {"ar", {"بسهم الأسفل", "بنقرة", "لعميل جديد"}},
  };
  for (const auto& [lang, words] : told) {
    SCOPED_TRACE(lang);
    build(lang);
    add_line();
    type(QStringLiteral("Nadia"));
    boxes.clear();
    tab->save_sale();
    ASSERT_EQ(boxes.size(), 1u);
    const QString warning = said(boxes[0].text);
    for (const char* word : words)
      EXPECT_TRUE(warning.contains(QString::fromUtf8(word)))
          << "no \"" << word << "\" in: " << warning.toStdString();

    // Her row by the arrow and Enter.
    type(QStringLiteral("Nadia"));
    QTest::keyClick(entry(), Qt::Key_Down);
    press_enter();
    EXPECT_EQ(search()->customer(), QStringLiteral("Nadia Benali"));
    // Her row by a click.
    search()->select(walk_in);
    type(QStringLiteral("Nadia"));
    ASSERT_TRUE(search()->suggestion_list()->is_open());
    QPushButton* row = search()->suggestion_list()->row_buttons().value(0);
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(row, Qt::LeftButton);
    EXPECT_EQ(search()->customer(), QStringLiteral("Nadia Benali"));
    // Enter on the typed name: a new name, as the warning says.
    type(QStringLiteral("Nadia"));
    press_enter();
    EXPECT_EQ(search()->customer(), QStringLiteral("Nadia"));
    tab->cart_panel()->clear_button()->click();
    flush_events();
  }
}

// Closing the warning with Enter let the key go in the customer entry the focus came back to: the
// list of the sale's customer opened again, over the product entry. Only a key pressed in the
// entry searches.
TEST_F(CustomerEntryTest, TheListStaysShutAfterTheWarningCloses) {
  for (const char* lang : {"fr", "en", "ar"}) {
    SCOPED_TRACE(lang);
    build(lang);
    add_line();
    type(QStringLiteral("Nadia"));
    QTest::keyClick(entry(), Qt::Key_Down);
    press_enter();
    ASSERT_EQ(search()->customer(), QStringLiteral("Nadia Benali"));
    flush_events();
    type(QStringLiteral("Salim"));
    boxes.clear();
    tab->save_sale();
    ASSERT_EQ(boxes.size(), 1u);
    // The Enter that closed the warning is let go here.
    entry()->setFocus(Qt::ActiveWindowFocusReason);
    QTest::keyRelease(entry(), Qt::Key_Return);
    flush_events();
    EXPECT_FALSE(search()->suggestion_list()->is_open());
    EXPECT_EQ(entry()->text(), search()->shown_name());
    // Typing searches as before.
    type(QStringLiteral("Nadia"));
    EXPECT_TRUE(search()->suggestion_list()->is_open());
    tab->cart_panel()->clear_button()->click();
    flush_events();
  }
}

// The suggestion queries run on the connections opened while it lives.
class SuggestionQueries {
 public:
  SuggestionQueries() {
    counted_ = 0;
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&trace));
    // The kept connection was opened before: the next one is opened anew, and traced.
    drop_cached_connections();
  }
  ~SuggestionQueries() {
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&trace));
    drop_cached_connections();
  }
  SuggestionQueries(const SuggestionQueries&) = delete;
  SuggestionQueries& operator=(const SuggestionQueries&) = delete;
  int counted() const { return counted_; }
  void reset() { counted_ = 0; }

 private:
  static int trace(sqlite3* db, char**, const sqlite3_api_routines*) {
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &statement, nullptr);
    return SQLITE_OK;
  }
  static int statement(unsigned, void*, void*, void* sql) {
    const QByteArray text(static_cast<const char*>(sql));
    if (text.contains("FROM customers WHERE name LIKE")) ++counted_;
    return 0;
  }
  static inline int counted_ = 0;
};

// Each Up or Down ran the suggestions query twice, on the key's press and on its release (some
// 11 ms each over 50,000 customers): once is enough.
TEST_F(CustomerEntryTest, AnArrowKeyQueriesTheSuggestionsOnce) {
  add_customer("Nadia Kaci", "0551", 0, QString::fromUtf8(catalog::kRetail));
  build("en");
  SuggestionQueries queries;
  type(QStringLiteral("Nadia"));
  ASSERT_EQ(search()->suggestions().size(), 2u);
  ASSERT_GT(queries.counted(), 0) << "the queries are not seen";
  for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}) {
    queries.reset();
    QTest::keyClick(entry(), key);
    EXPECT_EQ(queries.counted(), 1) << (key == Qt::Key_Down ? "Down" : "Up");
  }
  EXPECT_EQ(search()->highlighted(), 0);
  EXPECT_EQ(search()->suggestion_list()->highlighted(), 0);
  press_enter();
  EXPECT_EQ(search()->customer(), QStringLiteral("Nadia Benali"));
}

}  // namespace
}  // namespace pos::test
