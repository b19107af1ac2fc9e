#include "core/bidi_fence.h"

#include <algorithm>
#include <vector>

namespace pos {

namespace {

constexpr char16_t kPopDirectionalFormatting = 0x202C;

bool opens_embedding(char16_t u) { return (u >= 0x202A && u <= 0x202E) && u != 0x202C; }
bool opens_isolate(char16_t u) { return u >= kLeftToRightIsolate && u <= kFirstStrongIsolate; }

}  // namespace

bool holds_direction_controls(const QString& text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x202A && u <= 0x202E) || (u >= kLeftToRightIsolate && u <= 0x2069);
  });
}

QString with_direction_controls_balanced(const QString& text) {
  if (!holds_direction_controls(text)) return text;
  // What is open at each point, innermost last: true for an isolate, false for an embedding or
  // an override. The closing marks follow the bidirectional algorithm: the end of an isolate
  // also ends the embeddings opened inside it, and the end of an embedding never reaches past
  // an isolate. So the isolates left open are closed here, and the embeddings by the end of the
  // isolate they stand in, the fence's at the last.
  std::vector<bool> open;
  QString out;
  out.reserve(text.size() + 4);
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (opens_embedding(u) || opens_isolate(u)) {
      open.push_back(opens_isolate(u));
    } else if (u == kPopDirectionalFormatting) {
      if (open.empty() || open.back()) continue;
      open.pop_back();
    } else if (u == kPopDirectionalIsolate) {
      const auto isolate = std::find(open.rbegin(), open.rend(), true);
      if (isolate == open.rend()) continue;
      open.erase(std::next(isolate).base(), open.end());
    }
    out += c;
  }
  out += QString(std::count(open.begin(), open.end(), true), QChar(kPopDirectionalIsolate));
  return out;
}

QString fenced(const QString& value, char16_t opening) {
  if (value.isEmpty()) return value;
  return QChar(opening) + with_direction_controls_balanced(value) + QChar(kPopDirectionalIsolate);
}

}  // namespace pos
