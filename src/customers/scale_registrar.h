#pragma once
// How a component of a page registers its widgets with the page's live scaling.

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace pos {

using ScaleRegistrar =
    std::function<void(QWidget* widget, std::optional<int> height, std::optional<int> width,
                       std::optional<int> font_size, bool bold)>;

}  // namespace pos
