/*
 * Builds a small modal form with a low-stock box, an editable category list and one apply button.
 * Pressing the button turns the state of both inputs into a query, emits it through the applied
 * signal and closes the window. The choices given at construction are kept as a member, because
 * they fill the list first and are needed again to build the query.
 */
#include "products/advanced_filter_dialog.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/translator.h"
#include "ui/caption.h"
#include "ui/fonts.h"
#include "ui/widget_style.h"

namespace pos::products {

AdvancedFilterDialog::AdvancedFilterDialog(QWidget* parent, FilterChoices choices,
                                           const QString& primary_color)
    : ModalWindow(parent, _(QStringLiteral("pt_advanced_filter_title")), 400, 450),
      choices_(std::move(choices)) {
  const QFont medium = cairo_font(14, true);
  const QFont normal = cairo_font(13);
  auto* body = new QWidget(this);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(20, 10, 20, 20);
  column->setSpacing(12);

  auto* heading = new QLabel(_(QStringLiteral("pt_advanced_filter_heading")), body);
  heading->setObjectName(QStringLiteral("filter_heading"));
  heading->setFont(cairo_font(18, true));
  heading->setAlignment(Qt::AlignCenter);
  heading->setWordWrap(true);
  column->addWidget(heading);
  column->addSpacing(8);

  low_stock_var_ = new QCheckBox(ui::caption(_(QStringLiteral("pt_low_stock_only"))), body);
  low_stock_var_->setObjectName(QStringLiteral("low_stock_var"));
  low_stock_var_->setFont(normal);
  column->addWidget(low_stock_var_, 0, Qt::AlignHCenter);

  auto* label = new QLabel(_(QStringLiteral("inv_category_label")), body);
  label->setFont(medium);
  label->setAlignment(Qt::AlignCenter);
  column->addWidget(label);

  cat_combo_ = new QComboBox(body);
  cat_combo_->setObjectName(QStringLiteral("cat_combo"));
  cat_combo_->setEditable(true);
  // Typed text is taken as it stands, never added to the list.
  cat_combo_->setInsertPolicy(QComboBox::NoInsert);
  cat_combo_->setFont(normal);
  cat_combo_->view()->setFont(normal);
  // Read from the member, since the parameter was already moved from in the initializer list.
  cat_combo_->addItems(choices_.display_list);
  // The first entry is current from the start, so applying without touching the list hands on that
  // entry's text.
  cat_combo_->setCurrentIndex(0);
  ui_style::hold_height(cat_combo_, 36);
  cat_combo_->setMinimumWidth(260);
  column->addWidget(cat_combo_, 0, Qt::AlignHCenter);
  column->addStretch(1);

  apply_btn_ = new QPushButton(ui::caption(_(QStringLiteral("pt_apply_filter"))), body);
  apply_btn_->setObjectName(QStringLiteral("apply_btn"));
  apply_btn_->setFont(medium);
  // Measured after the font is set: a caption 200 px wide asks for 232, a short one keeps the
  // minimum of 180.
  apply_btn_->setMinimumWidth(
      std::max(180, apply_btn_->fontMetrics().horizontalAdvance(apply_btn_->text()) + 32));
  ui_style::style_button(apply_btn_, ColorPair(primary_color), ColorPair("#5a0bc0"));
  ui_style::hold_height(apply_btn_, 40);
  connect(apply_btn_, &QPushButton::clicked, this, &AdvancedFilterDialog::apply);
  column->addWidget(apply_btn_, 0, Qt::AlignHCenter);
  content_layout()->addWidget(body, 1);
  cat_combo_->setFocus();
}

// The query is emitted before the window closes, while the inputs are still there to be read.
// currentText() also returns typed text that matches no entry, so the choices go along with it to
// filter_query.
void AdvancedFilterDialog::apply() {
  emit applied(filter_query(low_stock_var_->isChecked(), cat_combo_->currentText(), choices_));
  close_modal();
}

}  // namespace pos::products
