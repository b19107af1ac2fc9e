/*
 * Shows a running job's text, a progress bar, an optional step line and a cancel button. The
 * dialog does no work itself: the owner feeds it through set_progress and listens to
 * cancel_requested. The bar starts in its busy state and becomes a measured one at the first
 * report with a positive total.
 */
#include "products/tools_progress_dialog.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/translator.h"
#include "ui/caption.h"
#include "ui/fonts.h"
#include "ui/widget_style.h"

namespace pos::products {

ToolsProgressDialog::ToolsProgressDialog(QWidget* parent, const QString& title, const QString& text,
                                         const QString& step_key)
    : ModalWindow(parent, title, 440, 260), step_key_(step_key) {
  auto* body = new QWidget(this);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(20, 10, 20, 16);
  column->setSpacing(10);
  column->addStretch(1);
  auto* label = new QLabel(text, body);
  label->setObjectName(QStringLiteral("progress_text"));
  label->setFont(cairo_font(14, true));
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  column->addWidget(label);
  bar_ = new QProgressBar(body);
  bar_->setObjectName(QStringLiteral("progress_bar"));
  bar_->setFixedHeight(14);
  bar_->setTextVisible(false);
  // An equal minimum and maximum of 0 makes QProgressBar show a busy indicator.
  bar_->setRange(0, 0);
  column->addWidget(bar_);
  step_ = new QLabel(body);
  step_->setObjectName(QStringLiteral("progress_step"));
  step_->setFont(cairo_font(12));
  step_->setAlignment(Qt::AlignCenter);
  // Room is reserved for two six-digit numbers, so the line does not change width as the counts
  // grow. With no step key the "cancel" text is measured instead, which does not show because the
  // label is then hidden.
  step_->setMinimumWidth(
      step_->fontMetrics().horizontalAdvance(
          _(step_key_.isEmpty() ? QStringLiteral("cancel") : step_key_, {999999, 999999})) +
      8);
  step_->setVisible(!step_key_.isEmpty());
  column->addWidget(step_);
  cancel_ = new QPushButton(ui::caption(_(QStringLiteral("cancel"))), body);
  cancel_->setObjectName(QStringLiteral("cancel_btn"));
  cancel_->setFont(cairo_font(13, true));
  cancel_->setMinimumWidth(
      std::max(120, cancel_->fontMetrics().horizontalAdvance(cancel_->text()) + 32));
  ui_style::style_button(cancel_, ColorPair("gray"), ColorPair("#e74c3c"));
  ui_style::hold_height(cancel_, 36);
  // A click only emits the signal; closing the dialog and stopping the job are left to the
  // receiver.
  connect(cancel_, &QPushButton::clicked, this, &ToolsProgressDialog::cancel_requested);
  column->addWidget(cancel_, 0, Qt::AlignHCenter);
  column->addStretch(1);
  content_layout()->addWidget(body, 1);
}

void ToolsProgressDialog::set_progress(int done, int total) {
  // A range of 0 to 0 would turn the bar back to busy, so a report without a total is dropped.
  if (total <= 0) return;
  bar_->setRange(0, total);
  // QProgressBar ignores a value outside its range, so 12 of 10 is clamped to 10 and the bar still
  // reaches its end.
  bar_->setValue(std::clamp(done, 0, total));
  if (!step_key_.isEmpty()) step_->setText(_(step_key_, {done, total}));
}

}  // namespace pos::products
