#pragma once
// The pulls' tests: a manager over the stand-in, the answer each path gives, and the lines and
// console text the pulls leave.

#include <QString>
#include <QVariant>
#include <iostream>
#include <string>

#include "cloud/request_context.h"
#include "cloud_fixture.h"

namespace pos::test {

class PullTest : public CloudFixture {
 protected:
  void answer(const QString& path, const QByteArray& body, int status = 200) {
    cloud.on("GET", "/stores/s1" + path, {status, body});
  }
  // The customers list the service answers, of these items.
  void list_customers(const QString& items) {
    answer("/customers", (R"({"success": true, "customers": [)" + items + "]}").toUtf8());
  }
  cloud::RequestContext ctx() { return m->request_context(); }
  // Console text printed since the last call.
  QString console() {
    const std::string err = testing::internal::GetCapturedStderr();
    std::cerr << err;
    testing::internal::CaptureStderr();
    return QString::fromStdString(err);
  }
  void forget_lines() {
    m->wait_for_log();
    std::lock_guard guard(mutex);
    lines.clear();
  }
  QStringList log_lines() {
    m->wait_for_log();
    return logged();
  }
};

class SalesPullTest : public PullTest {
 protected:
  qint64 sale(const QString& customer, double total, double paid, const QString& date,
              const QVariant& remote = {}, int synced = 1, const QString& items = {}) {
    auto conn = connect_db();
    conn.execute(
        "INSERT INTO sales_transactions (customer_name, total_amount, paid_amount, "
        "date, remote_id, is_synced, items_detail) VALUES (?, ?, ?, ?, ?, ?, ?)",
        {customer, total, paid, date, remote, synced, items});
    const qint64 id = conn.last_insert_rowid();
    conn.commit();
    return id;
  }
};

}  // namespace pos::test
