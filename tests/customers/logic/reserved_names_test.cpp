// The add and edit forms give no customer the name of a built-in or walk-in one, stored or as
// any interface language shows it, whatever the language the form is used in; a refusal writes
// nothing.
#include <gtest/gtest.h>

#include "core/customer_names.h"
#include "customers/logic/customer_records.h"
#include "customers/logic/customers_fixture.h"
#include "support/reserved_lookalikes.h"

namespace pos::test {
namespace {

using customers::CustomerForm;
using customers::CustomerRefusal;

CustomerForm named(const QString& name) {
  CustomerForm f;
  f.name = name;
  return f;
}

class ReservedNamesTest : public CustomersTest {
 protected:
  int count(const QString& sql) { return conn().scalar(sql).toInt(); }
};

// Stored names, then the names shown for them in Arabic, English and French, as typed.
const char* const kReserved[] = {
    "العميل النقدي",
    "دورفان (المتجر الالكتروني)",
    "نقدي عميل",
    "عميل نقدي",
    "Cash Customer",
    "Dorvane (Online Store)",
    "Client Espèces",
    "Dorvane (Boutique en ligne)",
    "  cash   CUSTOMER ",
    "CLIENT ESPÈCES",
    "\u200FCash\u00A0Customer\u2069",
    "عميل\u200C نقدي",
    // Lookalikes: a mark in place of a space, tatweel, spaces of other kinds, marks inside a
    // word (a soft hyphen, a joiner, a tag character).
    "عميل\u200Fنقدي",
    "عميـل نقدي",
    "العميـل النقدي",
    "العميل\u0640 النقدي",
    "نقدي\u2066\u2069عميل",
    "دورفان\u2005(المتجر\u200Bالالكتروني)",
    "Cash\u200BCustomer",
    "Cash\u2003\u2003Customer\t",
    "C\u00ADash\u2060 Customer",
    "\U000E0041Cash Customer",
    "Client\u200EEspèces",
    "CLIENT\u3000\u200FESPÈCES",
    "Dorvane (Boutique\u202Fen ligne)",
};

const char* const kInterfaceLanguages[] = {"ar", "en", "fr"};

// Every name above, then those written in another Unicode form.
QStringList reserved_names() {
  QStringList out;
  for (const char* name : kReserved) out << QString::fromUtf8(name);
  for (const char* name : kReservedLookalikes) out << QString::fromUtf8(name);
  return out;
}

TEST_F(ReservedNamesTest, NoCustomerIsAddedUnderAReservedName) {
  for (const char* lang : kInterfaceLanguages) {
    set_language(lang);
    for (const QString& name : reserved_names()) {
      SCOPED_TRACE(std::string(lang) + " " + name.toStdString());
      const auto out = customers::add_customer(conn(), named(name), "Ali");
      EXPECT_EQ(out.refusal, CustomerRefusal::ReservedName);
    }
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM customers"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM activity_log"), 0);
  // Names that only hold such words are names like any other.
  QStringList own = {"Cash Customer 2", "نقدي", "Karim (Online Store)", "Client", "عميلنقدي"};
  for (const char* name : kNamesOfTheirOwn) own << QString::fromUtf8(name);
  for (const QString& name : own)
    EXPECT_TRUE(customers::add_customer(conn(), named(name), "Ali").ok()) << name.toStdString();
}

TEST_F(ReservedNamesTest, NoCustomerIsRenamedToAReservedName) {
  const qint64 karim = add_customer("Karim", "0555", 100.0);
  add_sale(
      {.customer = "Karim", .date = "2025-01-01 10:00:00", .total = 100.0, .remaining = 100.0});
  for (const char* lang : kInterfaceLanguages) {
    set_language(lang);
    for (const QString& name : reserved_names()) {
      SCOPED_TRACE(std::string(lang) + " " + name.toStdString());
      CustomerForm f = named(name);
      f.phone = "0666";
      EXPECT_EQ(customers::update_customer(conn(), karim, f, "Ali").refusal,
                CustomerRefusal::ReservedName);
    }
  }
  const auto row = conn().fetch_one("SELECT name, phone FROM customers WHERE id = ?", {karim});
  EXPECT_EQ(row->text(0) + "|" + row->text(1), "Karim|0555");
  EXPECT_EQ(count("SELECT COUNT(*) FROM sales_transactions WHERE customer_name = 'Karim'"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM activity_log"), 0);
  // A name of her own is a rename like any other, her sale going with her.
  for (const char* raw : kNamesOfTheirOwn) {
    const QString name = QString::fromUtf8(raw);
    EXPECT_TRUE(customers::update_customer(conn(), karim, named(name), "Ali").ok()) << raw;
    EXPECT_EQ(conn().scalar("SELECT name FROM customers WHERE id = ?", {karim}).toString(), name);
    EXPECT_EQ(conn()
                  .scalar("SELECT COUNT(*) FROM sales_transactions WHERE customer_name = ?", {name})
                  .toInt(),
              1);
  }
}

// A row under the walk-in name stands for the walk-in sales (web orders without a customer): a
// rename would take them all to one customer. A row that an earlier form let take a name the
// cash customer shows is nobody's but its own: it may leave that name, and keep it on an edit.
TEST_F(ReservedNamesTest, OnlyAReservedStoredNameIsKeptOnEdit) {
  const QString walk_in = QString::fromUtf8(kWalkInCustomer);
  const qint64 walk_in_row = add_customer(walk_in, "", 0.0);
  add_sale({.customer = walk_in, .date = "2025-01-01 10:00:00", .total = 40.0});
  EXPECT_EQ(customers::update_customer(conn(), walk_in_row, named("Karim"), "Ali").refusal,
            CustomerRefusal::SeededRename);
  EXPECT_EQ(count("SELECT COUNT(*) FROM customers WHERE name = 'Karim'"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM sales_transactions WHERE customer_name = 'Karim'"), 0);
  CustomerForm phone = named(walk_in);
  phone.phone = "0777";
  EXPECT_TRUE(customers::update_customer(conn(), walk_in_row, phone, "Ali").ok());

  const qint64 earlier = add_customer("Cash Customer", "", 0.0);
  CustomerForm kept = named("Cash Customer");
  kept.phone = "0888";
  EXPECT_TRUE(customers::update_customer(conn(), earlier, kept, "Ali").ok());
  EXPECT_TRUE(customers::update_customer(conn(), earlier, named("Samir"), "Ali").ok());
  EXPECT_EQ(count("SELECT COUNT(*) FROM customers WHERE name = 'Samir'"), 1);
}

}  // namespace
}  // namespace pos::test
