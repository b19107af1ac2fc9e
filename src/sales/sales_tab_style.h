#pragma once
// Small look helpers of the sales page's widgets: colour-pair styles.

#include <QImage>
#include <QString>
#include <functional>
#include <optional>

#include "ui/colors.h"
#include "ui/fonts.h"

class QAbstractButton;
class QWidget;

class QLineEdit;

namespace pos::sales {

// Fill and corner radius of one frame only, not of its children.
void style_frame(QWidget* frame, const QString& object_name, const ColorPair& fill, int radius = 0,
                 const QString& extra = QString());
// `extra` is more style sheet after the button's own.
void style_button(QAbstractButton* button, const ColorPair& fill, const ColorPair& hover,
                  const ColorPair& text = ColorPair("white"), int radius = 6,
                  const QString& extra = QString());
// Fits the picture file inside a square of `box` pixels (Lanczos filter, proportions kept),
// never enlarging it; a null image when it cannot be read or shrunk, with the reason in `error`.
QImage fitted_picture(const QString& path, int box, QString* error = nullptr);

// A product card's face with its border; the keyboard highlight changes only the border.
void set_card_border(QWidget* card, const ColorPair& color, int width);

// Destroys a container's child widgets once control is back in the event loop: one of them
// may be the button whose click is running. They are hidden at once.
void clear_children(QWidget* container);

// How a component's widget joins the page's live scaling: widget, height, width, font size,
// bold.
using ScaleRegistrar =
    std::function<void(QWidget*, std::optional<int>, std::optional<int>, std::optional<int>, bool)>;

// A 40-pixel entry of the page, its text on the reading side.
QLineEdit* make_entry(QWidget* parent, const QString& placeholder, bool ltr);

// A handler that reports its failure on one line and lets the screen go on.
void run_guarded(const std::function<void()>& handler);
template <typename F>
auto guarded(F handler) {
  return [handler]() { run_guarded(handler); };
}

}  // namespace pos::sales
