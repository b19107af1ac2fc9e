// Numbers typed by users: never a crash, and whatever parses writes back to the same value.
#include <cmath>

#include "core/text.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using pos::fuzz::check;
  const QString text = pos::fuzz::text_of(data, size);
  const std::optional<double> number = pos::parse_number(text);
  const std::optional<qint64> whole = pos::parse_int(text);
  if (whole) check(number && *number == double(*whole), "a whole number is also a number");
  if (number && std::isfinite(*number)) {
    const std::optional<double> again = pos::parse_number(pos::number_text(*number));
    check(again && *again == *number, "number_text reads back as the same value");
  }
  // A digit beyond the first plane is two UTF-16 units and becomes one: count characters.
  check(pos::to_ascii_digits(text).toUcs4().size() == text.toUcs4().size(),
        "digit replacement keeps the number of characters");
  return 0;
}
