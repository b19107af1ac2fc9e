// Stored and received JSON: any text parses or is refused, and what parses writes a text that
// parses back to the same writing.
#include "core/json.h"

#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using pos::fuzz::check;
  const std::optional<pos::json::Value> value = pos::json::parse(pos::fuzz::text_of(data, size));
  if (!value) return 0;
  const QString written = pos::json::dump(*value);
  const std::optional<pos::json::Value> again = pos::json::parse(written);
  check(again.has_value(), "the writer's text parses");
  check(pos::json::dump(*again) == written, "writing is stable");
  pos::json::to_qt(*value);
  return 0;
}
