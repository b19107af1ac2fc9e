#include "cloud/answer_reading.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace pos::cloud {

std::optional<json::Value> read_answer(QByteArray bytes) {
  // Texts from the service are kept as an entry would take them: without control characters.
  return json::parse_utf8(std::string_view(bytes.constData(), size_t(bytes.size())),
                          {.drop_controls = true});
}

bool is_service_id(const QString& id) {
  constexpr qsizetype kLongest = 64;
  if (id.isEmpty() || id.size() > kLongest) return false;
  return std::all_of(id.cbegin(), id.cend(), [](QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') ||
           u == u'-' || u == u'_';
  });
}

std::optional<QString> service_id(const json::Value* v) {
  if (!v || v->is_null()) return std::nullopt;
  if (v->is_int()) return QString::number(v->as_int());
  // A whole number that a double holds exactly; past 2^53 it may stand for another.
  constexpr double kExact = 9007199254740992.0;
  if (v->is_double()) {
    const double d = v->as_double();
    if (std::isfinite(d) && d == std::trunc(d) && std::abs(d) <= kExact)
      return QString::number(qint64(d));
    throw OddId("an id that is no whole number");
  }
  if (!v->is_string()) throw OddId("an id that is neither a text nor a number");
  const QString& id = v->as_string();
  if (id.isEmpty()) return std::nullopt;
  if (!is_service_id(id)) throw OddId("an id that is no short printable token");
  return id;
}

}  // namespace pos::cloud
