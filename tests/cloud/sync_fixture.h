#pragma once
// A shop registered with the stand-in service for the sync cycle: an empty catalogue, one
// employee, the program folder as working directory (pictures live in "assets"), and helpers
// to write rows and run one cycle on the test's thread.

#include <QDir>

#include "cloud/sync_cycle.h"
#include "cloud_fixture.h"
#include "suppliers/logic/supplier_ledger.h"

namespace pos::test {

class SyncFixture : public CloudFixture {
 public:
  SyncFixture() : previous_dir_(QDir::currentPath()) {
    QDir::setCurrent(dir.path());
    exec("DELETE FROM employees");
    exec("DELETE FROM categories");
    exec("UPDATE customers SET is_synced = 1");
    exec("UPDATE suppliers SET is_synced = 1");
    exec(
        "INSERT INTO employees (id, username, full_name, role) VALUES (1, 'admin', 'Admin', "
        "'admin')");
  }
  ~SyncFixture() override { QDir::setCurrent(previous_dir_); }

  void add_product(const QString& barcode, const QString& name, const QVariant& category = {}) {
    exec(
        "INSERT INTO products (barcode, name, price, stock, category_id, is_synced) VALUES (?, "
        "?, 10.0, 5, ?, 0)",
        {barcode, name, category});
  }
  qint64 add_category(const QString& name, int synced = 1) {
    return insert("INSERT INTO categories (name, is_synced) VALUES (?, ?)", {name, synced});
  }
  // One cycle on this thread, flagged as running as sync_products flags it.
  cloud::CycleRun cycle() {
    m->is_syncing = true;
    const cloud::CycleRun run =
        cloud::run_sync(m->request_context(), {m->push_state(), suppliers::note_paid});
    m->is_syncing = false;
    return run;
  }
  // Paths the stand-in was asked for, in order.
  QStringList paths() {
    QStringList out;
    for (const auto& r : cloud.requests()) out << r.method + " " + r.path;
    return out;
  }

 private:
  QString previous_dir_;
};

}  // namespace pos::test
