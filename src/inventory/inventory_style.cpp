/*
 * Builds the screen's widgets with their font, colours and parent already set, and leaves placing
 * them to the caller. scaled() then hands a widget to the page's registrar with the height and
 * font size it was built with, and installs an event filter on it. When a font change reaches the
 * widget later, that filter resizes its width limits in the same proportion. run_guarded stands
 * apart from this: it wraps an event handler so that whatever is thrown ends as a line on stderr.
 */
#include "inventory/inventory_style.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <cstdio>
#include <exception>

#include "ui/caption.h"
#include "ui/fonts.h"
#include "ui/text_direction.h"
#include "ui/widget_style.h"

namespace pos::inventory {

namespace {

// Scales a widget's least and greatest widths with its font, from those it had when the font
// first left its base size.
class WidthsFollowFont : public QObject {
 public:
  // The widget is also the QObject parent, so the filter lives as long as the widget and needs no
  // other owner. base_font is a divisor in follow() and must be above 0.
  WidthsFollowFont(QWidget* widget, int base_font) : QObject(widget), base_font_(base_font) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FontChange) follow(static_cast<QWidget*>(watched));
    // False lets the event go on, so the widget still reacts to its own font change.
    return false;
  }

 private:
  void follow(QWidget* w) {
    const int size = w->font().pointSize();
    // pointSize() is -1 for a font set in pixels, which gives no ratio. A change to the base size
    // is skipped only until widths are recorded; later it must run, to bring the first widths
    // back.
    if (size <= 0 || (!base_ && size == base_font_)) return;
    // Recorded once and scaled from there each time, so rounding does not add up over many
    // changes.
    if (!base_) base_ = {w->minimumWidth(), w->maximumWidth()};
    const double ratio = static_cast<double>(size) / base_font_;
    auto scaled_width = [ratio](int width) {
      // QWIDGETSIZE_MAX means no limit and must stay as it is. Other widths are multiplied: 100 at
      // base font 12 becomes 125 at size 15.
      return width >= QWIDGETSIZE_MAX ? QWIDGETSIZE_MAX
                                      : static_cast<int>(std::lround(width * ratio));
    };
    // The old minimum goes first, so that on shrinking it does not stand above the new maximum.
    w->setMinimumWidth(0);
    w->setMaximumWidth(scaled_width(base_->second));
    w->setMinimumWidth(scaled_width(base_->first));
  }

  int base_font_;
  std::optional<std::pair<int, int>> base_;
};

}  // namespace

QFrame* block(QWidget* parent, const char* name) {
  auto* f = new QFrame(parent);
  f->setObjectName(QString::fromLatin1(name));
  ui_style::style_panel(f, kBlockColor, 15);
  return f;
}

QLineEdit* entry(QWidget* parent, const char* name, const QString& placeholder, bool is_ltr,
                 int font_size) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  e->setPlaceholderText(placeholder);
  e->setFont(cairo_font(font_size));
  ui_style::hold_height(e, 36);
  // AlignAbsolute keeps Qt from swapping left and right in a right-to-left widget.
  e->setAlignment(Qt::AlignAbsolute | (is_ltr ? Qt::AlignLeft : Qt::AlignRight));
  apply_text_direction(e);
  return e;
}

QLabel* caption(QWidget* parent, const QString& text, int font_size, bool bold) {
  auto* l = new QLabel(text, parent);
  l->setFont(cairo_font(font_size, bold));
  return l;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, const ColorPair& fill,
                    const ColorPair& hover, int font_size) {
  auto* b = new QPushButton(ui::caption(text), parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setFont(cairo_font(font_size, true));
  // Measured after setFont, since the metrics come from the button's current font. This minimum is
  // also what the width filter later takes as its base.
  b->setMinimumWidth(b->fontMetrics().horizontalAdvance(text) + 24);
  // A scanner's Enter never presses a button the focus happens to rest on.
  b->setAutoDefault(false);
  b->setFocusPolicy(Qt::NoFocus);
  ui_style::style_button(b, fill, hover);
  ui_style::hold_height(b, 36);
  return b;
}

// The row has no parent; the layout or widget it is added to takes ownership.
QHBoxLayout* start_row(bool is_ltr, int spacing) {
  auto* row = new QHBoxLayout;
  row->setDirection(is_ltr ? QBoxLayout::LeftToRight : QBoxLayout::RightToLeft);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(spacing);
  return row;
}

void scaled(const ScaleRegistrar& scale, QWidget* widget, std::optional<int> height,
            std::optional<int> font_size, bool bold, bool widths_follow) {
  if (!scale) return;
  // Installed before the registrar is called, so a font change made by that call is already seen.
  // Without a positive base size there is nothing to scale against.
  if (widths_follow && font_size && *font_size > 0)
    widget->installEventFilter(new WidthsFollowFont(widget, *font_size));
  scale(widget, height, std::nullopt, font_size, bold);
}

void run_guarded(const char* what, const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Error in %s: %s\n", what, e.what());
  } catch (...) {
    std::fprintf(stderr, "Error in %s\n", what);
  }
}

}  // namespace pos::inventory
