#pragma once
// A grouped report's donut: the slices on the report frame's own fill, the total and the currency
// symbol in the hole. Drawn for 420 pixels and scaled down to the room it gets, never up.

#include <QString>
#include <QWidget>

#include "reports/logic/donut_slices.h"

namespace pos::reports {

class DonutChart : public QWidget {
  Q_OBJECT

 public:
  DonutChart(QWidget* parent, DonutLayout layout);

  const DonutLayout& layout() const { return layout_; }
  QString centre_amount_text() const { return amount_text_; }
  QString currency_text() const { return currency_text_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  DonutLayout layout_;
  QString amount_text_;
  QString currency_text_;
};

}  // namespace pos::reports
