#include "ui/eliding_combo_box.h"

#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace pos {

ElidingComboBox::ElidingComboBox(QWidget* parent) : QComboBox(parent) {
  setProperty("pos_elides", true);
}

void ElidingComboBox::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  painter.setPen(palette().color(QPalette::Text));
  QStyleOptionComboBox opt;
  initStyleOption(&opt);
  painter.drawComplexControl(QStyle::CC_ComboBox, opt);
  const QRect field =
      style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
  const QString full = opt.currentText;
  opt.currentText = opt.fontMetrics.elidedText(full, Qt::ElideRight, field.width());
  // The tool tip follows what the box shows: the whole text once it is cut.
  setToolTip(opt.currentText == full ? QString() : full);
  painter.drawControl(QStyle::CE_ComboBoxLabel, opt);
}

}  // namespace pos
