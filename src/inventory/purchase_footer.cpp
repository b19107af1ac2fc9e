#include "inventory/purchase_footer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/format.h"
#include "core/translator.h"
#include "inventory/inventory_style.h"
#include "ui/arabic_label.h"
#include "ui/fonts.h"
#include "ui/select_on_focus.h"
#include "ui/widget_style.h"

namespace pos::inventory {

PurchaseFooter::PurchaseFooter(QWidget* parent, bool is_ltr, const ScaleRegistrar& scale)
    : QFrame(parent) {
  setObjectName(QStringLiteral("footer"));
  ui_style::style_panel(this, kBlockColor, 15);
  QHBoxLayout* row = start_row(is_ltr, 8);
  setLayout(row);
  row->setContentsMargins(15, 8, 15, 8);
  // The two figures one above the other at the start, growing into the stretch towards the
  // paid entry; the entry and the save button hold to the end edge, so neither moves as the
  // total grows (a click aimed at the entry would land elsewhere).
  auto* figures = new QVBoxLayout;
  figures->setSpacing(0);
  total_lbl_ = new ArabicLabel(this);
  total_lbl_->setObjectName(QStringLiteral("p_total_lbl"));
  total_lbl_->setFont(cairo_font(14, true));
  new_debt_lbl_ = new ArabicLabel(this);
  new_debt_lbl_->setObjectName(QStringLiteral("new_debt_lbl"));
  new_debt_lbl_->setFont(cairo_font(14, true));
  ui_style::set_text_color(new_debt_lbl_, ColorPair("red", "#ff6b6b"));
  const Qt::Alignment side = Qt::AlignAbsolute | (is_ltr ? Qt::AlignLeft : Qt::AlignRight);
  total_lbl_->setAlignment(side | Qt::AlignVCenter);
  new_debt_lbl_->setAlignment(side | Qt::AlignVCenter);
  scaled(scale, total_lbl_, std::nullopt, 14, true);
  scaled(scale, new_debt_lbl_, std::nullopt, 14, true);
  figures->addWidget(total_lbl_);
  figures->addWidget(new_debt_lbl_);
  row->addLayout(figures);
  row->addStretch(1);
  row->addSpacing(20);
  QLabel* paid_label = caption(this, _(QStringLiteral("inv_paid_amount_label")), 12);
  paid_label->setObjectName(QStringLiteral("paid_amount_lbl"));
  scaled(scale, paid_label, std::nullopt, 12);
  row->addWidget(paid_label);
  paid_entry_ = entry(this, "paid_entry", QString(), is_ltr);
  paid_entry_->setText(QStringLiteral("0"));
  ui::select_all_on_focus(paid_entry_);
  paid_entry_->setFixedWidth(140);
  scaled(scale, paid_entry_, 36, 12);
  row->addWidget(paid_entry_);
  row->addSpacing(12);
  save_btn_ = button(this, "confirm_purchase_btn", _(QStringLiteral("inv_confirm_purchase_btn")),
                     kPrimaryColor, ColorPair("#5f0dc7"), 13);
  ui_style::hold_height(save_btn_, 40);
  scaled(scale, save_btn_, 40, 13, true);
  row->addWidget(save_btn_);
  show_figures(0, 0);
  connect(paid_entry_, &QLineEdit::textEdited, this, &PurchaseFooter::paid_edited);
  connect(save_btn_, &QPushButton::clicked, this, &PurchaseFooter::save_requested);
}

void PurchaseFooter::show_figures(double total, double new_debt) {
  total_lbl_->configure(_(QStringLiteral("inv_total_label"), {format_currency(total)}));
  new_debt_lbl_->configure(_(QStringLiteral("inv_new_debt_label"), {format_currency(new_debt)}));
}

void PurchaseFooter::reset() { paid_entry_->setText(QStringLiteral("0")); }

QString PurchaseFooter::paid_text() const { return paid_entry_->text(); }
QLabel* PurchaseFooter::total_label() const { return total_lbl_; }
QLabel* PurchaseFooter::new_debt_label() const { return new_debt_lbl_; }

}  // namespace pos::inventory
