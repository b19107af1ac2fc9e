#pragma once
// One entry of a list the user chooses from: the key that tells it (what is stored, compared and
// decided on) and the text it shows in the interface language. A drop-down carries the key in
// its item (ui/option_menu.h), so what an item shows never decides: a live language switch or a
// label kept in another language cannot change the choice.

#include <QString>
#include <QStringList>
#include <vector>

namespace pos {

struct Choice {
  QString key;
  QString label;
  bool operator==(const Choice&) const = default;
};

// Each text key as a choice showing its translation.
std::vector<Choice> translated_choices(const QStringList& text_keys);

}  // namespace pos
