#pragma once
// How a page's components hand their widgets to the page's live scaling.

#include <functional>
#include <optional>

class QWidget;

namespace pos {
class CustomTreeTable;
}

namespace pos::expenses {

struct ScaleRegistrar {
  std::function<void(QWidget* widget, std::optional<int> height, std::optional<int> width,
                     std::optional<int> font_size, bool bold)>
      widget;
  std::function<void(CustomTreeTable* table)> table;
};

}  // namespace pos::expenses
