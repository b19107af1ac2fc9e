// The sale details card and the sale editor as the customers screen opens them: what they show,
// what a save or a deletion writes, what a refusal leaves alone, and the screen fit.
#include "sales/sale_windows.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "core/db.h"
#include "core/format.h"
#include "previews/preview_window.h"
#include "sales_fixture.h"
#include "support/language_guard.h"
#include "support/layout_audit.h"
#include "support/long_texts_shop.h"
#include "support/page_test_host.h"
#include "support/shown_texts.h"
#include "support/widget_test_util.h"

namespace pos::test {
namespace {

// Reads through a new connection each time, so it gives what the windows have committed.
double scalar(const QString& sql, const db::Params& p = {}) {
  return connect_db().scalar(sql, p).toDouble();
}

// Starts each test from one sale, number 7: Tea 2 x 150 and Sugar 1 x 150 make 450, of which 150
// is paid and 300 owed. Ali's debt of 600 already includes those 300.
class SaleWindowsTest : public SalesPageTest {
 protected:
  void SetUp() override {
    SalesPageTest::SetUp();
    add_product({.barcode = "A1", .name = "Tea"});
    add_product({.barcode = "B1", .name = "Sugar"});
    add_customer("Ali", "0555", 600, "retail");
    auto c = connect_db();
    // ProductSpec has no stock field, so both products get their stock here. The sale is inserted
    // by hand and takes nothing from it: 100 is the stock as it stands after the sale.
    c.execute("UPDATE products SET stock = 100");
    c.execute(
        "INSERT INTO sales_transactions (id, customer_name, total_amount, paid_amount, "
        "remaining_debt, payment_method, items_detail, date, customer_debt_after) VALUES "
        "(7, 'Ali', 450, 150, 300, 'آجل', 'Tea#2#150#300#A1 | Sugar#1#150#150', "
        "'2024-05-01 10:00:00', 600)");
    c.commit();
    window = std::make_unique<CountingSyncHost>();
    window->resize(1366, 768);
    auto* layout = new QVBoxLayout(window.get());
    page = new QWidget(window.get());
    layout->addWidget(page);
    window->show();
    flush_events();
  }
  // Opens an editor on sale 7 and counts its callbacks in saved. A save or a deletion that goes
  // through destroys the popup, so tests that do either hold the result in a QPointer.
  sales::EditSalePopup* editor() {
    UserData u;
    u.full_name = QStringLiteral("Amina");
    return sales::EditSalePopup::open(page, 7, u, [this] { ++saved; });
  }
  // Gives null when the window has no modal stack, when the stack is empty, or when its top is not
  // a ModalWindow.
  ModalWindow* top() const {
    ModalStack* stack = modal_stack(window.get());
    return stack && !stack->empty() ? dynamic_cast<ModalWindow*>(stack->top()) : nullptr;
  }

  // The main window's stand-in, which counts the pushes asked of its cloud manager.
  std::unique_ptr<CountingSyncHost> window;
  // A child of window in Qt's object tree, which deletes it; hence a plain pointer.
  QWidget* page = nullptr;
  int saved = 0;
};

TEST_F(SaleWindowsTest, DetailsShowTheSaleAndOpenTheReceiptPreview) {
  LanguageGuard guard("en");
  auto* popup = new sales::InvoiceDetailsPopup(page, 7);
  flush_events();
  EXPECT_EQ(popup->lbl_title()->text(), "Sale Invoice Details for: Ali");
  ASSERT_TRUE(popup->invoice());
  QStringList texts;
  for (const QLabel* l : popup->findChildren<QLabel*>()) texts << l->text();
  EXPECT_TRUE(texts.contains("Invoice #7"));
  EXPECT_TRUE(texts.contains("Tea"));
  EXPECT_TRUE(texts.contains("Sugar"));
  // Quantities in the card's own form, amounts plain: the total, paid, previous and new debt.
  EXPECT_TRUE(texts.contains("x2")) << texts.join(" | ").toStdString();
  EXPECT_TRUE(texts.contains("x1"));
  // The previous debt is the 600 stored after the sale less the 300 it left owing, so 300.
  for (const char* amount : {"450.00", "150.00", "300.00", "600.00"})
    EXPECT_TRUE(texts.contains(amount)) << amount << ": " << texts.join(" | ").toStdString();
  for (const QString& text : texts)
    EXPECT_FALSE(text.contains(get_currency_symbol())) << text.toStdString();
  popup->receipt_button()->click();
  flush_events();
  auto* preview = dynamic_cast<previews::BasePreviewWindow*>(top());
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->lbl_title()->text(), "Register Receipt Preview #7");
  // The preview lies on top of the card, so it is closed first.
  preview->close_modal();
  popup->close_modal();
  flush_events();

  // An unknown sale: the title names the cash customer and nothing else is drawn.
  auto* empty = new sales::InvoiceDetailsPopup(page, 99);
  flush_events();
  EXPECT_EQ(empty->lbl_title()->text(), "Sale Invoice Details for: Cash Customer");
  // Without a sale there is no receipt button, so callers must check this pointer before they
  // click it.
  EXPECT_EQ(empty->receipt_button(), nullptr);
  empty->close_modal();
}

// A sale that stored no customer name: every document opened from its card names the walk-in
// customer with the documents' own text, in Arabic as in the other languages.
TEST_F(SaleWindowsTest, EveryDocumentOfASaleWithoutACustomerNamesTheWalkInCustomer) {
  {
    auto c = connect_db();
    c.execute(
        "INSERT INTO sales_transactions (id, customer_name, total_amount, paid_amount, "
        "remaining_debt, payment_method, items_detail, date) VALUES (8, '', 300, 300, 0, 'نقد', "
        "'Tea#2#150#300#A1', '2024-05-02 10:00:00')");
    c.commit();
  }
  struct Case {
    const char* lang;
    const char* shown;
    const char* never;
  };
  // The Arabic pair differs by the article alone, and neither phrase contains the other, so the
  // two checks cannot both be met by one text. For English and French the forbidden text is the
  // bare Arabic word, which catches either Arabic phrase.
  const Case cases[] = {
      {"ar", "عميل نقدي", "العميل النقدي"},
      {"en", "Cash Customer", "عميل"},
      {"fr", "Client Espèces", "عميل"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    LanguageGuard guard(c.lang);
    auto* popup = new sales::InvoiceDetailsPopup(page, 8);
    flush_events();
    for (const char* button :
         {"sh_print_receipt_btn", "sh_print_delivery_btn", "sh_print_invoice_btn"}) {
      SCOPED_TRACE(button);
      auto* b = popup->findChild<QPushButton*>(QString::fromLatin1(button));
      ASSERT_NE(b, nullptr);
      b->click();
      flush_events();
      auto* preview = dynamic_cast<previews::BasePreviewWindow*>(top());
      ASSERT_NE(preview, nullptr);
      const QString all = shown_texts(preview).join(" | ");
      EXPECT_TRUE(all.contains(QString::fromUtf8(c.shown))) << all.toStdString();
      EXPECT_FALSE(all.contains(QString::fromUtf8(c.never))) << all.toStdString();
      // Closed before the next button is tried, so that top() then finds the new preview and not
      // this one.
      preview->close_modal();
      flush_events();
    }
    popup->close_modal();
    flush_events();
  }
}

TEST_F(SaleWindowsTest, TotalsFollowTheTypingAndNeverGoNegative) {
  sales::EditSalePopup* e = editor();
  ASSERT_NE(e, nullptr);
  ASSERT_EQ(e->rows().size(), 2u);
  EXPECT_EQ(e->rows()[0].qty->text(), "2");
  EXPECT_EQ(e->rows()[0].price->text(), "150.00");
  EXPECT_EQ(e->paid_entry()->text(), "150.00");
  const auto totals = [&] { return e->totals_label()->text(); };
  EXPECT_TRUE(totals().contains("450")) << totals().toStdString();
  EXPECT_TRUE(totals().contains("300")) << totals().toStdString();

  struct Case {
    const char* qty;
    const char* price;
    const char* paid;
    const char* total;
    const char* remaining;
  };
  // The Sugar line stays at 150 throughout, so each total is the Tea line plus 150: an empty
  // quantity gives 0 + 150 = 150, and 2 x 150 gives 450. The remainder is that total less the paid
  // amount, held at 0 from below.
  const Case cases[] = {
      {"", "150", "0", "150", "150"},     // an empty quantity is 0
      {"2", "abc", "0", "150", "150"},    // letters count the line as 0
      {"2", "150", "9999", "450", "0"},   // paid above the total leaves 0, not less
      {"2", "150", "xyz", "450", "450"},  // a paid text that is no number counts 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.qty + std::string("/") + c.price + "/" + c.paid);
    e->rows()[0].qty->setText(c.qty);
    e->rows()[0].price->setText(c.price);
    QTest::keyClick(e->paid_entry(), Qt::Key_End);
    e->paid_entry()->setText(c.paid);
    // QLineEdit::setText does not emit textEdited as real typing does, so the totals are asked for
    // directly here; keystrokes are tried after the loop.
    e->recalculate();
    const QString t = totals();
    EXPECT_TRUE(t.startsWith(QStringLiteral("الإجمالي: "))) << t.toStdString();
    // The label holds the total before its first "|" and the remainder after it. Each part is
    // searched alone, since a search of the whole text could find one figure in the other's place.
    const QString total_part = t.section("|", 0, 0), rest_part = t.section("|", 1, 1);
    EXPECT_TRUE(total_part.contains(c.total)) << t.toStdString();
    EXPECT_TRUE(rest_part.contains(c.remaining)) << t.toStdString();
  }
  // Typing drives the same recalculation.
  e->rows()[1].qty->clear();
  QTest::keyClicks(e->rows()[1].qty, "3");
  EXPECT_EQ(e->rows()[1].total->text(), "450.00");
  e->close_modal();
}

TEST_F(SaleWindowsTest, SavingMovesStockAndDebtThenReloadsAndCloses) {
  // The QPointer turns null once the popup is destroyed, which is how the end of the test tells
  // that the editor is gone.
  QPointer<sales::EditSalePopup> e = editor();
  ASSERT_TRUE(e);
  e->rows()[0].qty->setText("3");  // one more Tea
  // Rows are removed by their id and not by their place in the list.
  e->remove_row(e->rows()[1].id);  // Sugar goes back
  e->paid_entry()->setText("150");

  // Saving asks a question first. Answering no must write nothing and keep the editor with its
  // edits, since the same editor is saved again below.
  shown_.answer_yes = false;
  e->save_button()->click();
  EXPECT_DOUBLE_EQ(scalar("SELECT stock FROM products WHERE barcode='A1'"), 100);
  EXPECT_EQ(saved, 0);
  ASSERT_TRUE(e);

  shown_.answer_yes = true;
  e->save_button()->click();
  flush_events();
  // Stock moves by the change from the stored sale and not by the whole quantity: Tea goes from 2
  // to 3, so 100 - 1 = 99, and the removed Sugar gives 100 + 1 = 101.
  EXPECT_DOUBLE_EQ(scalar("SELECT stock FROM products WHERE barcode='A1'"), 99);
  EXPECT_DOUBLE_EQ(scalar("SELECT stock FROM products WHERE barcode='B1'"), 101);
  // 450 - 150 = 300 unpaid, as before: the debt stays.
  EXPECT_DOUBLE_EQ(scalar("SELECT debt FROM customers WHERE name='Ali'"), 600);
  EXPECT_DOUBLE_EQ(scalar("SELECT total_amount FROM sales_transactions WHERE id=7"), 450);
  EXPECT_EQ(saved, 1);
  EXPECT_FALSE(e);
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back().text, QStringLiteral("تم حفظ التعديلات بنجاح ✅"));
}

TEST_F(SaleWindowsTest, RefusalsKeepTheEditorOpenAndWriteNothing) {
  LanguageGuard guard("en");
  struct Case {
    const char* qty;
    const char* price;  // none: as loaded
    const char* expected;
  };
  // Saving is stricter than the running totals, where letters merely count as 0: here "two" is
  // refused. The last case has valid numbers but a total of 2 x -500 + 150 = -850.
  const Case cases[] = {
      {"0", nullptr, "The quantity must be greater than zero: Tea"},
      {"two", nullptr, "Invalid value in item: Tea"},
      {"2", "-500",
       "The corrected total is below zero or larger than any sale can hold; nothing was saved"},
  };
  for (const Case& c : cases) {
    QPointer<sales::EditSalePopup> e = editor();
    e->rows()[0].qty->setText(c.qty);
    if (c.price) e->rows()[0].price->setText(c.price);
    e->save_button()->click();
    // A refused save must leave the popup alive so the user can correct the entry.
    ASSERT_TRUE(e);
    EXPECT_EQ(boxes.back().text, QString::fromUtf8(c.expected));
    e->close_modal();
    flush_events();
  }
  // Another till changed the sale meanwhile: neither the save nor the deletion goes through.
  QPointer<sales::EditSalePopup> e = editor();
  {
    auto c = connect_db();
    // Changes the stored sale after the editor has loaded it, so what the editor holds no longer
    // matches the row. Saving or deleting from it now would work from old amounts.
    c.execute("UPDATE sales_transactions SET paid_amount = 450, remaining_debt = 0 WHERE id=7");
    c.commit();
  }
  e->save_button()->click();
  EXPECT_EQ(boxes.back().text, _("sale_edit_changed_meanwhile"));
  e->delete_button()->click();
  EXPECT_EQ(boxes.back().text, _("sale_edit_changed_meanwhile"));
  // The sale, the stock and the callback count are all as before both refusals.
  EXPECT_DOUBLE_EQ(scalar("SELECT COUNT(*) FROM sales_transactions"), 1);
  EXPECT_DOUBLE_EQ(scalar("SELECT stock FROM products WHERE barcode='A1'"), 100);
  EXPECT_EQ(saved, 0);
  ASSERT_TRUE(e);
  e->close_modal();
}

// Every text of the editor and of its boxes is in the interface language, and its columns and
// buttons run from the reading start: the product first, the deletion column last.
TEST_F(SaleWindowsTest, TheEditorSpeaksTheInterfaceLanguageFromItsReadingStart) {
  struct Case {
    const char* lang;
    const char* title;
    const char* saved;
  };
  const Case cases[] = {{"en", "Edit Sales Invoice #7", "Changes saved ✅"},
                        {"fr", "Modifier la facture de vente #7", "Modifications enregistrées ✅"},
                        {"ar", "تعديل فاتورة بيع #7", "تم حفظ التعديلات بنجاح ✅"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    LanguageGuard guard(c.lang);
    // Arabic is the only right-to-left language of the three, so this flag gives the expected
    // order of the columns and buttons below.
    const bool ltr = std::string(c.lang) != "ar";
    QPointer<sales::EditSalePopup> e = editor();
    ASSERT_TRUE(e);
    flush_events();
    EXPECT_EQ(e->lbl_title()->text(), QString::fromUtf8(c.title));
    if (ltr) {
      EXPECT_EQ(test::arabic_texts(e), QStringList());
    }
    auto* header = e->findChild<QWidget*>(QStringLiteral("table_header"));
    ASSERT_TRUE(header);
    QLabel* product = nullptr;
    QLabel* remove = nullptr;
    // The header labels are found by their translated text, so a missing translation or column
    // shows up as a null pointer in the check after the loop.
    for (QLabel* l : header->findChildren<QLabel*>()) {
      if (l->text() == _("product")) product = l;
      if (l->text() == _("delete")) remove = l;
    }
    ASSERT_TRUE(product && remove);
    // Compared with ltr and not with true: the product column stands left of the deletion column
    // in English and French, and right of it in Arabic.
    EXPECT_EQ(product->x() < remove->x(), ltr);
    EXPECT_EQ(e->save_button()->x() < e->cancel_button()->x(), ltr);
    // The three buttons share their row whole, none covering another.
    EXPECT_FALSE(e->save_button()->geometry().intersects(e->delete_button()->geometry()));
    EXPECT_FALSE(e->delete_button()->geometry().intersects(e->cancel_button()->geometry()));
    for (const QPushButton* b : {e->save_button(), e->delete_button(), e->cancel_button()}) {
      // The button must be at least as wide as its own text, and lie wholly inside its parent, or
      // a longer translation would be cut.
      EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text()))
          << b->text().toStdString();
      EXPECT_TRUE(b->parentWidget()->rect().contains(b->geometry())) << b->text().toStdString();
    }

    // Emptied in each round, or boxes from the previous language would spoil the count of two.
    boxes.clear();
    // The quantity the sale already has, so the save goes through without changing the lines that
    // the next language loads.
    e->rows()[0].qty->setText("2");
    e->save_button()->click();
    flush_events();
    ASSERT_EQ(boxes.size(), 2u);  // the question, then the success
    EXPECT_EQ(boxes.back().text, QString::fromUtf8(c.saved));
    for (const ShownBox& box : boxes) {
      if (ltr) {
        EXPECT_FALSE(test::has_arabic(box.title + box.text)) << box.text.toStdString();
      }
    }
    EXPECT_FALSE(e);
  }
}

// Deleting works from the stored sale: the typed 50 and the removed Sugar row were never saved.
// Tea gets its 2 back for 102, Sugar its 1 for 101, and the debt drops by the unpaid 300, from 600
// to 300.
TEST_F(SaleWindowsTest, DeletionReturnsTheStoredQuantitiesNotTheTypedOnes) {
  QPointer<sales::EditSalePopup> e = editor();
  e->rows()[0].qty->setText("50");
  e->remove_row(e->rows()[1].id);
  e->delete_button()->click();
  flush_events();
  EXPECT_DOUBLE_EQ(scalar("SELECT COUNT(*) FROM sales_transactions"), 0);
  EXPECT_DOUBLE_EQ(scalar("SELECT stock FROM products WHERE barcode='A1'"), 102);
  EXPECT_DOUBLE_EQ(scalar("SELECT stock FROM products WHERE barcode='B1'"), 101);
  EXPECT_DOUBLE_EQ(scalar("SELECT debt FROM customers WHERE name='Ali'"), 300);
  // The deletion also leaves exactly one row of its kind in the activity log.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM activity_log WHERE action_type='حذف'"), 1);
  EXPECT_EQ(saved, 1);
  EXPECT_FALSE(e);
}

// What a correction or a deletion wrote goes up at once in direct mode: each asks the window's
// cloud manager once to push, after its commit; a refusal wrote nothing and asks nothing.
TEST_F(SaleWindowsTest, ASavedCorrectionOrDeletionAsksTheCloudToPushIt) {
  QPointer<sales::EditSalePopup> e = editor();
  e->rows()[0].qty->setText("0");
  e->save_button()->click();
  ASSERT_TRUE(e);
  // A quantity of 0 is refused, so the cloud manager must not have been called at all.
  EXPECT_TRUE(window->calls.isEmpty());
  e->close_modal();
  flush_events();

  e = editor();
  e->rows()[0].qty->setText("3");
  e->save_button()->click();
  flush_events();
  EXPECT_FALSE(e);
  EXPECT_DOUBLE_EQ(scalar("SELECT stock FROM products WHERE barcode='A1'"), 99);
  // Compared as a whole list, so a second push for the same save would fail here too.
  EXPECT_EQ(window->calls, QStringList{"sync"});

  // Forgets the push of the save, so the next check sees the deletion's push alone.
  window->calls.clear();
  e = editor();
  e->delete_button()->click();
  flush_events();
  EXPECT_FALSE(e);
  EXPECT_DOUBLE_EQ(scalar("SELECT COUNT(*) FROM sales_transactions"), 0);
  EXPECT_EQ(window->calls, QStringList{"sync"});
}

TEST_F(SaleWindowsTest, AnUnknownSaleSaysSoAndOpensNothing) {
  // Opening gives null for an unknown sale, so callers must check the result before using it. The
  // texts below are Arabic because the fixture's SetUp chose that language.
  EXPECT_EQ(sales::EditSalePopup::open(page, 99), nullptr);
  flush_events();
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back().title, QStringLiteral("خطأ"));
  EXPECT_EQ(boxes.back().text, QStringLiteral("الفاتورة غير موجودة"));
  EXPECT_EQ(top(), nullptr);
}

TEST_F(SaleWindowsTest, BothWindowsFitTheScreens) {
  {
    // Enough lines to need the scroll area, their totals in the millions.
    QStringList items;
    // The figures agree with each other: 12 x 102880.75 = 1234569. These lines have four fields,
    // with no barcode at the end.
    for (int i = 0; i < 30; ++i)
      items << QStringLiteral("منتج طويل الاسم جداً رقم %1#12#102880.75#1234569").arg(i);
    auto c = connect_db();
    c.execute("UPDATE sales_transactions SET items_detail=? WHERE id=7",
              {items.join(QStringLiteral(" | "))});
    c.commit();
  }
  seed_long_texts_shop();
  // The seeded shop gives this sale its id, so it is looked up by the customer's name.
  const qint64 long_sale = connect_db()
                               .scalar("SELECT id FROM sales_transactions WHERE customer_name = ?",
                                       {QString::fromUtf8(kLongCustomer)})
                               .toLongLong();
  for (const char* lang : {"ar", "en", "fr"}) {
    LanguageGuard guard(lang);
    for (const QSize& size : kAuditSizes) {
      // A new host for each language and size, so nothing laid out for an earlier one is measured
      // again.
      QWidget host;
      auto* layout = new QVBoxLayout(&host);
      auto* inner = new QWidget(&host);
      layout->addWidget(inner);
      ASSERT_TRUE(show_on_screen(&host, size));
      const auto audit = [&](const char* what) {
        // Pending layout events are handled first, or the audit would measure positions that are
        // not final yet.
        flush_events();
        expect_layout_clean(&host, what);
      };
      // Its many lines, then the long-named customer's credit sale of the millions.
      for (const qint64 id : {qint64{7}, long_sale}) {
        SCOPED_TRACE(id);
        auto* details = new sales::InvoiceDetailsPopup(inner, id);
        audit("details");
        details->close_modal();
        sales::EditSalePopup* e = sales::EditSalePopup::open(inner, id);
        ASSERT_NE(e, nullptr);
        audit("editor");
        e->close_modal();
        flush_events();
      }
    }
  }
}

// The title names the customer: a walk-in sale, or a customer with a full name, gives a title
// longer than the card in French. It stays clear of the close mark and shows whole.
TEST_F(SaleWindowsTest, ALongTitleStaysClearOfTheCloseMark) {
  {
    auto c = connect_db();
    // Sale 8 has no customer, so its title takes the walk-in text in each language; sale 9 brings
    // a name of three words. Both are paid in full.
    c.execute(
        "INSERT INTO sales_transactions (id, customer_name, total_amount, paid_amount, "
        "remaining_debt, payment_method, items_detail, date) VALUES "
        "(8, '', 150, 150, 0, 'نقدي', 'Tea#1#150#150#A1', '2024-05-02 10:00:00'), "
        "(9, 'Mohamed Amine Benali', 150, 150, 0, 'نقدي', 'Tea#1#150#150#A1', "
        "'2024-05-02 11:00:00')");
    c.commit();
  }
  for (const char* lang : kAuditLanguages) {
    LanguageGuard guard(lang);
    for (const qint64 id : {8, 9}) {
      SCOPED_TRACE(id);
      QWidget host;
      auto* layout = new QVBoxLayout(&host);
      auto* inner = new QWidget(&host);
      layout->addWidget(inner);
      ASSERT_TRUE(show_on_screen(&host, kAuditSizes[0]));
      auto* details = new sales::InvoiceDetailsPopup(inner, id);
      flush_events();
      expect_layout_clean(&host, "details");
      details->close_modal();
      // Lets the closing finish while the host still exists, since the host is destroyed at the
      // end of this round.
      flush_events();
    }
  }
}

}  // namespace
}  // namespace pos::test
