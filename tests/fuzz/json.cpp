// Stored and received JSON: any text parses or is refused, and what parses writes a text that
// parses back to the same writing. Received bytes read straight from UTF-8 give what their
// decoded text gives, and without control characters the same again less those.
#include "core/json.h"

#include <algorithm>

#include "fuzz_check.h"

namespace {

bool no_controls(const QString& text) {
  return std::none_of(text.cbegin(), text.cend(), [](QChar c) {
    return c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() < 0xa0);
  });
}

bool no_controls(const pos::json::Value& v) {
  if (v.is_string()) return no_controls(v.as_string());
  if (v.is_array())
    return std::all_of(v.as_array().begin(), v.as_array().end(),
                       [](const pos::json::Value& item) { return no_controls(item); });
  if (v.is_object())
    for (const auto& [key, item] : v.as_object())
      if (!no_controls(key) || !no_controls(item)) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using pos::fuzz::check;
  const std::optional<pos::json::Value> value = pos::json::parse(pos::fuzz::text_of(data, size));
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::optional<pos::json::Value> received = pos::json::parse_utf8(bytes);
  check(received.has_value() == value.has_value(), "bytes and their text parse alike");
  const std::optional<pos::json::Value> cleaned =
      pos::json::parse_utf8(bytes, {.drop_controls = true});
  check(cleaned.has_value() == value.has_value(), "dropping control characters refuses nothing");
  if (!value) return 0;
  check(pos::json::dump(*received) == pos::json::dump(*value),
        "bytes and their text give the same values");
  check(no_controls(*cleaned), "no control character is left");
  const QString written = pos::json::dump(*value);
  const std::optional<pos::json::Value> again = pos::json::parse(written);
  check(again.has_value(), "the writer's text parses");
  check(pos::json::dump(*again) == written, "writing is stable");
  pos::json::to_qt(*value);
  return 0;
}
