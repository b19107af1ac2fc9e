#include "ui/widget_style.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <algorithm>

#include "ui/themed_style.h"

namespace pos::ui_style {

// The styles keep their colour pairs, so a change of appearance mode recolours open windows.
void style_button(QPushButton* button, const ColorPair& fill, const ColorPair& hover,
                  const ColorPair& text, int radius) {
  button->setCursor(Qt::PointingHandCursor);
  button->setAutoDefault(false);
  set_themed_style(button,
                   QStringLiteral("QPushButton { background: %1; color: %2; border: none; "
                                  "border-radius: ") +
                       QString::number(radius) +
                       QStringLiteral("px; padding: 0 6px; } QPushButton:hover { background: %3; "
                                      "} QPushButton:disabled { background: #95a5a6; }"),
                   {fill, text, hover});
}

int width_for_text(const QPushButton* button, int width) {
  return std::max(width, button->sizeHint().width());
}

namespace {

// A control with a fixed vertical policy and no least height of its own is held by its layout at
// its size hint, never under it, whatever font or style it takes: a least height is set only where
// the height wanted is taller than the hint, and looked at again as the font or style changes (a
// button reads its new hint only once the change has reached it, so a moment later). A layout
// without the room for every hint (a scroll area's body, which gets no more than its layout's
// least height) squeezes a control down to a least height it was given, in place of its hint.
class HeightHold final : public QObject {
 public:
  static constexpr const char* kName = "pos_height_hold";

  HeightHold(QWidget* control, int height) : QObject(control), control_(control), height_(height) {
    setObjectName(QString::fromLatin1(kName));
    control->installEventFilter(this);
  }
  void set_height(int height) { height_ = height; }
  void apply() {
    const int least = height_ > control_->sizeHint().height() ? height_ : 0;
    if (control_->minimumHeight() != least) control_->setMinimumHeight(least);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
      QMetaObject::invokeMethod(
          this, [this] { apply(); }, Qt::QueuedConnection);
    return false;
  }

 private:
  QWidget* control_;
  int height_;
};

}  // namespace

void hold_height(QWidget* control, int height) {
  auto* hold = static_cast<HeightHold*>(control->findChild<QObject*>(
      QString::fromLatin1(HeightHold::kName), Qt::FindDirectChildrenOnly));
  if (hold)
    hold->set_height(height);
  else
    hold = new HeightHold(control, height);
  control->setMaximumHeight(QWIDGETSIZE_MAX);
  QSizePolicy policy = control->sizePolicy();
  policy.setVerticalPolicy(QSizePolicy::Fixed);
  control->setSizePolicy(policy);
  hold->apply();
}

void set_text_color(QLabel* label, const ColorPair& color) {
  set_themed_style(label, QStringLiteral("color: %1;"), {color});
}

void style_panel(QFrame* frame, const ColorPair& fill, int radius, const ColorPair& border,
                 int border_width) {
  if (frame->objectName().isEmpty()) frame->setObjectName(QStringLiteral("panel"));
  QString css = QStringLiteral("QFrame#") + frame->objectName() +
                QStringLiteral(" { background: %1; border-radius: ") + QString::number(radius) +
                QStringLiteral("px; ");
  std::vector<ColorPair> colors{fill};
  if (border_width > 0) {
    css += QStringLiteral("border: ") + QString::number(border_width) +
           QStringLiteral("px solid %2; }");
    colors.push_back(border);
  } else {
    css += QStringLiteral("border: none; }");
  }
  set_themed_style(frame, css, colors);
}

QVariantMap paid_row_tag() {
  return {{QStringLiteral("background"), QStringList{"#e8f5e9", "#1e3a24"}},
          {QStringLiteral("foreground"), QStringList{"#1b5e20", "#a5d6a7"}}};
}

}  // namespace pos::ui_style
