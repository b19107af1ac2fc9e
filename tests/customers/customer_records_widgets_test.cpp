// The customer windows on screen: they fit till screens in both directions with their save bar
// in view, a card keeps the keys of what lies beneath it and Escape closes it before the account,
// and the writes behind their buttons close them once committed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <stdexcept>

#include "core/db.h"
#include "core/format.h"
#include "core/translator.h"
#include "crm_widget_fixture.h"
#include "customers/customer_details_window.h"
#include "customers/customer_form_card.h"
#include "customers/customer_payment_card.h"
#include "customers/customer_sale_popup.h"
#include "customers/customer_windows.h"
#include "customers/customers_view.h"
#include "customers/internal_combo_box.h"
#include "platform/logic/print_surface.h"
#include "previews/statement_preview.h"
#include "printing/logic/print_failure.h"
#include "support/db_rows.h"
#include "support/layout_audit.h"
#include "support/long_texts_shop.h"
#include "support/open_dialogs.h"
#include "support/page_test_host.h"
#include "support/reading_order.h"
#include "support/shown_texts.h"
#include "support/widget_test_util.h"
#include "ui/custom_tree_table.h"
#include "ui/direct_sync_host.h"
#include "ui/modal_window.h"
#include "ui/page_keys.h"

namespace pos::test {
namespace {

class CustomerRecordsWidgetTest : public CrmWidgetTest {
 protected:
  qint64 customer_id(const QString& name) {
    return connect_db().scalar("SELECT id FROM customers WHERE name=?", {name}).toLongLong();
  }
};

// The windows of the shop's long-named customer, whose debt and credit sale run into the
// millions, with a payment in the account's history (its row has colours of its own).
TEST_F(CustomerRecordsWidgetTest, EveryWindowFitsTillScreensInBothDirections) {
  seed_long_texts_shop();
  const qint64 customer = customer_id(QString::fromUtf8(kLongCustomer));
  const qint64 sale = connect_db()
                          .scalar("SELECT id FROM sales_transactions WHERE customer_name = ?",
                                  {QString::fromUtf8(kLongCustomer)})
                          .toLongLong();
  for (const AuditCase& c : audit_cases()) {
    const AuditCaseScope scope(c);
    {
      CRMTab* page = page_with_windows();
      ASSERT_TRUE(show_on_screen(window.get(), c.size));
      const auto audit = [&](const char* what, QWidget* save) {
        flush_events();
        expect_layout_clean(window.get(), what);
        if (save) {
          EXPECT_TRUE(fully_in_view(save)) << c.name() << " " << what;
        }
      };
      page->add_customer_window();
      CustomerFormCard* add = shown<CustomerFormCard>();
      ASSERT_TRUE(add);
      audit("add", add->save_button());
      add->close_modal();
      page->show_edit(customer);
      CustomerFormCard* edit = shown<CustomerFormCard>();
      ASSERT_TRUE(edit && edit->is_edit());
      audit("edit", edit->delete_button());
      edit->close_modal();
      page->show_details(customer);
      auto* details = shown<CustomerDetailsWindow>();
      ASSERT_TRUE(details);
      audit("details", details->recalculate_button());
      details->record_payment_window();
      audit("payment", details->payment_card()->confirm_button());
      details->payment_card()->close_modal();
      details->show_invoice_popup(sale);
      ASSERT_TRUE(details->sale_popup());
      audit("sale", details->sale_popup()->print_button());
      details->sale_popup()->remove();
      details->print_button()->click();
      auto* statement = shown<previews::StatementPreviewWindow>();
      ASSERT_TRUE(statement);
      audit("statement", statement->btn_print());
      statement->close_modal();
      details->close_modal();
      flush_events();
    }
  }
}

// The account window's header and its statement give the figure its running balance ends at,
// even when the stored debt has drifted from the account's records.
TEST_F(CustomerRecordsWidgetTest, TheHeaderAndTheStatementShowTheAccountsBalance) {
  add_customer("Ali", 999);
  auto conn = connect_db();
  conn.execute(
      "INSERT INTO sales_transactions (customer_name, date, total_amount, paid_amount, "
      "remaining_debt) VALUES ('Ali', '2025-01-01 10:00:00', 300, 50, 250)");
  conn.commit();
  CRMTab* page = page_with_windows();
  page->show_details(customer_id("Ali"));
  auto* details = shown<CustomerDetailsWindow>();
  ASSERT_TRUE(details);
  const QStringList texts = shown_texts(details);
  EXPECT_TRUE(texts.contains(format_currency(250))) << texts.join(" / ").toStdString();
  EXPECT_FALSE(texts.contains(format_currency(999)));
  details->print_button()->click();
  auto* preview = shown<previews::StatementPreviewWindow>();
  ASSERT_TRUE(preview);
  EXPECT_EQ(preview->statement().total_debt, 250.0);
  ASSERT_EQ(preview->statement().rows.size(), 1u);
  EXPECT_EQ(preview->statement().rows.back().remaining, format_amount(250));
  preview->close_modal();
  details->close_modal();
}

// The statement opens its preview first; with the roll printer missing, its Print and a
// reprinted sale say so in the interface language, naming the printer and where to choose one.
TEST_F(CustomerRecordsWidgetTest, PrintingWithoutThePrinterIsReportedInTheInterfaceLanguage) {
  set_setting(QStringLiteral("printer_name"), QStringLiteral("No Such Roll Printer"));
  add_customer("Ali", 400);
  add_sale("Ali", "2025-01-01 10:00:00", 250);
  CRMTab* page = page_with_windows();
  page->show_details(customer_id("Ali"));
  auto* details = shown<CustomerDetailsWindow>();
  ASSERT_TRUE(details);
  const QString expected =
      printing::print_failure_text(platform::PrinterNotFound("No Such Roll Printer"));
  details->print_button()->click();
  auto* preview = shown<previews::StatementPreviewWindow>();
  ASSERT_TRUE(preview);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(preview->statement().customer_name, "Ali");
  EXPECT_EQ(preview->statement().rows.size(), 1u);
  preview->btn_print()->click();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages.back().kind, MessageKind::Error);
  EXPECT_EQ(messages.back().text, expected);
  EXPECT_FALSE(messages.back().text.contains("Printer not found"));
  preview->close_modal();
  details->show_invoice_popup(1);
  ASSERT_TRUE(details->sale_popup());
  details->sale_popup()->print_button()->click();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages.back().text, expected);
}

TEST_F(CustomerRecordsWidgetTest, EscapeClosesThePaymentCardThenTheAccount) {
  add_customer("Ali", 400);
  CRMTab* page = page_with_windows();
  page->show_details(customer_id("Ali"));
  auto* details = shown<CustomerDetailsWindow>();
  ASSERT_TRUE(details);
  details->record_payment_window();
  flush_events();
  QPointer<CustomerPaymentCard> card = details->payment_card();
  ASSERT_TRUE(card);
  // The card paints its own white fill under its dark texts, not the grey cover around it.
  EXPECT_EQ(card->grab().toImage().pixelColor(10, card->height() / 2), QColor("#ffffff"));
  EXPECT_EQ(QApplication::focusWidget(), card->amount_entry());
  QTest::keyClick(card->amount_entry(), Qt::Key_Escape);
  flush_events();
  EXPECT_FALSE(card && card->isVisible());
  QPointer<CustomerDetailsWindow> still(details);
  ASSERT_TRUE(still && still->winfo_exists());
  EXPECT_TRUE(still->table()->isAncestorOf(QApplication::focusWidget()));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  flush_events();
  EXPECT_FALSE(still && still->winfo_exists());
}

// The customer form and a sale's card are in-window dialogs like the others: while one is open, a
// window-wide key of the page beneath it does not act, and Escape closes the card, not what lies
// under it.
TEST_F(CustomerRecordsWidgetTest, AnOpenCardKeepsThePageKeysFromActing) {
  add_customer("Ali", 400);
  add_sale("Ali", "2025-01-01 10:00:00", 250);
  CRMTab* page = page_with_windows();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  int presses = 0;
  ui::bind_page_key(page, QKeySequence(Qt::Key_F9), [&] { ++presses; });
  const auto press = [&](Qt::Key key) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : window.get(), key);
    flush_events();
  };
  struct Card {
    const char* name;
    std::function<QWidget*()> open;
  };
  const Card cards[] = {
      {"the add form",
       [&]() -> QWidget* {
         page->add_customer_window();
         return shown<CustomerFormCard>();
       }},
      {"the edit form",
       [&]() -> QWidget* {
         page->show_edit(customer_id("Ali"));
         return shown<CustomerFormCard>();
       }},
      {"a sale's card", [&]() -> QWidget* { return CustomerSalePopup::open(page, 1, true); }},
  };
  for (const Card& c : cards) {
    SCOPED_TRACE(c.name);
    QPointer<QWidget> card = c.open();
    ASSERT_TRUE(card);
    flush_events();
    press(Qt::Key_F9);
    EXPECT_EQ(presses, 0);
    press(Qt::Key_Escape);
    EXPECT_FALSE(card && card->isVisible());
    press(Qt::Key_F9);
    EXPECT_EQ(presses, 1);
    presses = 0;
  }

  // Over the account window, Escape closes the sale's card and leaves the account open.
  page->show_details(customer_id("Ali"));
  QPointer<CustomerDetailsWindow> details = shown<CustomerDetailsWindow>();
  ASSERT_TRUE(details);
  details->show_invoice_popup(1);
  QPointer<CustomerSalePopup> popup = details->sale_popup();
  ASSERT_TRUE(popup);
  flush_events();
  press(Qt::Key_Escape);
  EXPECT_FALSE(popup && popup->isVisible());
  ASSERT_TRUE(details && details->winfo_exists());
  press(Qt::Key_Escape);
  EXPECT_FALSE(details && details->winfo_exists());

  // The account closed under its cards takes them off the stack with it.
  page->show_details(customer_id("Ali"));
  details = shown<CustomerDetailsWindow>();
  ASSERT_TRUE(details);
  details->show_invoice_popup(1);
  details->record_payment_window();
  ASSERT_EQ(modal_stack(window.get())->entries().size(), 3);
  details->close_modal();
  EXPECT_TRUE(modal_stack(window.get())->empty());
  press(Qt::Key_F9);
  EXPECT_EQ(presses, 1);
}

// The account's heading and the payment card's captions stand at the side where the language's
// reading starts, the left in English and French; the window's title names an Arabic customer
// without drawing the rest of a French title to its side.
TEST_F(CustomerRecordsWidgetTest, CaptionsStandAtTheStartSideAndTheTitleReadsInOrder) {
  const QString ahmed = QString::fromUtf8("أحمد بن علي");
  add_customer(ahmed, 400);
  for (const char* lang : {"fr", "en", "ar"}) {
    SCOPED_TRACE(lang);
    set_language(QString::fromLatin1(lang));
    const bool ltr = QString::fromLatin1(lang) != "ar";
    const Qt::Alignment start = ltr ? Qt::AlignLeft : Qt::AlignRight;
    CRMTab* page = page_with_windows();
    page->show_details(customer_id(ahmed));
    auto* details = shown<CustomerDetailsWindow>();
    ASSERT_TRUE(details);
    EXPECT_TRUE(reads_in_order(details->lbl_title()->text(),
                               {_("crm_customer_details_title", {QString()}).trimmed(), ahmed},
                               !ltr));
    std::vector<QLabel*> captions;
    for (QLabel* l : details->findChildren<QLabel*>())
      if (l->text() == _("crm_sales_payments_log")) captions.push_back(l);
    ASSERT_EQ(captions.size(), 1u);
    details->record_payment_window();
    flush_events();
    ASSERT_TRUE(details->payment_card());
    for (QLabel* l : details->payment_card()->findChildren<QLabel*>())
      if (l->text() == _("crm_paid_amount_label") || l->text() == _("crm_notes_optional_label"))
        captions.push_back(l);
    ASSERT_EQ(captions.size(), 3u);
    for (QLabel* l : captions) {
      SCOPED_TRACE(l->text().toStdString());
      EXPECT_EQ(l->alignment() & (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter), start);
      EXPECT_TRUE(l->alignment() & Qt::AlignAbsolute);
      // Drawn there: the caption's words begin within its margin at that side.
      const QImage shot = l->grab().toImage();
      int first = shot.width(), last = -1;
      for (int x = 0; x < shot.width(); ++x)
        for (int y = 0; y < shot.height(); ++y)
          if (qGray(shot.pixel(x, y)) < 160) first = std::min(first, x), last = std::max(last, x);
      ASSERT_GE(last, 0);
      if (ltr) {
        EXPECT_LT(first, l->contentsMargins().left() + 8);
      } else {
        EXPECT_GT(last, shot.width() - l->contentsMargins().right() - 8);
      }
    }
    details->payment_card()->close_modal();
    details->close_modal();
    flush_events();
  }
}

// A payment the cloud service refused for good stands in the account in grey, under a note that
// says so, and the account's debt leaves it out; the window still fits every screen.
TEST_F(CustomerRecordsWidgetTest, ARefusedPaymentStandsInGreyUnderItsNote) {
  add_customer("Ali", 250);
  const qint64 id = customer_id("Ali");
  auto conn = connect_db();
  conn.execute(
      "INSERT INTO sales_transactions (customer_name, date, total_amount, paid_amount, "
      "remaining_debt) VALUES ('Ali', '2025-01-01 10:00:00', 300, 0, 300)");
  conn.execute(
      "INSERT INTO customer_payments (customer_id, amount, date, service_refusal) VALUES (?, 50, "
      "'2025-01-02 10:00:00', NULL), (?, 100, '2025-01-03 10:00:00', '422')",
      {id, id});
  conn.commit();
  for (const AuditCase& c : audit_cases()) {
    const AuditCaseScope scope(c);
    CRMTab* page = page_with_windows();
    ASSERT_TRUE(show_on_screen(window.get(), c.size));
    page->show_details(id);
    auto* details = shown<CustomerDetailsWindow>();
    ASSERT_TRUE(details);
    flush_events();
    expect_layout_clean(window.get(), "details with a refused payment");
    auto* note = details->findChild<QLabel*>("refused_payments_note");
    ASSERT_TRUE(note) << c.name();
    EXPECT_EQ(note->text(), _("crm_refused_payments_note"));
    EXPECT_TRUE(note->isVisible());
    QStringList tags;
    for (const QString& row : details->table()->get_children())
      tags << details->table()->item(row).tags;
    EXPECT_EQ(tags, (QStringList{"sale", "payment", "refused"}));
    EXPECT_EQ(details->history().balance(), 250.0);
    details->close_modal();
    flush_events();
  }
}

TEST_F(CustomerRecordsWidgetTest, APaymentClosesTheCardAndReopensTheAccountWithIt) {
  add_customer("Ali", 400);
  CRMTab* page = page_with_windows();
  page->show_details(customer_id("Ali"));
  auto* details = shown<CustomerDetailsWindow>();
  details->record_payment_window();
  flush_events();
  CustomerPaymentCard* card = details->payment_card();
  card->amount_entry()->setText("abc");
  card->confirm_button()->click();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages.back().kind, MessageKind::Warning);
  EXPECT_TRUE(card->isVisible());
  card->amount_entry()->setText("150");
  card->confirm_button()->click();
  flush_events();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages.back().kind, MessageKind::Info);
  auto* reopened = shown<CustomerDetailsWindow>();
  ASSERT_TRUE(reopened);
  EXPECT_NE(reopened, details);
  EXPECT_EQ(reopened->history().customer.debt, 250.0);
  EXPECT_EQ(reopened->table()->get_children().size(), 1);
  EXPECT_FALSE(reopened->payment_card());
}

TEST_F(CustomerRecordsWidgetTest, TheAddFormSavesOnceAndRefusesBadAmounts) {
  CRMTab* page = page_with_windows();
  page->add_customer_window();
  CustomerFormCard* card = shown<CustomerFormCard>();
  ASSERT_TRUE(card);
  card->entry("name")->setText(" Ali ");
  card->entry("opening_debt")->setText("1,000");
  card->save_button()->click();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages.back().kind, MessageKind::Warning);
  EXPECT_EQ(connect_db().scalar("SELECT COUNT(*) FROM customers").toInt(), 0);
  card->entry("opening_debt")->setText("75");
  card->allow_credit_box()->setChecked(false);
  EXPECT_FALSE(card->credit_limit_row()->isVisible());
  card->price_type_combo()->select_value(card->price_type_combo()->values().at(2));
  card->save_button()->click();
  flush_events();
  EXPECT_EQ(messages.back().kind, MessageKind::Info);
  EXPECT_FALSE(shown<CustomerFormCard>());
  const auto row = connect_db().fetch_one(
      "SELECT name, debt, opening_debt, allow_credit, price_type FROM customers");
  EXPECT_EQ(row->text(0), "Ali");
  EXPECT_EQ(row->real(1), 75.0);
  EXPECT_EQ(row->real(2), 75.0);
  EXPECT_EQ(row->integer(3), 0);
  EXPECT_EQ(row->text(4), "جملة");
}

TEST_F(CustomerRecordsWidgetTest, TheEditFormStoresTheWordsOfItsChoicesThroughALanguageSwitch) {
  const struct {
    const char* status;
    const char* price_type;
    const char* stored_status;
    const char* stored_price_type;
  } cases[] = {
      {"ميت دين", "جملة", "دين ميت", "جملة"},
      {"", "", "دين حي", "تجزئة"},
      {"حي دين", "vip", "دين حي", "vip"},  // a word the form does not offer is kept
  };
  CRMTab* page = page_with_windows();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    set_language("en");
    DbRows::exec("DELETE FROM customers");
    add_customer("Ali", 0);
    DbRows::exec("UPDATE customers SET debt_status = ?, price_type = ?",
                 {QString::fromUtf8(c.status), QString::fromUtf8(c.price_type)});
    page->show_edit(customer_id("Ali"));
    CustomerFormCard* card = shown<CustomerFormCard>();
    ASSERT_TRUE(card);
    // The card shows English labels; the interface now speaks Arabic.
    set_language("ar");
    card->save_button()->click();
    flush_events();
    const auto row = connect_db().fetch_one("SELECT debt_status, price_type FROM customers");
    EXPECT_EQ(row->text(0), QString::fromUtf8(c.stored_status));
    EXPECT_EQ(row->text(1), QString::fromUtf8(c.stored_price_type));
    if (CustomerFormCard* left = shown<CustomerFormCard>()) left->close_modal();
  }
}

// The delete asks twice for a customer who owes, names the debt the second time, and closes the
// card only once the customer is gone.
TEST_F(CustomerRecordsWidgetTest, DeletingACustomerWhoOwesAsksASecondQuestion) {
  add_customer("Ali", 120);
  CRMTab* page = page_with_windows();
  std::vector<QString> questions;
  std::vector<MessageAnswer> answers = {MessageAnswer::Yes, MessageAnswer::No, MessageAnswer::Yes,
                                        MessageAnswer::Yes};
  set_message_box_handler([&](MessageKind kind, QWidget*, const QString&, const QString& text) {
    if (kind != MessageKind::YesNo) return MessageAnswer::Ok;
    questions.push_back(text);
    const MessageAnswer a = answers.front();
    answers.erase(answers.begin());
    return a;
  });
  page->show_edit(customer_id("Ali"));
  CustomerFormCard* card = shown<CustomerFormCard>();
  ASSERT_TRUE(card);
  card->delete_button()->click();
  ASSERT_EQ(questions.size(), 2u);
  EXPECT_TRUE(questions[1].contains(format_currency(120.0)));
  EXPECT_TRUE(card->isVisible());
  EXPECT_EQ(connect_db().scalar("SELECT COUNT(*) FROM customers").toInt(), 1);
  card->delete_button()->click();
  flush_events();
  EXPECT_EQ(questions.size(), 4u);
  EXPECT_FALSE(shown<CustomerFormCard>());
  EXPECT_EQ(connect_db().scalar("SELECT COUNT(*) FROM customers").toInt(), 0);
  EXPECT_EQ(connect_db().scalar("SELECT remote_id FROM deleted_records").toString(), "Ali");
  set_message_box_handler({});  // the answers above go with this test
}

// The recalculation of Ali's debt from her records: an unpaid 300 on her sale and a payment of
// 50 against a stored 999. Its boxes are recorded with what stood on screen as each was shown.
class DebtRecalculationTest : public CustomerRecordsWidgetTest {
 protected:
  struct Box {
    MessageKind kind;
    QString title;
    QString text;
    bool account_open;  // the account window was open, not closing, under the box
    double stored_debt;
  };

  void SetUp() override {
    CustomerRecordsWidgetTest::SetUp();
    add_customer("Ali", 999);
    ali = customer_id("Ali");
    exec_sql(
        "INSERT INTO sales_transactions (customer_name, date, total_amount, paid_amount, "
        "remaining_debt) VALUES ('Ali', '2025-01-01 10:00:00', 400, 100, 300)");
    exec_sql(
        "INSERT INTO customer_payments (customer_id, amount, date) VALUES (?, 50, "
        "'2025-01-02 10:00:00')",
        {ali});
  }

  // Opens Ali's account from the list, showing her stored debt, and presses its recalculate
  // button, answering the question as told.
  void press_recalculate(std::unique_ptr<QWidget> host, bool answer_yes) {
    page = page_with_windows(std::move(host));
    ASSERT_TRUE(wait_customers_rows(1));
    ASSERT_EQ(listed_debt(), format_amount(999));
    page->show_details(ali);
    account = shown<CustomerDetailsWindow>();
    ASSERT_TRUE(account);
    set_message_box_handler([this, answer_yes](MessageKind kind, QWidget*, const QString& title,
                                               const QString& text) {
      boxes.push_back({kind, title, text, account && !account->is_closing() && account->isVisible(),
                       stored_debt()});
      if (kind == MessageKind::YesNo) return answer_yes ? MessageAnswer::Yes : MessageAnswer::No;
      return MessageAnswer::Ok;
    });
    account->recalculate_button()->click();
    flush_events();
  }

  double stored_debt() const {
    return scalar_of(QStringLiteral("SELECT debt FROM customers WHERE id=%1").arg(ali)).toDouble();
  }
  QString listed_debt() const {
    return page->customers_view()->table()->cell(QString::number(ali), QStringLiteral("debt"));
  }
  int log_rows() const { return scalar_of("SELECT COUNT(*) FROM activity_log").toInt(); }

  qint64 ali = 0;
  CRMTab* page = nullptr;
  QPointer<CustomerDetailsWindow> account;
  std::vector<Box> boxes;
};

// A cloud call that fails: the debt is already stored, so the recalculation goes on.
class FailingSyncHost : public QWidget, public DirectSyncHost {
 public:
  void trigger_direct_sync() override {
    ++calls;
    throw std::runtime_error("the service is away");
  }
  int calls = 0;
};

// Yes: the figure is written, the cloud is asked to push (its failure or absence changes
// nothing), the box gives the new debt over the account still open, and once it is dismissed the
// account closes and the list shows the new debt.
TEST_F(DebtRecalculationTest, YesWritesTheFigureThenShowsItOverTheAccountAndClosesItAfter) {
  enum class Host { counting, failing, none };
  for (const Host host : {Host::counting, Host::failing, Host::none}) {
    SCOPED_TRACE(static_cast<int>(host));
    exec_sql("UPDATE customers SET debt = 999");
    boxes.clear();
    CountingSyncHost* counting = nullptr;
    FailingSyncHost* failing = nullptr;
    std::unique_ptr<QWidget> window_host;
    if (host == Host::counting) window_host.reset(counting = new CountingSyncHost);
    if (host == Host::failing) window_host.reset(failing = new FailingSyncHost);
    press_recalculate(std::move(window_host), true);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].kind, MessageKind::YesNo);
    EXPECT_EQ(boxes[0].title, _("confirm"));
    EXPECT_EQ(boxes[0].text, _("crm_recalculate_confirm"));
    EXPECT_EQ(boxes[0].stored_debt, 999);
    EXPECT_EQ(boxes[1].kind, MessageKind::Info);
    EXPECT_EQ(boxes[1].title, _("success"));
    EXPECT_EQ(boxes[1].text, _("crm_recalculate_done", {format_currency(250)}));
    EXPECT_EQ(boxes[1].stored_debt, 250);
    EXPECT_TRUE(boxes[1].account_open) << "the account closed before its box";
    if (counting) {
      EXPECT_EQ(counting->calls, QStringList{"sync"});
    }
    if (failing) {
      EXPECT_EQ(failing->calls, 1);
    }
    EXPECT_EQ(stored_debt(), 250);
    EXPECT_FALSE(account && !account->is_closing()) << "the account stayed open";
    EXPECT_FALSE(open_dialog<CustomerDetailsWindow>(window.get()));
    EXPECT_TRUE(wait_until([&] { return listed_debt() == format_amount(250); }))
        << listed_debt().toStdString();
  }
}

// No, or a write the database refuses: nothing is stored, the cloud is not asked, the account
// stays open and the list keeps its figure; the refusal says why.
TEST_F(DebtRecalculationTest, NoOrAFailedWriteLeavesTheDebtTheAccountAndTheList) {
  struct Case {
    const char* name;
    bool answer_yes;
    bool write_fails;
  };
  for (const Case& c : {Case{"no", false, false}, Case{"write refused", true, true}}) {
    SCOPED_TRACE(c.name);
    boxes.clear();
    if (c.write_fails)
      exec_sql(
          "CREATE TRIGGER refuse_debt BEFORE UPDATE OF debt ON customers BEGIN "
          "SELECT RAISE(ABORT, 'the disk is gone'); END");
    const int logged = log_rows();
    auto* host = new CountingSyncHost;
    press_recalculate(std::unique_ptr<QWidget>(host), c.answer_yes);
    ASSERT_EQ(boxes.size(), c.write_fails ? 2u : 1u);
    EXPECT_EQ(boxes[0].kind, MessageKind::YesNo);
    if (c.write_fails) {
      EXPECT_EQ(boxes[1].kind, MessageKind::Error);
      EXPECT_EQ(boxes[1].title, _("error"));
      EXPECT_TRUE(boxes[1].text.startsWith(_("crm_recalculate_failed", {QString()})))
          << boxes[1].text.toStdString();
      EXPECT_TRUE(boxes[1].text.contains("the disk is gone")) << boxes[1].text.toStdString();
    }
    EXPECT_EQ(stored_debt(), 999);
    EXPECT_EQ(log_rows(), logged);
    EXPECT_TRUE(host->calls.isEmpty()) << host->calls.join(',').toStdString();
    ASSERT_TRUE(account);
    EXPECT_FALSE(account->is_closing());
    EXPECT_TRUE(account->isVisible());
    flush_events();
    EXPECT_EQ(listed_debt(), format_amount(999));
    account->close_modal();
    flush_events();
  }
}

}  // namespace
}  // namespace pos::test
