/*
 * Loads the waiting tombstones into memory, then sends them one by one and drops each row once its
 * answer settles it. The reading connection goes out of scope before the first request, and each
 * removal is committed on its own, so a later failure leaves earlier removals in place.
 */
#include "cloud/purchase_deletions.h"

#include <cstdio>
#include <exception>
#include <vector>

#include "core/db.h"

namespace pos::cloud {

namespace {

struct Waiting {
  qint64 id = 0;
  QString table;
  QString remote_id;
};

}  // namespace

int relay_purchase_deletions(const RequestContext& context) {
  if (!context.store_id || context.store_id->isEmpty() || !context.api_key ||
      context.api_key->isEmpty()) {
    return 0;
  }
  int accepted = 0;
  try {
    std::vector<Waiting> waiting;
    {
      auto conn = connect_db();
      for (const db::Row& r :
           conn.execute(QStringLiteral("SELECT id, table_name, remote_id FROM deleted_records "
                                       "WHERE table_name IN ('purchase_receipts', "
                                       "'supplier_transactions') ORDER BY id"))) {
        // Without a remote id there is no record to name in the request path, so the row is passed
        // over and stays in the table.
        if (!r.text(2).isEmpty()) waiting.push_back({r.integer(0), r.text(1), r.text(2)});
      }
    }
    const QString store = context.store_path();
    for (const Waiting& w : waiting) {
      net::RequestOptions options;
      options.headers = context.store_json_headers();
      options.timeout = 30;
      std::optional<net::Response> answer;
      try {
        if (w.table == QLatin1String("purchase_receipts")) {
          answer = context.make_request(
              QStringLiteral("DELETE"),
              store + QStringLiteral("/purchase-receipt/") + path_segment(w.remote_id), options);
        } else {
          answer = context.make_request(QStringLiteral("POST"),
                                        store + QStringLiteral("/supplier-transactions/") +
                                            path_segment(w.remote_id) +
                                            QStringLiteral("/delete-purchase"),
                                        options);
        }
      } catch (const std::exception& e) {
        std::fprintf(stderr, "Error sending purchase deletion: %s\n", e.what());
        // A request that throws costs only this row its turn; the next ones are still tried.
        continue;
      }
      // No answer becomes status 0, which fails the test below just as 500 does, so the tombstone
      // stays.
      const int status = answer ? answer->status : 0;
      if (!((status >= 200 && status < 300) || status == 404)) continue;
      auto conn = connect_db();
      conn.execute(QStringLiteral("DELETE FROM deleted_records WHERE id = ?"), {w.id});
      conn.commit();
      // Counted only after the commit. If the removal throws, the outer catch ends the run and the
      // row is sent again on the next call, where a 404 also clears it.
      ++accepted;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Error sending purchase deletions: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "Error sending purchase deletions\n");
  }
  return accepted;
}

}  // namespace pos::cloud
