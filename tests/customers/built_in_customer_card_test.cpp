// The edit card of the cash customer shows her name in the interface language, as the other
// screens do, and saves her other fields under the name she is stored by.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "core/customer_names.h"
#include "core/db.h"
#include "core/translator.h"
#include "crm_widget_fixture.h"
#include "customers/customer_form_card.h"

namespace pos::test {
namespace {

using BuiltInCustomerCardTest = CrmWidgetTest;

TEST_F(BuiltInCustomerCardTest, ShowsTheNameInTheInterfaceLanguageAndSavesUnderTheStoredOne) {
  const struct {
    const char* lang;
    const char* shown;
  } cases[] = {
      {"en", "Cash Customer"},
      {"fr", "Client Espèces"},
      {"ar", "العميل النقدي"},
  };
  const QString stored = QString::fromUtf8(kCashCustomer);
  add_customer(stored, 0);
  const qint64 id =
      connect_db().scalar("SELECT id FROM customers WHERE name = ?", {stored}).toLongLong();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lang);
    set_language(c.lang);
    messages.clear();
    CRMTab* page = page_with_windows();
    page->show_edit(id);
    CustomerFormCard* card = shown<CustomerFormCard>();
    ASSERT_TRUE(card && card->is_edit());
    EXPECT_EQ(card->entry("name")->text(), QString::fromUtf8(c.shown));
    EXPECT_TRUE(card->entry("name")->isReadOnly());
    const QString phone = QStringLiteral("0661-") + c.lang;
    card->entry("phone")->setText(phone);
    card->save_button()->click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, MessageKind::Info) << messages[0].text.toStdString();
    const auto row = connect_db().fetch_one("SELECT name, phone FROM customers WHERE id = ?", {id});
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text(0), stored);
    EXPECT_EQ(row->text(1), phone);
  }
}

}  // namespace
}  // namespace pos::test
