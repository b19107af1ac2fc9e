#pragma once
// A long read whose rows cost more to take apart than to step: the calling thread steps the
// statement and copies each row's text into batches, a second thread visits the rows in their
// order. Reports that cut every sold line of a period run both halves at once.

#include <cstdint>
#include <functional>
#include <string_view>

#include "core/db.h"

namespace pos::db {

// One row as each_row_on_worker hands it over: the first columns of the statement, as text.
class RowTexts {
 public:
  // Column i spans bytes [ends[i-1], ends[i]) of `bytes`, column 0 from `start`.
  RowTexts(const char* bytes, std::uint32_t start, const std::uint32_t* ends,
           const std::uint8_t* nulls, int columns)
      : bytes_(bytes), ends_(ends), nulls_(nulls), columns_(columns), start_(start) {}
  // The UTF-8 bytes of column i (empty for NULL), valid until the visit returns.
  std::string_view utf8(int i) const {
    const std::uint32_t begin = i == 0 ? start_ : ends_[i - 1];
    return {bytes_ + begin, ends_[i] - begin};
  }
  bool is_null(int i) const { return nulls_[i] != 0; }
  int columns() const { return columns_; }

 private:
  const char* bytes_;
  const std::uint32_t* ends_;
  const std::uint8_t* nulls_;
  int columns_;
  std::uint32_t start_;
};

// Runs one read on `conn` from the calling thread and visits the text of its first `columns`
// columns on a second thread, row after row in the order stepped. Returns once every row was
// visited. A failed read, or an exception of the visit (which ends the read), is rethrown here
// after the second thread has stopped. The visit must not use `conn`.
void each_row_on_worker(Connection& conn, const QString& sql, const Params& params, int columns,
                        const std::function<void(const RowTexts&)>& visit);

}  // namespace pos::db
