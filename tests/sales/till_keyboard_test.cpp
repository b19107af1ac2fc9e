// The cashier's keyboard on the sales page: after every dialog, preview or stray click the next
// scan lands in the barcode entry, Return acts once, and a scan that finds nothing says so.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <functional>

#include "core/db.h"
#include "core/translator.h"
#include "previews/preview_window.h"
#include "sales/cart_panel.h"
#include "sales/cart_table.h"
#include "sales/product_grid.h"
#include "sales/qty_dialog.h"
#include "sales/returns_panel.h"
#include "sales/sales_tab.h"
#include "sales_fixture.h"
#include "ui/modal_window.h"

namespace pos::test {
namespace {

class TillKeyboardTest : public SalesPageTest {
 protected:
  void SetUp() override {
    SalesPageTest::SetUp();
    add_product({.barcode = "111", .name = "Soda", .price = 10.0});
    auto conn = connect_db();
    conn.execute("UPDATE products SET stock = 100");
    conn.commit();
    window = std::make_unique<QWidget>();
    window->resize(1366, 850);
    auto* layout = new QVBoxLayout(window.get());
    // A button outside the page, as the sync bar's toggle is.
    outside = new QPushButton(QStringLiteral("toggle"), window.get());
    layout->addWidget(outside);
    tab = add_sales_page(layout);
    ASSERT_TRUE(show_active(window.get()));
    tab->product_entry()->setFocus();
    flush_events();
  }
  void TearDown() override {
    window.reset();
    SalesPageTest::TearDown();
  }

  ModalWindow* newest_dialog() {
    ModalStack* stack = modal_stack(window.get());
    return stack && !stack->empty() ? dynamic_cast<ModalWindow*>(stack->top()) : nullptr;
  }
  sales::QtyPriceDialog* qty_dialog() {
    for (auto* d : window->findChildren<sales::QtyPriceDialog*>()) {
      if (d->dialog()->winfo_exists()) return d;
    }
    return nullptr;
  }
  void scan(const QString& text) {
    tab->product_entry()->setText(text);
    QTest::keyClick(tab->product_entry(), Qt::Key_Return);
    flush_events();
  }
  // Keys the window system hands over together, before the event loop runs again: a scanner's
  // suffix, or a quick cashier.
  void post_key(Qt::Key key, const QString& text) {
    QWindow* handle = window->windowHandle();
    QCoreApplication::postEvent(handle, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
    QCoreApplication::postEvent(handle,
                                new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
  }
  // The dialog's first field has the focus.
  static bool wait_field_focus(ModalWindow* dialog) {
    return wait_until([dialog] {
      QWidget* f = QApplication::focusWidget();
      return qobject_cast<QLineEdit*>(f) && dialog->isAncestorOf(f);
    });
  }
  bool focus_in_entry() {
    flush_events();
    return QApplication::focusWidget() == tab->product_entry();
  }

  std::unique_ptr<QWidget> window;
  QPushButton* outside = nullptr;
  sales::SalesTab* tab = nullptr;
};

// Each way a dialog or preview can be closed, by key or by mouse.
struct CloseWay {
  const char* name;
  std::function<void(ModalWindow*)> close;
};

const std::vector<CloseWay>& close_ways() {
  static const std::vector<CloseWay> ways = {
      {"Escape",
       [](ModalWindow*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }},
      {"close button", [](ModalWindow* d) { QTest::mouseClick(d->btn_close(), Qt::LeftButton); }},
  };
  return ways;
}

TEST_F(TillKeyboardTest, FocusReturnsToTheBarcodeEntryAfterEveryDialog) {
  struct Opener {
    const char* name;
    std::function<void()> open;
  };
  const std::vector<Opener> openers = {
      {"quantity dialog", [&] { scan("111"); }},
      {"returns dialog", [&] { tab->open_returns_modal(); }},
  };
  for (const Opener& opener : openers) {
    for (const CloseWay& way : close_ways()) {
      SCOPED_TRACE(std::string(opener.name) + " by " + way.name);
      opener.open();
      ModalWindow* dialog = newest_dialog();
      ASSERT_NE(dialog, nullptr);
      ASSERT_TRUE(wait_field_focus(dialog));
      way.close(dialog);
      EXPECT_EQ(newest_dialog(), nullptr);
      EXPECT_TRUE(focus_in_entry());
    }
  }
  // The quantity dialog's own buttons.
  for (const char* button : {"qty_confirm", "qty_cancel"}) {
    SCOPED_TRACE(button);
    scan("111");
    ASSERT_NE(qty_dialog(), nullptr);
    ASSERT_TRUE(wait_field_focus(newest_dialog()));
    QTest::mouseClick(newest_dialog()->findChild<QPushButton*>(QString::fromLatin1(button)),
                      Qt::LeftButton);
    EXPECT_EQ(newest_dialog(), nullptr);
    EXPECT_TRUE(focus_in_entry());
  }
}

TEST_F(TillKeyboardTest, FocusReturnsAfterTheReceiptPreviewIsClosedWithTheMouse) {
  for (const char* how : {"preview_cancel_btn", "close"}) {
    SCOPED_TRACE(how);
    scan("111");
    QTest::keyClick(qty_dialog()->price_entry(), Qt::Key_Return);
    tab->save_sale();
    flush_events();
    auto* preview = dynamic_cast<previews::BasePreviewWindow*>(newest_dialog());
    ASSERT_NE(preview, nullptr);
    QPushButton* button = QString(how) == "close"
                              ? preview->btn_close()
                              : preview->findChild<QPushButton*>(QString::fromLatin1(how));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(newest_dialog(), nullptr);
    EXPECT_TRUE(focus_in_entry());
  }
}

TEST_F(TillKeyboardTest, FocusLandingOnAButtonOutsideThePageGoesBackToTheEntry) {
  outside->setFocusPolicy(Qt::StrongFocus);
  outside->setFocus(Qt::MouseFocusReason);
  EXPECT_TRUE(focus_in_entry());
  // While a dialog is open the focus is the dialog's.
  tab->open_returns_modal();
  ASSERT_TRUE(wait_field_focus(newest_dialog()));
  outside->setFocus(Qt::MouseFocusReason);
  flush_events();
  EXPECT_NE(QApplication::focusWidget(), tab->product_entry());
  newest_dialog()->close_modal();
  EXPECT_TRUE(focus_in_entry());
}

TEST_F(TillKeyboardTest, ReturnInTheReturnsDialogActsOnce) {
  scan("111");
  QTest::keyClick(qty_dialog()->price_entry(), Qt::Key_Return);
  tab->save_sale();
  flush_events();
  if (ModalWindow* preview = newest_dialog()) preview->close_modal();
  const qint64 sale = connect_db().scalar("SELECT MAX(id) FROM sales_transactions").toLongLong();
  tab->open_returns_modal();
  auto* panel = tab->returns_dialog()->findChild<sales::ReturnsPanel*>();
  ASSERT_NE(panel, nullptr);
  panel->invoice_field()->setText(QString::number(sale));
  panel->invoice_field()->setFocus();
  boxes.clear();
  // A real keyboard: the press in the invoice field, the release wherever the focus is then
  // (the "found" box moved it to the product entry).
  QTest::keyPress(panel->invoice_field(), Qt::Key_Return);
  flush_events();
  QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Return);
  flush_events();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, _("return_invoice_found_msg", {QString::number(sale)}));
  EXPECT_TRUE(panel->chosen_lines().empty());
  // A Return of the product entry's own still adds.
  panel->product_field()->setText("Soda");
  QTest::keyClick(panel->product_field(), Qt::Key_Return);
  EXPECT_EQ(panel->chosen_lines().size(), 1u);
}

// A dialog puts the focus in its first field a moment after it opens; a button pressed in that
// moment and let go after it still clicks.
TEST_F(TillKeyboardTest, AButtonHeldAsADialogOpensStillClicks) {
  const auto hold = [&](QPushButton* button) {
    ASSERT_NE(button, nullptr);
    QWindow* handle = window->windowHandle();
    const QPoint at = handle->mapFromGlobal(button->mapToGlobal(button->rect().center()));
    QTest::mousePress(handle, Qt::LeftButton, {}, at);
    QTest::qWait(180);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, at);
    flush_events();
  };
  for (const char* button : {"qty_cancel", "qty_confirm"}) {
    SCOPED_TRACE(button);
    scan("111");
    ASSERT_NE(qty_dialog(), nullptr);
    hold(newest_dialog()->findChild<QPushButton*>(QString::fromLatin1(button)));
    EXPECT_EQ(newest_dialog(), nullptr);
    EXPECT_TRUE(focus_in_entry());
  }
  EXPECT_EQ(tab->cart_panel()->cart().lines().size(), 1);

  tab->open_returns_modal();
  flush_events();
  ModalWindow* dialog = newest_dialog();
  ASSERT_NE(dialog, nullptr);
  auto* panel = dialog->findChild<sales::ReturnsPanel*>();
  ASSERT_NE(panel, nullptr);
  panel->invoice_field()->setText(QStringLiteral("999"));
  boxes.clear();
  QPushButton* search = nullptr;
  for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
    if (b->text() == _("search_btn")) search = b;
  }
  hold(search);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, _("invoice_not_found"));
}

// The key that opens a dialog and a digit typed with it: the digit lands in the dialog's first
// field (in the quantity dialog it replaces the "1"), and nothing takes the field back a moment
// later.
TEST_F(TillKeyboardTest, ADigitTypedWithTheKeyThatOpensADialogLandsInIt) {
  struct Opener {
    const char* name;
    QString scanned;
    Qt::Key key;
    QString key_text;
    std::function<QLineEdit*()> field;
  };
  const std::vector<Opener> openers = {
      {"quantity dialog", QStringLiteral("111"), Qt::Key_Return, QStringLiteral("\r"),
       [&] { return qty_dialog() ? qty_dialog()->qty_entry() : nullptr; }},
      {"returns dialog", QString(), Qt::Key_F3, QString(),
       [&]() -> QLineEdit* {
         auto* panel = tab->returns_dialog()
                           ? tab->returns_dialog()->findChild<sales::ReturnsPanel*>()
                           : nullptr;
         return panel ? panel->invoice_field() : nullptr;
       }},
  };
  for (const Opener& opener : openers) {
    SCOPED_TRACE(opener.name);
    tab->product_entry()->setText(opener.scanned);
    post_key(opener.key, opener.key_text);
    post_key(Qt::Key_2, QStringLiteral("2"));
    flush_events();
    QLineEdit* field = opener.field();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_EQ(field->text(), "2");
    QTest::qWait(150);
    post_key(Qt::Key_5, QStringLiteral("5"));
    flush_events();
    EXPECT_EQ(field->text(), "25");
    EXPECT_EQ(tab->product_entry()->text(), "");
    newest_dialog()->close_modal();
    EXPECT_TRUE(focus_in_entry());
  }
  // The quantity typed so is the line's.
  scan("111");
  post_key(Qt::Key_3, QStringLiteral("3"));
  flush_events();
  QTest::keyClick(qty_dialog()->qty_entry(), Qt::Key_Return);
  QTest::keyClick(qty_dialog()->price_entry(), Qt::Key_Return);
  ASSERT_EQ(tab->cart_panel()->cart().lines().size(), 1);
  EXPECT_EQ(tab->cart_panel()->cart().lines().front().quantity, 3.0);
}

TEST_F(TillKeyboardTest, AScanThatFindsNothingSaysSo) {
  for (const char* lang : {"ar", "en"}) {
    set_language(lang);
    boxes.clear();
    scan("6130000000000");
    ASSERT_EQ(boxes.size(), 1u) << lang;
    EXPECT_EQ(boxes[0].text, _("scan_nothing_found", {"6130000000000"}));
    // The text goes, ready for the next scan.
    EXPECT_EQ(tab->product_entry()->text(), "");
    EXPECT_TRUE(focus_in_entry());
    scan("111");
    EXPECT_NE(qty_dialog(), nullptr);
    qty_dialog()->dialog()->close_modal();
  }
}

TEST_F(TillKeyboardTest, ASearchThatFindsNothingSaysSoInTheGrid) {
  QWidget* grid = tab->product_grid();
  const auto note = [&] { return grid->findChild<QLabel*>(QStringLiteral("nothing_found_lbl")); };
  tab->product_entry()->setText(QStringLiteral("zzz"));
  tab->on_product_search();
  ASSERT_TRUE(wait_until([&] { return note() != nullptr; }));
  EXPECT_EQ(note()->text(), _("scan_nothing_found", {"zzz"}));
  // A search that finds products shows them, and the note goes.
  tab->product_entry()->setText(QStringLiteral("Soda"));
  tab->on_product_search();
  ASSERT_TRUE(wait_until([&] { return !tab->product_grid()->cards().empty(); }));
  flush_events();
  EXPECT_EQ(note(), nullptr);
}

}  // namespace
}  // namespace pos::test
