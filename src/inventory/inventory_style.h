#pragma once
// The look shared by the purchases screen's parts: block panels, entries, captions and buttons,
// rows laid from the language's start side, and handlers that never let an error escape.

#include <QString>
#include <functional>
#include <optional>

#include "ui/colors.h"
#include "ui/live_scaling.h"

class QHBoxLayout;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace pos::inventory {

inline const ColorPair kBlockColor("white", "#242424");
inline const ColorPair kSuccessColor("#2ecc71");
inline const ColorPair kPrimaryColor("#720eec");
inline const ColorPair kSecondaryColor("#2c3e50");
inline const ColorPair kDangerColor("#e74c3c");

// A rounded block of the form (white / "#242424", radius 15).
QFrame* block(QWidget* parent, const char* name);
QLineEdit* entry(QWidget* parent, const char* name, const QString& placeholder, bool is_ltr,
                 int font_size = 12);
QLabel* caption(QWidget* parent, const QString& text, int font_size, bool bold = false);
QPushButton* button(QWidget* parent, const char* name, const QString& text, const ColorPair& fill,
                    const ColorPair& hover, int font_size = 12);
// A row whose first widget sits at the start side of the language (the right in Arabic).
QHBoxLayout* start_row(bool is_ltr, int spacing = 6);

// Hands `widget` to the page's live scaling with the height and font it was made with (an
// empty registrar: a part shown outside the page, unscaled). Its least and greatest widths then
// follow its font, so a text that fits at the base size fits at every scale and the layout
// still shares out the row; unless not `widths_follow` (a column that keeps its width).
void scaled(const ScaleRegistrar& scale, QWidget* widget, std::optional<int> height,
            std::optional<int> font_size, bool bold = false, bool widths_follow = true);

// Runs a handler; a failure is printed with `what` and the screen stays usable.
void run_guarded(const char* what, const std::function<void()>& handler);

}  // namespace pos::inventory
