/*
 * Pairs each text key with its translation, keeping the order and any duplicates.
 */
#include "core/choice.h"

#include "core/translator.h"

namespace pos {

std::vector<Choice> translated_choices(const QStringList& text_keys) {
  std::vector<Choice> out;
  out.reserve(static_cast<size_t>(text_keys.size()));
  for (const QString& key : text_keys) out.push_back({key, _(key)});
  return out;
}

}  // namespace pos
