// One sync cycle with 10,000 changed products (no pictures, every pull answered empty) against
// its floor: the same payload written by json::dump and POSTed by a bare HttpSession to the same
// stand-in, in the same run. Target: the cycle under 1.5 times the floor.

#include <benchmark/benchmark.h>

#include <QDir>
#include <chrono>

#include "cloud/cloud_sync_manager.h"
#include "cloud/sync_cycle.h"
#include "cloud/sync_payload.h"
#include "core/db.h"
#include "core/json.h"
#include "net/http_session.h"
#include "sale_during_writer.h"
#include "support/cloud_stand_in.h"
#include "support/fake_key_store.h"
#include "support/temp_program_dir.h"

namespace {

// Sets both how many rows are inserted and how many the last cycle must report as marked, so the
// two stay in step.
constexpr int kProducts = 10000;

// One transaction covers all the inserts, so SQLite commits once rather than 10,000 times. The
// category goes in as already synced and each product as pending. Barcodes are distinct and 13
// digits long: i = 0 gives 6131000000000 and i = 9999 gives 6131000009999.
void fill_products() {
  auto conn = pos::connect_db();
  pos::db::WriteTransaction txn(conn);
  conn.execute("INSERT INTO categories (id, name, is_synced) VALUES (1, 'Drinks', 1)");
  for (int i = 0; i < kProducts; ++i) {
    conn.execute(
        "INSERT INTO products (barcode, name, price, cost, stock, category_id, unit, is_synced) "
        "VALUES (?, ?, ?, 70.0, ?, 1, 'علبة|12', 0)",
        {QString("613%1").arg(1000000000LL + i), QString("Product %1").arg(i), 100.5 + i % 50,
         i % 40});
  }
  txn.commit();
}

// A cycle marks the rows it has sent, so without this reset the next run would find no changed
// products to upload.
void set_pending() {
  auto conn = pos::connect_db();
  conn.execute("UPDATE products SET is_synced = 0");
  conn.commit();
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_SyncCycleAgainstBarePost(benchmark::State& state) {
  pos::test::TempProgramDir dir;
  const QString previous = QDir::currentPath();
  // Relative paths resolve inside the temporary folder from here on. The old directory is restored
  // before dir is destroyed at the end of the function.
  QDir::setCurrent(dir.path());
  fill_products();
  pos::test::CloudStandIn cloud;
  pos::CloudSyncManager manager;
  manager.set_key_store(std::make_shared<pos::test::FakeKeyStore>());
  manager.set_server_url(cloud.base_url());
  manager.set_store_id(QString("s1"));
  manager.set_api_key(QString("key-1"));
  pos::net::HttpSession bare;

  double cycle_total = 0;
  double floor_total = 0;
  double payload_total = 0;
  double marking_total = 0;
  int marked = 0;
  for (auto _ : state) {
    set_pending();
    pos::json::Value payload;
    {
      auto conn = pos::connect_db();
      // Building and parsing happen before the clock starts, so the floor pays only for json::dump
      // and the POST.
      payload = *pos::json::parse(QString::fromUtf8(pos::cloud::build_sync_payload(conn).body));
    }
    auto start = std::chrono::steady_clock::now();
    pos::net::RequestOptions options;
    options.headers = {
        {"X-API-Key", "key-1"}, {"X-Store-ID", "s1"}, {"Content-Type", "application/json"}};
    options.body = pos::json::dump(payload).toUtf8();
    options.timeout = 300;
    bare.post(cloud.base_url() + "/stores/sync", options);
    floor_total += seconds_since(start);

    start = std::chrono::steady_clock::now();
    // The bare POST marks nothing in the database, so the same 10,000 rows are still pending when
    // the cycle starts.
    const pos::cloud::CycleRun run =
        pos::cloud::run_sync(manager.request_context(), {manager.push_state(), {}});
    cycle_total += seconds_since(start);
    marked = run.marked;
    cloud.clear_requests();

    // Where the cycle's own time goes: the payload read and the marking, each alone.
    set_pending();
    start = std::chrono::steady_clock::now();
    // Declared outside the block because the marking below needs the same payload after this
    // connection has closed. Both timed steps include opening and closing a connection.
    pos::cloud::SyncPayload again;
    {
      auto conn = pos::connect_db();
      again = pos::cloud::build_sync_payload(conn);
    }
    payload_total += seconds_since(start);
    start = std::chrono::steady_clock::now();
    {
      auto conn = pos::connect_db();
      pos::cloud::mark_sent_rows(conn, again);
    }
    marking_total += seconds_since(start);
  }
  // Totals are in seconds, so a total of 1.5 over 5 iterations reads as 300 ms.
  state.counters["payload_ms"] = 1000 * payload_total / double(state.iterations());
  state.counters["marking_ms"] = 1000 * marking_total / double(state.iterations());
  state.counters["cycle_ms"] = 1000 * cycle_total / double(state.iterations());
  state.counters["bare_post_ms"] = 1000 * floor_total / double(state.iterations());
  // A ratio of totals needs no division by iterations: 1.5 s of cycles over 1.2 s of floor gives
  // 1.25.
  state.counters["ratio"] = cycle_total / floor_total;
  if (marked < kProducts) state.SkipWithError("the cycle did not mark every product");
  manager.stop();
  QDir::setCurrent(previous);
}
// Without UseManualTime, the time reported for the benchmark spans the whole loop body, resets and
// separate measurements included. Compare the counters instead.
BENCHMARK(BM_SyncCycleAgainstBarePost)->Unit(benchmark::kMillisecond)->Iterations(5);

// A 20-line sale saved at the till while the cycle's upload waits 5 s for its answer, against the
// same sale alone. Target: under 1.5 times; the sold products stay pending for the next cycle.
void BM_SaleDuringUpload(benchmark::State& state) {
  pos::test::TempProgramDir dir;
  pos::bench::fill_till_shop();
  {
    auto conn = pos::connect_db();
    // Every product starts pending, so the upload has rows to send and the check afterwards starts
    // from a known state.
    conn.execute("UPDATE products SET is_synced = 0");
    conn.commit();
  }
  pos::test::CloudStandIn cloud;
  cloud.on("POST", "/stores/sync", {200, "{}", "application/json", std::chrono::seconds(5)});
  pos::CloudSyncManager manager;
  manager.set_key_store(std::make_shared<pos::test::FakeKeyStore>());
  manager.set_server_url(cloud.base_url());
  manager.set_store_id(QString("s1"));
  manager.set_api_key(QString("key-1"));
  pos::bench::measure_sale_during(state, std::chrono::milliseconds(500), [&]() -> QString {
    pos::cloud::run_sync(manager.request_context(), {manager.push_state(), {}});
    // Counted once run_sync has returned, so its marking is over. Unsold products may be marked by
    // then, but a product sold during the upload must still be at 0. The error text is therefore
    // returned only when the count is zero.
    const int pending =
        pos::connect_db().scalar("SELECT COUNT(*) FROM products WHERE is_synced = 0").toInt();
    return pending > 0 ? QString() : QStringLiteral("a product sold during the upload was marked");
  });
  manager.stop();
}
BENCHMARK(BM_SaleDuringUpload)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

// Kept outside the unnamed namespace because it defines main, which must be a global function.
BENCHMARK_MAIN();
