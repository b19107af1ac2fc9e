/*
 * Paints a combo box by hand, with its button square on either side, and ties choices to keys
 * instead of shown text. option_menu_geometry is plain arithmetic; paintEvent takes its result for
 * the widget's present size and language, then draws the two fills, the arrow and the label from
 * it. Language and colours are looked up at every paint and not stored, so a repaint is enough to
 * show a change. The key functions take a plain QComboBox too.
 */
#include "ui/option_menu.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "core/translator.h"
#include "ui/fonts.h"

namespace pos {

OptionMenuGeometry option_menu_geometry(double width, double height, double corner_radius,
                                        bool mirrored, double scaling) {
  auto s = [scaling](double v) { return v * scaling; };
  OptionMenuGeometry g;
  g.body = QRectF(0, 0, s(width), s(height));
  g.arrow_size = s(height / 3.0);
  // The label keeps clear of the button square on one side and of the rounded corner on the
  // other.
  const double clear_of_button = std::max(s(height + 3), s(3));
  // At 140 x 28 with radius 6 and scaling 1 the margins are 31 and 6, leaving the label 103 px; a
  // radius of 0 still keeps 3 px.
  const double clear_of_corner = std::max(s(corner_radius), s(3));
  if (mirrored) {
    g.button_part = QRectF(0, 0, s(height), s(height));
    g.text_part = QRectF(s(height), 0, s(width) - s(height), s(height));
    g.arrow_centre = QPointF(s(height / 2.0), s(height / 2.0));
    g.text_margin_left = clear_of_button;
    g.text_margin_right = clear_of_corner;
    // AlignAbsolute is needed because paintEvent sets a right-to-left painter when mirrored, and
    // Qt would then swap left and right.
    g.text_alignment = Qt::AlignRight | Qt::AlignVCenter | Qt::AlignAbsolute;
  } else {
    g.button_part = QRectF(s(width) - s(height), 0, s(height), s(height));
    g.text_part = QRectF(0, 0, s(width) - s(height), s(height));
    g.arrow_centre = QPointF(s(width - height / 2.0), s(height / 2.0));
    g.text_margin_left = clear_of_corner;
    g.text_margin_right = clear_of_button;
    g.text_alignment = Qt::AlignLeft | Qt::AlignVCenter | Qt::AlignAbsolute;
  }
  return g;
}

void add_choices(QComboBox* menu, const std::vector<Choice>& choices) {
  for (const Choice& c : choices) menu->addItem(c.label, c.key);
}

QString chosen_key(const QComboBox* menu) {
  // Typing in an editable menu need not move currentIndex, so the index is found again from the
  // text; of two items with the same text the first one's key is returned.
  const int index = menu->isEditable() ? menu->findText(menu->currentText(),
                                                        Qt::MatchExactly | Qt::MatchCaseSensitive)
                                       : menu->currentIndex();
  return index < 0 ? QString() : menu->itemData(index).toString();
}

bool choose_key(QComboBox* menu, const QString& key) {
  const int index = menu->findData(key);
  if (index < 0) return false;
  menu->setCurrentIndex(index);
  // An editable drop-down shows the chosen item's text also when another text was typed.
  if (menu->isEditable()) menu->setEditText(menu->itemText(index));
  return true;
}

RTLOptionMenu::RTLOptionMenu(QWidget* parent, const QStringList& values, const Look& look)
    : QComboBox(parent), look_(look) {
  setFont(cairo_font(13));
  // Items added here carry no data, so chosen_key gives an empty string for them.
  addItems(values);
  setCursor(Qt::PointingHandCursor);
}

void RTLOptionMenu::set_look(const Look& look) {
  look_ = look;
  update();
}

bool RTLOptionMenu::mirrored() const {
  return translator().current_language() == QLatin1String("ar");
}

OptionMenuGeometry RTLOptionMenu::current_geometry() const {
  // Scaling stays at 1 because width() and height() are already widget pixels.
  return option_menu_geometry(width(), height(), look_.corner_radius, mirrored());
}

RTLOptionMenu::Paint RTLOptionMenu::current_paint() const {
  Paint p;
  p.background = resolve_qcolor(look_.bg_color);
  p.button_part = resolve_qcolor(look_.button_color);
  p.text_part = resolve_qcolor(look_.fg_color);
  p.text = resolve_qcolor(isEnabled() ? look_.text_color : look_.text_color_disabled);
  p.arrow = p.text;
  return p;
}

namespace {

// 28 px, or a line of its font where that is taller (Cairo's lines are).
int menu_height(const QWidget* menu) { return std::max(28, menu->fontMetrics().height()); }

}  // namespace

QSize RTLOptionMenu::sizeHint() const { return QSize(140, menu_height(this)); }

QSize RTLOptionMenu::minimumSizeHint() const {
  const int h = menu_height(this);
  // Room for the button square and a text part of the same size: 56 x 28 at the smallest height.
  return QSize(h * 2, h);
}

void RTLOptionMenu::paintEvent(QPaintEvent*) {
  const OptionMenuGeometry g = current_geometry();
  const Paint colors = current_paint();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  if (colors.background.isValid() && colors.background.alpha() > 0) {
    p.fillRect(rect(), colors.background);
  }
  // Capped at half the height, where the ends become half circles.
  const double radius = std::min<double>(look_.corner_radius, g.body.height() / 2);
  QPainterPath body;
  body.addRoundedRect(g.body, radius, radius);
  p.save();
  // Both parts are plain rectangles; the clip rounds their outer corners while the seam between
  // them stays straight. It is lifted again before the arrow and label are drawn.
  p.setClipPath(body);
  p.fillRect(g.text_part, colors.text_part);
  p.fillRect(g.button_part, colors.button_part);
  p.restore();

  // A downward chevron, as wide as the arrow size.
  const double half = g.arrow_size / 2;
  QPainterPath arrow;
  // Twice as wide as it is deep: at height 28 it spans about 9.3 px and runs from 2.3 px above the
  // centre to 2.3 px below.
  arrow.moveTo(g.arrow_centre.x() - half, g.arrow_centre.y() - half / 2);
  arrow.lineTo(g.arrow_centre.x(), g.arrow_centre.y() + half / 2);
  arrow.lineTo(g.arrow_centre.x() + half, g.arrow_centre.y() - half / 2);
  p.setPen(QPen(colors.arrow, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(arrow);

  const QRectF text_box = g.body.adjusted(g.text_margin_left, 0, -g.text_margin_right, 0);
  p.setPen(colors.text);
  p.setFont(font());
  p.setLayoutDirection(mirrored() ? Qt::RightToLeft : Qt::LeftToRight);
  const QString text =
      fontMetrics().elidedText(currentText(), Qt::ElideRight, static_cast<int>(text_box.width()));
  p.drawText(text_box, static_cast<int>(g.text_alignment), text);
}

}  // namespace pos
