// The top-up on the sales page itself: its button opens the dialog, and a confirmed top-up
// sent through a modem on a pseudo-terminal lands in the cart as a line of its own.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/plugins.h"
#include "core/translator.h"
#include "sales/cart_panel.h"
#include "sales/cart_table.h"
#include "sales/sales_tab.h"
#include "support/fake_modem.h"
#include "support/open_dialogs.h"
#include "support/shown_boxes.h"
#include "support/temp_program_dir.h"
#include "support/widget_test_util.h"
#include "topup/flexy_dialog.h"
#include "ui/modal_window.h"

namespace pos::topup {
namespace {

using namespace std::chrono_literals;

// Follows one top-up from the button to the cart and the log. The phone starts with 07, so the
// djezzy template and port configured below are the ones used.
TEST(SalesPageTopup, TheButtonsTopUpBecomesACartLine) {
  test::TempProgramDir dir;
  test::ShownBoxes shown;
  test::FakeModem modem;
  // The modem replies in two steps: OK accepts the command, and the +CUSD line that follows
  // carries the operator's answer.
  modem.answer_prefix("AT+CUSD=1,", {{"\r\nOK\r\n"}, {"\r\n+CUSD: 0,\"Recharge OK\",15\r\n"}});
  set_setting("flexy_ussd_template_djezzy", "*770*{phone}*{amount}*00000#");
  set_setting("flexy_com_port_djezzy", modem.port());
  // The plugin is switched on before the sales tab is built, so that the tab has its top-up button
  // when the search below runs.
  set_plugin_local_state("flexy", true);

  QWidget window;
  window.resize(1366, 768);
  auto* layout = new QVBoxLayout(&window);
  auto* pages = new QStackedWidget(&window);
  layout->addWidget(pages);
  UserData user;
  user.id = 2;
  user.full_name = "Amina";
  auto* tab = new sales::SalesTab(
      pages, [] {}, user);
  pages->addWidget(tab);
  window.show();
  test::flush_events();

  QPushButton* button = nullptr;
  // The button is looked up by its translated caption, so the test holds in whichever language is
  // active.
  for (QPushButton* b : tab->findChildren<QPushButton*>())
    if (b->text() == _("flexy_sales_button")) button = b;
  ASSERT_NE(button, nullptr);
  button->click();
  test::flush_events();
  auto* dialog = tab->findChild<FlexyDialog*>();
  ASSERT_NE(dialog, nullptr);
  dialog->phone_entry()->setText("0771234567");
  dialog->amount_entry()->setText("200");
  dialog->send_button()->click();
  // The exchange with the modem ends some time after the click, so the test waits for the cart
  // line before it looks at what was sent.
  ASSERT_TRUE(test::wait_until([&] { return !tab->cart_panel()->cart().lines().isEmpty(); }));
  EXPECT_EQ(modem.lines().last(), "AT+CUSD=1,\"*770*0771234567*200*00000#\",15");
  const auto line = tab->cart_panel()->cart().lines().first();
  EXPECT_EQ(line.line_name(), _("flexy_cart_item_prefix") + " 0771234567");
  EXPECT_EQ(line.quantity, 1);
  EXPECT_EQ(line.unit_price, 200);
  EXPECT_TRUE(line.barcode.startsWith("FLEXY-0771234567-"));
  // The modem received the full code, but the log holds the masked one: 770 becomes xxx and 00000
  // becomes xxxxx.
  EXPECT_EQ(connect_db().scalar("SELECT ussd_code FROM flexy_transactions").toString(),
            "*xxx*0771234567*200*xxxxx#");
}

}  // namespace
}  // namespace pos::topup
