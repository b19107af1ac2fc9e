#include "core/row_pipeline.h"

#include <exception>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <sqlite3.h>

#include "core/handover.h"

namespace pos::db {

namespace {

// Rows handed over at a time: few enough hand-overs that waking the other thread costs nothing,
// small enough that it starts early.
constexpr size_t kBatchRows = 256;
constexpr size_t kBatchBytes = 64 * 1024;

struct Batch {
  std::string bytes;
  std::vector<std::uint32_t> ends;  // per cell
  std::vector<std::uint8_t> nulls;  // per cell
  void clear() {
    bytes.clear();
    ends.clear();
    nulls.clear();
  }
};

// Thrown out of the stepping when the visit failed, to end the read early.
struct VisitStopped {};

}  // namespace

void each_row_on_worker(Connection& conn, const QString& sql, const Params& params, int columns,
                        const std::function<void(const RowTexts&)>& visit) {
  if (columns < 1) throw DbError("each_row_on_worker reads at least one column", SQLITE_MISUSE);
  const auto cells = static_cast<size_t>(columns);
  Handover<Batch> hand;
  std::exception_ptr visit_error;
  std::thread worker([&] {
    try {
      while (auto batch = hand.pop()) {
        const size_t rows = batch->ends.size() / cells;
        std::uint32_t start = 0;
        for (size_t r = 0; r < rows; ++r) {
          const size_t first = r * cells;
          visit(RowTexts(batch->bytes.data(), start, batch->ends.data() + first,
                         batch->nulls.data() + first, columns));
          start = batch->ends[first + cells - 1];
        }
        hand.give_back(std::move(batch));
      }
    } catch (...) {
      visit_error = std::current_exception();
      hand.stop();
    }
  });

  std::exception_ptr read_error;
  try {
    auto batch = hand.take_empty();
    batch->bytes.reserve(kBatchBytes + kBatchBytes / 4);
    conn.each_row(sql, params, [&](const RowCursor& cur) {
      for (int c = 0; c < columns; ++c) {
        // The type first: once read as text a value's type is no longer told.
        batch->nulls.push_back(cur.is_null(c) ? 1 : 0);
        batch->bytes.append(cur.utf8(c));
        batch->ends.push_back(static_cast<std::uint32_t>(batch->bytes.size()));
      }
      if (batch->ends.size() >= kBatchRows * cells || batch->bytes.size() >= kBatchBytes) {
        if (!hand.push(std::move(batch))) throw VisitStopped{};
        batch = hand.take_empty();
        batch->bytes.reserve(kBatchBytes + kBatchBytes / 4);
      }
    });
    if (!batch->ends.empty()) hand.push(std::move(batch));
  } catch (const VisitStopped&) {
    // The visit's own error is rethrown below.
  } catch (...) {
    read_error = std::current_exception();
    hand.abandon();
  }
  hand.finish();
  worker.join();
  if (visit_error) std::rethrow_exception(visit_error);
  if (read_error) std::rethrow_exception(read_error);
}

}  // namespace pos::db
