// A row made with its identity at the service in the one INSERT takes the id SQLite would have
// given it, never one handed out before, and the identity of this computer's device id, made
// first when the computer has none.
#include "core/device_id.h"

#include <gtest/gtest.h>

#include "core/db.h"
#include "core/qstring_printer.h"
#include "support/temp_program_dir.h"

namespace pos {
namespace {

// The function-local static is built on the first call, not at program load, and each later call
// returns the same object.
const IdentifiedInsert& insert_payment() {
  static const IdentifiedInsert insert =
      identified_insert(ServiceTable::CustomerPayments, QStringLiteral("customer_id, amount"),
                        QStringLiteral("?, ?"));
  return insert;
}

// The row is committed before its id is returned, because a write transaction that ends without a
// commit is undone and the caller's later reads would find nothing.
qint64 make_payment(db::Connection& conn) {
  db::WriteTransaction txn(conn);
  // The values bind in the order of the column list: customer_id 7, amount 12.5. Neither an id nor
  // a key is passed, so both have to come from the insert.
  const qint64 id = insert_identified_row(conn, insert_payment(), {7, 12.5});
  txn.commit();
  return id;
}

QString key_of(db::Connection& conn, qint64 id) {
  return conn.scalar("SELECT service_key FROM customer_payments WHERE id = ?", {id}).toString();
}

TEST(IdentifiedInsert, TakesTheIdSqliteWouldGiveAndNeverOneUsedBefore) {
  // The statements in before run in order on a new database, and id is what the next payment must
  // then get.
  struct Case {
    const char* what;
    std::vector<const char*> before;
    qint64 id;
  };
  // With rows 1 and 2 and row 2 deleted, the highest id left plus one would give 2 again;
  // sqlite_sequence still holds 2, so 3 is expected. In the same way a sequence of 40 gives 41,
  // and a row written as 90 gives 91.
  const Case cases[] = {
      {"an empty table", {}, 1},
      {"after the rows it holds",
       {"INSERT INTO customer_payments (amount) VALUES (1)",
        "INSERT INTO customer_payments (amount) VALUES (2)"},
       3},
      {"past its last row deleted",
       {"INSERT INTO customer_payments (amount) VALUES (1)",
        "INSERT INTO customer_payments (amount) VALUES (2)",
        "DELETE FROM customer_payments WHERE id = 2"},
       3},
      {"past the ids a restore keeps from being handed out again",
       {"INSERT INTO customer_payments (amount) VALUES (1)",
        "UPDATE sqlite_sequence SET seq = 40 WHERE name = 'customer_payments'"},
       41},
      {"past a row written with an id of its own",
       {"INSERT INTO customer_payments (id, amount) VALUES (90, 1)"},
       91},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempProgramDir dir;
    auto conn = connect_db();
    for (const char* sql : c.before) conn.execute(sql);
    conn.commit();
    // Asked for ahead of the payment so that the expected key can be spelled out below.
    const QString device = current_device_id(conn);
    conn.commit();

    EXPECT_EQ(make_payment(conn), c.id);
    EXPECT_EQ(key_of(conn, c.id), QString("%1:customer_payments:%2").arg(device).arg(c.id));
    EXPECT_EQ(conn.scalar("SELECT amount FROM customer_payments WHERE id = ?", {c.id}), 12.5);
    // SQLite's own next id follows it.
    conn.execute("INSERT INTO customer_payments (amount) VALUES (3)");
    conn.commit();
    // With the sequence at 40, the payment takes 41 and this plain insert 42.
    EXPECT_EQ(conn.last_insert_rowid(), c.id + 1);
  }
}

TEST(IdentifiedInsert, AComputerWithoutADeviceIdMakesOneForTheRow) {
  // A missing settings row and an empty value both count as having no device id.
  for (const char* lose : {"DELETE FROM settings WHERE key = 'device_id'",
                           "UPDATE settings SET value = '' WHERE key = 'device_id'"}) {
    SCOPED_TRACE(lose);
    test::TempProgramDir dir;
    auto conn = connect_db();
    current_device_id(conn);
    conn.execute(lose);
    conn.commit();

    const qint64 id = make_payment(conn);
    // Only make_payment ran since the id was lost, so an id found here was stored by the insert,
    // and the key must carry that same one.
    const std::optional<QString> device = stored_device_id(conn);
    ASSERT_TRUE(device);
    EXPECT_EQ(key_of(conn, id), QString("%1:customer_payments:%2").arg(*device).arg(id));
  }
}

}  // namespace
}  // namespace pos
