// The sales page's top-up windows with an engine that answers in the modem's place: what is
// checked before anything is sent, the code, the log row and the cart line; the menu session's
// states, its closing on every way out and the results that come too late; the screen fit.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <memory>

#include "core/db.h"
#include "core/translator.h"
#include "fake_engine.h"
#include "support/language_guard.h"
#include "support/layout_audit.h"
#include "support/open_dialogs.h"
#include "support/shown_boxes.h"
#include "support/shown_texts.h"
#include "support/temp_program_dir.h"
#include "support/widget_test_util.h"
#include "topup/flexy_dialog.h"
#include "topup/flexy_offers_window.h"
#include "ui/modal_window.h"

namespace pos::topup {
namespace {

using pos::test::flush_events;
using pos::test::wait_until;

struct Line {
  QString name;
  double qty;
  double price;
  QString barcode;
};

// Each test gets its own program folder, a fake engine and a visible window whose page is the
// parent given to the dialogs. The host's callbacks write to lines, which plays the cart. Members
// are destroyed in reverse order, so window and the widgets under it go before the engine they
// were given.
class TopupWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only one operator gets a template and a port, so a number of another one fails at the
    // template check. No baud rate is set, which is why the sends show 9600.
    set_setting("flexy_ussd_template_mobilis", "*610*{phone}*{amount}*1234#");
    set_setting("flexy_com_port_mobilis", "/dev/ttyUSB0");
    window.resize(1366, 768);
    auto* layout = new QVBoxLayout(&window);
    page = new QWidget(&window);
    layout->addWidget(page);
    window.show();
    flush_events();
  }
  TopupHost host() {
    TopupHost h;
    h.employee_name = "Amina";
    h.engine = &engine;
    h.add_line = [this](const QString& n, double q, double p, const QString& b) {
      lines.push_back({n, q, p, b});
    };
    h.cart_has = [this](const QString& b) {
      for (const Line& l : lines)
        if (l.barcode == b) return true;
      return false;
    };
    return h;
  }
  FlexyDialog* open(const QString& phone, const QString& amount) {
    FlexyDialog* d = FlexyDialog::open_flexy_dialog(page, host());
    d->phone_entry()->setText(phone);
    d->amount_entry()->setText(amount);
    flush_events();
    return d;
  }
  static int count(const QString& sql) { return connect_db().scalar(sql).toInt(); }
  ModalWindow* newest() { return test::open_dialog<ModalWindow>(&window); }

  test::TempProgramDir dir;
  test::ShownBoxes shown;
  FakeEngine engine;
  QWidget window;
  QWidget* page = nullptr;
  std::vector<Line> lines;
};

// The first row breaks two checks and the phone message wins, which fixes the phone check before
// the amount check. Rows two to four have a good phone and a bad amount, "100,5" with its comma
// included. The next three numbers have too few digits, a star inside and one digit too many. The
// last number does name an operator and stops only because the fixture set no template for it.
TEST_F(TopupWindows, NothingIsSentUntilEachCheckPassesInOrder) {
  struct Case {
    QString phone;
    QString amount;
    const char* key;
  } cases[] = {
      {"  ", "abc", "flexy_enter_phone"},
      {"0661234567", "abc", "flexy_enter_valid_amount"},
      {"0661234567", "0", "flexy_enter_valid_amount"},
      {"0661234567", "100,5", "flexy_enter_valid_amount"},
      {"12345", "100", "flexy_operator_not_detected"},
      {"0661234*67", "100", "flexy_operator_not_detected"},
      {"06612345678", "100", "flexy_operator_not_detected"},
      {"0551234567", "100", "flexy_no_template_configured"},
  };
  for (const Case& c : cases) {
    shown.boxes.clear();
    FlexyDialog* d = open(c.phone, c.amount);
    d->send_button()->click();
    ASSERT_EQ(shown.boxes.size(), 1u) << c.key;
    EXPECT_EQ(shown.boxes[0].text, _(c.key)) << c.key;
    EXPECT_FALSE(d->sending());
    d->window()->close_modal();
    flush_events();
  }
  EXPECT_TRUE(engine.sent_codes().isEmpty());
  EXPECT_EQ(count("SELECT COUNT(*) FROM flexy_transactions"), 0);
}

TEST_F(TopupWindows, AConfirmedTopUpIsLoggedMaskedAndBecomesOneCartLine) {
  // Both fields are normalised: +213 becomes the leading 0 and the spaces go, giving 0661234567,
  // and the Arabic-Indic digits read as 100. The template then turns into
  // *610*0661234567*100*1234#.
  FlexyDialog* d = open(QString::fromUtf8("+213 661 23 45 67"), QString::fromUtf8("١٠٠"));
  d->send_button()->click();
  ASSERT_TRUE(wait_until([&] { return !lines.empty(); }));
  EXPECT_EQ(engine.sent_codes(), QStringList{"/dev/ttyUSB0|9600|*610*0661234567*100*1234#"});
  const auto row = connect_db().fetch_one(
      "SELECT phone_number, amount, ussd_code, response_text, status, employee_name "
      "FROM flexy_transactions");
  ASSERT_TRUE(row);
  EXPECT_EQ(row->text(0), "0661234567");
  // The logged code keeps the phone and the amount readable but hides the template's own digits,
  // 610 as xxx and 1234 as xxxx.
  EXPECT_EQ(row->text(2), "*xxx*0661234567*100*xxxx#");
  EXPECT_EQ(row->text(3), "Merci");
  EXPECT_EQ(row->text(4), "success");
  EXPECT_EQ(row->text(5), "Amina");
  // One YesNo box carries both the operator's answer and the question; a yes leads to the cart
  // line.
  ASSERT_EQ(shown.boxes.size(), 1u);
  EXPECT_EQ(shown.boxes[0].kind, MessageKind::YesNo);
  EXPECT_TRUE(shown.boxes[0].text.contains("Merci"));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].name, _("flexy_cart_item_prefix") + " 0661234567");
  EXPECT_EQ(lines[0].qty, 1);
  EXPECT_EQ(lines[0].price, 100);
  EXPECT_TRUE(QRegularExpression("^FLEXY-0661234567-\\d{14}$").match(lines[0].barcode).hasMatch())
      << lines[0].barcode.toStdString();
  flush_events();
  EXPECT_EQ(newest(), nullptr);

  // The same number again gets a line of its own, within the same second too.
  FlexyDialog* again = open("0661234567", "100");
  again->send_button()->click();
  ASSERT_TRUE(wait_until([&] { return lines.size() == 2; }));
  EXPECT_NE(lines[1].barcode, lines[0].barcode);
}

// The third value of a result marks a send that leaves no log row, the last one a send whose
// outcome stays unknown. With rows of 1, 1 and 0 the failed count must run 1, 2, 2, since the
// cases share one database.
TEST_F(TopupWindows, FailuresKeepTheDialogAndSayWhatMayHaveHappened) {
  struct Case {
    SendResult result;
    int rows;
    bool warns_unknown;
  } cases[] = {
      {{false, "no reply", false, true}, 1, true},
      {{false, "mute", false, false}, 1, false},
      {{false, "busy", true, false}, 0, false},
  };
  int rows = 0;
  for (const Case& c : cases) {
    engine.result = c.result;
    shown.boxes.clear();
    FlexyDialog* d = open("0661234567", "50");
    d->send_button()->click();
    // No events have run since the click, so the result cannot have reached the dialog yet, and
    // the sending state can be checked without holding the gate.
    EXPECT_FALSE(d->send_button()->isEnabled());
    EXPECT_EQ(d->status_text(), _("flexy_sending_status"));
    ASSERT_TRUE(wait_until([&] { return !shown.boxes.empty(); }));
    rows += c.rows;
    EXPECT_EQ(count("SELECT COUNT(*) FROM flexy_transactions WHERE status='failed'"), rows);
    EXPECT_TRUE(shown.boxes[0].text.startsWith(_("flexy_send_failed", {c.result.message})));
    EXPECT_EQ(shown.boxes[0].text.contains(_("flexy_outcome_unknown")), c.warns_unknown);
    EXPECT_TRUE(d->send_button()->isEnabled());
    EXPECT_TRUE(d->status_text().isEmpty());
    d->window()->close_modal();
    flush_events();
  }
  EXPECT_TRUE(lines.empty());
}

// The engine's failure is told in the interface language; its log row keeps the Arabic message.
TEST_F(TopupWindows, AnEngineFailureIsToldInTheInterfaceLanguageAndLoggedAsItCame) {
  const test::LanguageGuard english("en");
  // message and text travel side by side: the log row takes the stored message, the box the
  // translation chosen by text. With request_written false there is no unknown-outcome warning, so
  // the box can be compared whole.
  engine.result.success = false;
  engine.result.message = stored_engine_text(EngineText::NoAnswer);
  engine.result.text = EngineText::NoAnswer;
  engine.result.request_written = false;
  FlexyDialog* d = open("0661234567", "50");
  d->send_button()->click();
  ASSERT_TRUE(wait_until([&] { return !shown.boxes.empty(); }));
  EXPECT_EQ(shown.boxes[0].text,
            "Send failed: The modem does not answer - check that it is plugged in and that the "
            "right port is chosen");
  EXPECT_EQ(connect_db().scalar("SELECT response_text FROM flexy_transactions").toString(),
            ussd_text::kNoAnswer);
  d->window()->close_modal();
  flush_events();
}

TEST_F(TopupWindows, ASendOutlivesItsClosedDialog) {
  shown.answer_yes = false;
  // The gate is closed before the click, so the send is still unanswered when the window closes.
  engine.gate.hold();
  FlexyDialog* d = open("0661234567", "100");
  // QPointer turns null once the dialog is deleted, which the last check uses; d itself must not
  // be used after the close.
  QPointer<FlexyDialog> guard(d);
  d->send_button()->click();
  d->window()->close_modal();
  flush_events();
  engine.gate.release();
  // The result still brings up its box with the dialog closed, and the top-up is logged as a
  // success even though the box is answered No.
  ASSERT_TRUE(wait_until([&] { return !shown.boxes.empty(); }));
  EXPECT_EQ(count("SELECT COUNT(*) FROM flexy_transactions WHERE status='success'"), 1);
  EXPECT_TRUE(lines.empty());  // answered No
  EXPECT_TRUE(wait_until([&] { return guard.isNull(); }));
}

TEST_F(TopupWindows, ASendOutlivesThePageThatStartedIt) {
  // Logout and a language switch take the sales page away with its dialog: the operator's answer
  // is still logged, and nothing is offered to a page that is gone.
  engine.gate.hold();
  FlexyDialog* d = open("0661234567", "100");
  QPointer<FlexyDialog> guard(d);
  d->send_button()->click();
  // Deleting the page destroys the dialog at once, without an event loop round, so guard is
  // already null on the next check.
  delete page;
  page = nullptr;
  EXPECT_TRUE(guard.isNull());
  engine.gate.release();
  ASSERT_TRUE(wait_until([&] {
    return count("SELECT COUNT(*) FROM flexy_transactions WHERE status='success'") == 1;
  }));
  EXPECT_EQ(connect_db().scalar("SELECT response_text FROM flexy_transactions").toString(),
            "Merci");
  // Gives a late box or cart line the chance to show up before both are checked to be absent.
  flush_events();
  EXPECT_TRUE(shown.boxes.empty());
  EXPECT_TRUE(lines.empty());
}

TEST_F(TopupWindows, TheOffersButtonFollowsTheNumber) {
  FlexyDialog* d = open("", "");
  EXPECT_FALSE(d->offers_button()->isEnabled());
  // No template is set for this operator: the button needs a recognised number, not a configured
  // top-up.
  d->phone_entry()->setText("0771234567");
  EXPECT_TRUE(d->offers_button()->isEnabled());
  EXPECT_TRUE(d->offers_button()->text().endsWith(" - Djezzy"));
  d->phone_entry()->setText("077");
  EXPECT_FALSE(d->offers_button()->isEnabled());
  EXPECT_FALSE(d->offers_button()->text().contains("Djezzy"));
}

// "Offers & Packages" reads as written, before and after the number names its operator.
TEST_F(TopupWindows, TheOffersButtonShowsItsTextAsWritten) {
  for (const char* lang : test::kAuditLanguages) {
    test::LanguageGuard language(lang);
    FlexyDialog* d = open("", "");
    for (const QString& phone : {QString(), QStringLiteral("0771234567")}) {
      d->phone_entry()->setText(phone);
      QPushButton* offers = d->offers_button();
      // Qt reads a single & in a button text as the mark of a shortcut letter and leaves it out of
      // the accessible name, so this name is what a user reads. The empty mnemonic checked below
      // shows that no & acts as such a mark.
      const QString shown = QAccessible::queryAccessibleInterface(offers)->text(QAccessible::Name);
      EXPECT_TRUE(shown.contains(_("flexy_offers_btn"))) << lang << " " << shown.toStdString();
      EXPECT_TRUE(QKeySequence::mnemonic(offers->text()).isEmpty()) << lang;
    }
    d->window()->close_modal();
    flush_events();
  }
}

// Reaches the menu window through the top-up dialog and its offers button, with the number in its
// +213 form. That dialog stays open underneath, so the loops below close it too before the next
// round.
class OffersWindow : public TopupWindows {
 protected:
  FlexyOffersWindow* open_menu(const QString& amount = "100") {
    dialog = open("+213661234567", amount);
    dialog->offers_button()->click();
    flush_events();
    auto* w = test::open_dialog<ModalWindow>(&window);
    return w ? w->findChild<FlexyOffersWindow*>() : nullptr;
  }
  // Looks up engine.session on each call, so a test that puts in a new session, before
  // open_menu(), scripts and reads that one from then on.
  FakeSession& session() { return *engine.session; }
  FlexyDialog* dialog = nullptr;
};

TEST_F(OffersWindow, WalksTheMenuAndAddsTheBoughtOffer) {
  // Scripts one answer for each of the three texts sent: the start code, the choice and the typed
  // code. The third value tells whether the menu waits for a reply; false in the last step ends
  // the session.
  session().steps = {{true, "1- Internet\n2- Appels\n3- SMS", true},
                     {true, "Entrez le code", true},
                     {true, "Offre activee", false}};
  FlexyOffersWindow* w = open_menu();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->window()->lbl_title()->text(), _("flexy_offers_btn") + " - Mobilis");
  ASSERT_TRUE(wait_until([&] { return w->option_buttons().size() == 3; }));
  EXPECT_EQ(w->status_text(), _("flexy_session_choose"));
  EXPECT_FALSE(w->add_invoice_button()->isEnabled());
  // Held only now, after the first menu has arrived, so that the busy state lasts until release().
  session().gate.hold();
  w->option_buttons()[1]->click();
  EXPECT_TRUE(w->busy());
  EXPECT_EQ(w->status_text(), _("flexy_sending_status"));
  for (QPushButton* b : w->option_buttons()) EXPECT_FALSE(b->isEnabled());
  w->submit("3");  // refused while a step runs
  session().gate.release();
  // The second answer has no numbered line, so the option buttons go and the free reply field is
  // used next.
  ASSERT_TRUE(wait_until([&] { return w->option_buttons().isEmpty() && !w->busy(); }));
  EXPECT_EQ(w->reply_text(), "Entrez le code");
  // A typed code of the shop's stays out of the log.
  w->reply_entry()->setText("  4321 ");
  w->send_reply_button()->click();
  ASSERT_TRUE(wait_until([&] { return w->ended(); }));
  EXPECT_EQ(session().sent_texts(), (QStringList{"*600#", "2", "4321"}));
  EXPECT_EQ(w->path(), (QStringList{"*600#", "2", "4321"}));
  EXPECT_EQ(w->status_text(), _("flexy_session_ended"));
  EXPECT_TRUE(w->add_invoice_button()->isEnabled());
  EXPECT_FALSE(w->send_reply_button()->isEnabled());

  w->add_invoice_button()->click();
  flush_events();
  const auto row = connect_db().fetch_one(
      "SELECT phone_number, amount, ussd_code, response_text, status FROM flexy_transactions");
  ASSERT_TRUE(row);
  EXPECT_EQ(row->text(0), "0661234567");
  EXPECT_EQ(row->real(1), 100);
  // The choice from the menu stays readable, while the typed 4321 becomes xxxx.
  EXPECT_EQ(row->text(2), "*600# > 2 > xxxx");
  EXPECT_EQ(row->text(3), "Offre activee");
  EXPECT_EQ(row->text(4), "success");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].name, _("flexy_cart_item_prefix") + " 0661234567");
  EXPECT_EQ(newest(), nullptr);  // both windows closed
  EXPECT_TRUE(wait_until([&] { return session().close_count() >= 1; }));
}

TEST_F(OffersWindow, TheCustomersNumberIsLoggedAsItIs) {
  session().steps = {{true, "Numero du beneficiaire ?", true}, {true, "OK", false}};
  FlexyOffersWindow* w = open_menu();
  ASSERT_TRUE(wait_until([&] { return !w->busy(); }));
  EXPECT_TRUE(w->option_buttons().isEmpty());
  w->insert_phone_button()->click();
  EXPECT_EQ(w->reply_entry()->text(), "0661234567");
  w->send_reply_button()->click();
  ASSERT_TRUE(wait_until([&] { return w->ended(); }));
  w->add_to_invoice();
  // A reply equal to the customer's number is exempt from the masking that turned 4321 into xxxx.
  EXPECT_EQ(connect_db().scalar("SELECT ussd_code FROM flexy_transactions").toString(),
            "*600# > 0661234567");
}

TEST_F(OffersWindow, EveryWayOfClosingClosesTheSession) {
  enum class How { finish, close_button, escape };
  for (How how : {How::finish, How::close_button, How::escape}) {
    // A fresh session per round starts close_count() at zero and refills the steps the last round
    // used up.
    engine.session = std::make_shared<FakeSession>();
    session().steps = {{true, "1- A", true}};
    FlexyOffersWindow* w = open_menu();
    ASSERT_TRUE(wait_until([&] { return !w->busy(); }));
    switch (how) {
      case How::finish:
        w->finish();
        break;
      case How::close_button:
        w->window()->btn_close()->click();
        break;
      case How::escape:
        w->window()->close_modal();
        break;
    }
    flush_events();
    EXPECT_TRUE(wait_until([&] { return session().close_count() >= 1; }));
    dialog->window()->close_modal();
    flush_events();
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM flexy_transactions"), 0);
  EXPECT_TRUE(lines.empty());
}

TEST_F(OffersWindow, ResultsAfterTheWindowClosedAreDropped) {
  session().steps = {{true, "1- A", true}};
  // Held before the window opens, so the start code waits in the gate and the window closes with
  // no answer received.
  session().gate.hold();
  FlexyOffersWindow* w = open_menu();
  // A recorded session means that the start has got as far as new_session(); closing earlier could
  // miss the case under test.
  ASSERT_TRUE(wait_until([&] { return engine.sessions.size() == 1; }));
  w->finish();
  flush_events();
  session().gate.release();
  // The start worker closes the session it opened for a window that is gone.
  EXPECT_TRUE(wait_until([&] { return session().close_count() >= 1; }));
  flush_events();
  EXPECT_TRUE(shown.boxes.empty());
}

// The two cases fail at different points: open() itself is refused, or open() works and the start
// code gets a failed step. Both must end the session and leave nothing to send or add.
TEST_F(OffersWindow, FailuresEndTheSessionWithNothingToAdd) {
  struct Case {
    StepResult open;
    std::deque<StepResult> steps;
  } cases[] = {
      {{false, "modem silent", false}, {}},
      {{true, "", false}, {{false, "refused", false}}},
  };
  for (const Case& c : cases) {
    engine.session = std::make_shared<FakeSession>();
    session().open_result = c.open;
    session().steps = c.steps;
    shown.boxes.clear();
    FlexyOffersWindow* w = open_menu();
    ASSERT_TRUE(wait_until([&] { return !shown.boxes.empty(); }));
    EXPECT_TRUE(w->ended());
    EXPECT_FALSE(w->add_invoice_button()->isEnabled());
    EXPECT_FALSE(w->send_reply_button()->isEnabled());
    // Compares only the first ten characters, the fixed start of the message, because the
    // failure's own text follows it.
    EXPECT_EQ(shown.boxes[0].text.left(10), _("flexy_send_failed", {QString()}).left(10));
    w->finish();
    dialog->window()->close_modal();
    flush_events();
  }
}

TEST_F(OffersWindow, TheEnginesTextsAreShownInTheInterfaceLanguageAndLoggedAsTheyCame) {
  const test::LanguageGuard english("en");
  // The fourth value names the engine text to translate, while the second is the stored message
  // that goes into the log. An operator's answer such as "1- A" is given no fourth value.
  session().steps = {{true, "1- A", true},
                     {true, stored_engine_text(EngineText::Ended), false, EngineText::Ended}};
  FlexyOffersWindow* w = open_menu();
  ASSERT_TRUE(wait_until([&] { return w->option_buttons().size() == 1; }));
  w->option_buttons()[0]->click();
  ASSERT_TRUE(wait_until([&] { return w->ended(); }));
  EXPECT_EQ(w->reply_text(), "The session is over");
  EXPECT_TRUE(test::arabic_texts(w->window()).isEmpty())
      << test::arabic_texts(w->window()).join(" | ").toStdString();
  w->add_invoice_button()->click();
  flush_events();
  EXPECT_EQ(connect_db().scalar("SELECT response_text FROM flexy_transactions").toString(),
            ussd_text::kEnded);

  engine.session = std::make_shared<FakeSession>();
  session().open_result = {false, stored_engine_text(EngineText::Busy), false, EngineText::Busy};
  shown.boxes.clear();
  open_menu();
  ASSERT_TRUE(wait_until([&] { return !shown.boxes.empty(); }));
  EXPECT_EQ(shown.boxes[0].text,
            "Send failed: The modem is busy with another operation - try again once it is done");
}

// A bad amount does not keep the menu from opening, so each value gets as far as an ended session.
// Adding is then refused with one box, and the window stays until finish().
TEST_F(OffersWindow, ABadAmountIsRefusedWhenAdding) {
  for (const char* amount : {"0", "-3", "", "abc"}) {
    engine.session = std::make_shared<FakeSession>();
    session().steps = {{true, "Fin", false}};
    shown.boxes.clear();
    FlexyOffersWindow* w = open_menu(amount);
    ASSERT_TRUE(wait_until([&] { return w->ended(); }));
    w->add_invoice_button()->click();
    ASSERT_EQ(shown.boxes.size(), 1u) << amount;
    EXPECT_EQ(shown.boxes[0].text, _("flexy_enter_valid_amount"));
    EXPECT_NE(w->window(), nullptr);
    w->finish();
    dialog->window()->close_modal();
    flush_events();
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM flexy_transactions"), 0);
  EXPECT_TRUE(lines.empty());
}

TEST_F(OffersWindow, BothWindowsFitTillScreens) {
  for (const char* lang : test::kAuditLanguages) {
    test::LanguageGuard guard(lang);
    for (const QSize& size : test::kAuditSizes) {
      ASSERT_TRUE(test::show_on_screen(&window, size));
      engine.session = std::make_shared<FakeSession>();
      // A large top-up and the operator's menu as it reads: long offers with their prices.
      session().steps = {{true,
                          "1- Forfait Internet 4G 100 Go valable 30 jours a 2000 DA\n2- Appels "
                          "illimites vers tous les reseaux nationaux 1500 DA\n3- SMS",
                          true}};
      FlexyDialog* d = open("0771234567", "12500");
      test::expect_layout_clean(&window, std::string("top-up ") + lang);
      d->offers_button()->click();
      flush_events();
      auto* w = test::open_dialog<ModalWindow>(&window)->findChild<FlexyOffersWindow*>();
      ASSERT_TRUE(wait_until([&] { return w->option_buttons().size() == 3; }));
      // The buttons can exist before their layout has come to rest, so the audit waits for it to
      // settle.
      EXPECT_TRUE(test::wait_layout_settled(&window));
      test::expect_layout_clean(&window, std::string("menu ") + lang);
      w->finish();
      d->window()->close_modal();
      flush_events();
    }
  }
}

}  // namespace
}  // namespace pos::topup
