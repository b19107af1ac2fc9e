#include "core/row_pipeline.h"

#include <memory>
#include <string>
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

}  // namespace

void each_row_on_worker(Connection& conn, const QString& sql, const Params& params, int columns,
                        const std::function<void(const RowTexts&)>& visit) {
  if (columns < 1) throw DbError("each_row_on_worker reads at least one column", SQLITE_MISUSE);
  const auto cells = static_cast<size_t>(columns);
  Handover<Batch> hand;
  hand_over(
      hand,
      [&](Handover<Batch>& from) {
        while (auto batch = from.pop()) {
          const size_t rows = batch->ends.size() / cells;
          std::uint32_t start = 0;
          for (size_t r = 0; r < rows; ++r) {
            const size_t first = r * cells;
            visit(RowTexts(batch->bytes.data(), start, batch->ends.data() + first,
                           batch->nulls.data() + first, columns));
            start = batch->ends[first + cells - 1];
          }
          from.give_back(std::move(batch));
        }
      },
      [&](Handover<Batch>& to) {
        auto batch = to.take_empty();
        batch->bytes.reserve(kBatchBytes + kBatchBytes / 4);
        conn.each_row(sql, params, [&](const RowCursor& cur) {
          for (int c = 0; c < columns; ++c) {
            // The type first: once read as text a value's type is no longer told.
            batch->nulls.push_back(cur.is_null(c) ? 1 : 0);
            batch->bytes.append(cur.utf8(c));
            batch->ends.push_back(static_cast<std::uint32_t>(batch->bytes.size()));
          }
          if (batch->ends.size() >= kBatchRows * cells || batch->bytes.size() >= kBatchBytes) {
            to.hand_on(std::move(batch));
            batch = to.take_empty();
            batch->bytes.reserve(kBatchBytes + kBatchBytes / 4);
          }
        });
        if (!batch->ends.empty()) to.hand_on(std::move(batch));
      });
}

}  // namespace pos::db
