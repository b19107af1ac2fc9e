// The add and edit cards refuse a built-in customer's name in the interface language of the
// moment, stay open with what was typed, and write nothing; a customer an older version let take
// one is marked in the list until her card renames her. The cash customer's own card shows her
// name in the interface language and saves her other fields under the name she is stored by.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "core/customer_names.h"
#include "core/db.h"
#include "core/translator.h"
#include "crm_widget_fixture.h"
#include "customers/crm_table.h"
#include "customers/customer_form_card.h"
#include "customers/customers_view.h"
#include "customers/sales_log_view.h"
#include "support/reserved_lookalikes.h"

namespace pos::test {
namespace {

using ReservedNamesWidgetTest = CrmWidgetTest;

TEST_F(ReservedNamesWidgetTest, TheFormsSayWhyInTheInterfaceLanguage) {
  const struct {
    const char* lang;
    const char* name;  // as a cashier of that language might type it
    const char* says;  // a part of the warning
  } cases[] = {
      {"ar", "عميل نقدي", "مدمج في البرنامج"},
      {"en", "Cash Customer", "built into the program"},
      {"fr", "Client Espèces", "intégré au programme"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lang);
    set_language(c.lang);
    messages.clear();
    add_customer("Karim", 0);
    CRMTab* page = page_with_windows();
    page->add_customer_window();
    CustomerFormCard* add = shown<CustomerFormCard>();
    ASSERT_TRUE(add);
    add->entry("name")->setText(QString::fromUtf8(c.name));
    add->save_button()->click();
    EXPECT_TRUE(add->isVisible());
    EXPECT_EQ(add->entry("name")->text(), QString::fromUtf8(c.name));
    add->close_modal();

    const qint64 karim =
        connect_db().scalar("SELECT id FROM customers WHERE name = 'Karim'").toLongLong();
    page->show_edit(karim);
    CustomerFormCard* edit = shown<CustomerFormCard>();
    ASSERT_TRUE(edit && edit->is_edit());
    edit->entry("name")->setText(QString::fromUtf8(c.name));
    edit->save_button()->click();
    EXPECT_TRUE(edit->isVisible());
    edit->close_modal();

    ASSERT_EQ(messages.size(), 2u);
    for (const ShownMessage& m : messages) {
      EXPECT_EQ(m.kind, MessageKind::Warning);
      EXPECT_EQ(m.text, _("crm_reserved_customer_name"));
      EXPECT_TRUE(m.text.contains(QString::fromUtf8(c.says))) << m.text.toStdString();
    }
    EXPECT_EQ(connect_db().scalar("SELECT group_concat(name) FROM customers").toString(), "Karim");
    auto conn = connect_db();
    conn.execute("DELETE FROM customers");
    conn.commit();
  }
}

// Typed into the add card and into Karim's edit card, a name a screen draws as a built-in
// customer's in another Unicode form is refused like the name itself; a name of its own is saved.
TEST_F(ReservedNamesWidgetTest, TheFormsRefuseANameInAnotherUnicodeForm) {
  set_language("fr");
  add_customer("Karim", 0);
  CRMTab* page = page_with_windows();
  const qint64 karim =
      connect_db().scalar("SELECT id FROM customers WHERE name = 'Karim'").toLongLong();
  // A saved card closes and is deleted with the next events; only a refused one is left open.
  const auto typed = [&](CustomerFormCard* opened, const QString& name) {
    QPointer<CustomerFormCard> card = opened;
    card->entry("name")->setText(name);
    card->save_button()->click();
    flush_events();
    const bool refused = card && card->isVisible();
    if (refused) card->close_modal();
    flush_events();
    return refused;
  };
  for (const char* raw : kReservedLookalikes) {
    const QString name = QString::fromUtf8(raw);
    SCOPED_TRACE(raw);
    messages.clear();
    page->add_customer_window();
    CustomerFormCard* add = shown<CustomerFormCard>();
    ASSERT_TRUE(add);
    EXPECT_TRUE(typed(add, name));
    page->show_edit(karim);
    CustomerFormCard* edit = shown<CustomerFormCard>();
    ASSERT_TRUE(edit && edit->is_edit());
    EXPECT_TRUE(typed(edit, name));
    ASSERT_EQ(messages.size(), 2u);
    for (const ShownMessage& m : messages) EXPECT_EQ(m.text, _("crm_reserved_customer_name"));
    EXPECT_EQ(connect_db().scalar("SELECT group_concat(name) FROM customers").toString(), "Karim");
  }
  for (const char* raw : kNamesOfTheirOwn) {
    SCOPED_TRACE(raw);
    page->add_customer_window();
    CustomerFormCard* add = shown<CustomerFormCard>();
    ASSERT_TRUE(add);
    EXPECT_FALSE(typed(add, QString::fromUtf8(raw)));
    EXPECT_EQ(connect_db()
                  .scalar("SELECT COUNT(*) FROM customers WHERE name = ?", {QString::fromUtf8(raw)})
                  .toInt(),
              1);
  }
}

// A customer an older version let take such a name shows it marked in the list, and her edit card
// renames her away from it.
TEST_F(ReservedNamesWidgetTest, TheListMarksACustomerToRenameAndHerCardRenamesHer) {
  set_language("en");
  add_customer("Cash Customer", 0);
  add_customer("Karim", 0);
  CRMTab* page = page_with_windows();
  ASSERT_TRUE(wait_customers_rows(2));
  const auto names = [page] {
    QStringList out;
    CrmTable* table = page->customers_view()->table();
    for (const QString& row : table->get_children()) out << table->cell(row, "name");
    return out;
  };
  EXPECT_EQ(names(), (QStringList{_("crm_customer_to_rename", {"Cash Customer"}), "Karim"}));

  const qint64 her =
      connect_db().scalar("SELECT id FROM customers WHERE name = 'Cash Customer'").toLongLong();
  page->show_edit(her);
  CustomerFormCard* edit = shown<CustomerFormCard>();
  ASSERT_TRUE(edit && edit->is_edit());
  edit->entry("name")->setText("Samira");
  edit->save_button()->click();
  flush_events();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages.front().kind, MessageKind::Info);
  ASSERT_TRUE(wait_customers_rows(2));
  EXPECT_TRUE(wait_until(
      [&] {
        return names() == QStringList{"Samira", "Karim"};
      },
      5000))
      << qPrintable(names().join('|'));
}

// Her sales and the walk-in customer's read "Cash Customer" alike in the English sales log; hers
// is marked to be renamed there as in the list, in each language.
TEST_F(ReservedNamesWidgetTest, TheSalesLogMarksACustomerToRename) {
  add_customer("Cash Customer", 0);
  add_sale("Cash Customer", "2024-05-01 10:00:00", 360);
  add_sale(QString::fromUtf8(kCashCustomer), "2024-05-01 11:00:00", 250);
  for (const char* lang : {"en", "fr", "ar"}) {
    SCOPED_TRACE(lang);
    set_language(lang);
    CRMTab* page = make_page();
    page->show_sales_log_view();
    ASSERT_TRUE(wait_sales_rows(2));
    CrmTable* table = page->sales_log_view()->table();
    QStringList names;
    for (const QString& row : table->get_children()) names << table->cell(row, "customer");
    names.sort();
    QStringList expected{_("crm_customer_to_rename", {"Cash Customer"}), _("cash_customer")};
    expected.sort();
    EXPECT_EQ(names, expected) << qPrintable(names.join('|'));
  }
}

TEST_F(ReservedNamesWidgetTest, TheCashCustomersCardShowsHerNameInTheInterfaceLanguage) {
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
