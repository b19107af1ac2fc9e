/*
 * Stacks the text, bar and button in the middle of the panel, held there by equal stretches above
 * and below. The bar moves without a measure until set_progress first gets a positive total, then
 * fills step by step. A click on the button is only passed on as cancel_requested: nothing here
 * stops the work or hides the panel.
 */
#include "reports/loading_panel.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/translator.h"
#include "ui/caption.h"
#include "ui/colors.h"
#include "ui/fonts.h"
#include "ui/widget_style.h"

namespace pos::reports {

LoadingPanel::LoadingPanel(QWidget* parent, const QString& text) : QWidget(parent) {
  setObjectName(QStringLiteral("loading_panel"));
  auto* column = new QVBoxLayout(this);
  column->addStretch(1);
  label_ = new QLabel(text, this);
  label_->setFont(cairo_font(18));
  label_->setAlignment(Qt::AlignCenter);
  ui_style::set_text_color(label_, ColorPair("#2c3e50", "#ecf0f1"));
  column->addWidget(label_, 0, Qt::AlignHCenter);
  bar_ = new QProgressBar(this);
  bar_->setFixedSize(320, 14);
  bar_->setTextVisible(false);
  // Busy until the first step is done.
  bar_->setRange(0, 0);
  column->addSpacing(10);
  column->addWidget(bar_, 0, Qt::AlignHCenter);
  cancel_btn_ = new QPushButton(ui::caption(_(QStringLiteral("cancel"))), this);
  cancel_btn_->setFont(cairo_font(13, true));
  cancel_btn_->setMinimumSize(110, 34);
  cancel_btn_->setCursor(Qt::PointingHandCursor);
  cancel_btn_->setStyleSheet(
      QStringLiteral("QPushButton { background: gray; color: white; border: none; "
                     "border-radius: 8px; padding: 0 14px; }"
                     "QPushButton:hover { background: #e74c3c; }"));
  connect(cancel_btn_, &QPushButton::clicked, this, &LoadingPanel::cancel_requested);
  column->addSpacing(12);
  column->addWidget(cancel_btn_, 0, Qt::AlignHCenter);
  column->addStretch(1);
}

void LoadingPanel::set_progress(int done, int total) {
  // A total of 0 would set the range 0 to 0, which Qt shows as busy again.
  if (total <= 0) return;
  bar_->setRange(0, total);
  // Qt ignores values outside the range, so 7 of 6 is set as 6.
  bar_->setValue(std::clamp(done, 0, total));
}

}  // namespace pos::reports
