#include "ui/themed_style.h"

#include <QApplication>
#include <QStringList>
#include <QWidget>

namespace pos {
namespace {

constexpr const char* kCssProperty = "pos_themed_css";
constexpr const char* kColorsProperty = "pos_themed_colors";

QString resolved(QString css, const QStringList& colors) {
  for (qsizetype i = 0; i + 1 < colors.size(); i += 2) {
    css = css.arg(resolve_color(ColorPair(colors[i], colors[i + 1])));
  }
  return css;
}

}  // namespace

void set_themed_style(QWidget* widget, const QString& css, const std::vector<ColorPair>& colors) {
  QStringList flat;
  for (const auto& c : colors) flat << c.light << c.dark;
  widget->setProperty(kCssProperty, css);
  widget->setProperty(kColorsProperty, flat);
  widget->setStyleSheet(resolved(css, flat));
}

void reapply_themed_styles() {
  const auto widgets = QApplication::allWidgets();
  for (QWidget* w : widgets) {
    const QVariant css = w->property(kCssProperty);
    if (css.isValid()) {
      w->setStyleSheet(resolved(css.toString(), w->property(kColorsProperty).toStringList()));
    }
  }
  for (QWidget* w : widgets) w->update();
}

}  // namespace pos
