#include "ui/themed_style.h"

#include <QApplication>
#include <QPalette>
#include <QProxyStyle>
#include <QStringList>
#include <QStyleFactory>
#include <QStyleOption>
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
  QEvent changed(mode_change_event_type());
  for (QWidget* w : widgets) {
    QCoreApplication::sendEvent(w, &changed);
    w->update();
  }
}

QEvent::Type mode_change_event_type() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

namespace {

class ProgramStyle : public QProxyStyle {
 public:
  ProgramStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (button && is_dark_mode() &&
        (element == PE_IndicatorRadioButton || element == PE_IndicatorCheckBox)) {
      // Fusion draws the ring in the page's colour darkened: given a light grey, it comes out
      // a mid grey that shows on the dark field.
      QStyleOptionButton lit(*button);
      lit.palette.setColor(QPalette::Window, resolve_qcolor(kIndicatorRingSource));
      QProxyStyle::drawPrimitive(element, &lit, painter, widget);
      return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
  }

 private:
  const ColorPair kIndicatorRingSource{"#f8f9fa", "#c8cdd0"};
};

}  // namespace

QStyle* make_program_style() { return new ProgramStyle; }

void apply_mode_palette(const QString& mode) {
  set_appearance_mode(mode);
  const bool dark = mode == QLatin1String("dark");
  QPalette p;
  const QColor window = dark ? QColor("#1a1a1a") : QColor("#f8f9fa");
  const QColor base = dark ? QColor("#242424") : QColor("#ffffff");
  const QColor text = dark ? QColor("#ecf0f1") : QColor("#2c3e50");
  const QColor button = dark ? QColor("#2b2b2b") : QColor("#e9ecef");
  const QColor accent(kAccentColor);
  p.setColor(QPalette::Window, window);
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::Base, base);
  p.setColor(QPalette::AlternateBase, dark ? QColor("#2b2b2b") : QColor("#f1f3f5"));
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::Button, button);
  p.setColor(QPalette::ButtonText, text);
  p.setColor(QPalette::ToolTipBase, base);
  p.setColor(QPalette::ToolTipText, text);
  p.setColor(QPalette::PlaceholderText, dark ? QColor("#7f8c8d") : QColor("#95a5a6"));
  p.setColor(QPalette::Highlight, accent);
  p.setColor(QPalette::HighlightedText, QColor("#ffffff"));
  p.setColor(QPalette::Link, accent);
  p.setColor(QPalette::BrightText, QColor("#e74c3c"));
  p.setColor(QPalette::Disabled, QPalette::Text, QColor("#7f8c8d"));
  p.setColor(QPalette::Disabled, QPalette::WindowText, QColor("#7f8c8d"));
  p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor("#7f8c8d"));
  QApplication::setPalette(p);
  // Windows already open take the new mode's colours too.
  reapply_themed_styles();
}

}  // namespace pos
