#include "customers/customers_columns_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/db.h"
#include "core/translator.h"
#include "customers/crm_style.h"
#include "customers/logic/table_settings.h"
#include "ui/fonts.h"
#include "ui/message_box.h"

namespace pos {

CustomersColumnsDialog::CustomersColumnsDialog(QWidget* parent)
    : ModalWindow(parent, _(QStringLiteral("crm_columns_dialog_title")), 400, 550) {
  const bool ltr = is_ltr();
  const Qt::Alignment start =
      (ltr ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignAbsolute | Qt::AlignVCenter;
  QVBoxLayout* layout = content_layout();

  auto* header = new QLabel(_(QStringLiteral("crm_columns_dialog_header")), this);
  header->setFont(cairo_font(16, true));
  header->setWordWrap(true);
  header->setAlignment(Qt::AlignCenter);
  header->setContentsMargins(20, 20, 20, 10);
  layout->addWidget(header);

  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* list = new QWidget(scroll);
  auto* boxes = new QVBoxLayout(list);
  boxes->setContentsMargins(20, 10, 20, 10);
  boxes->setSpacing(6);
  const QSet<QString> hidden = customers::load_hidden_columns();
  for (const customers::ColumnDef& def : customers::customer_column_defs()) {
    auto* box = new QCheckBox(_(def.heading_key), list);
    box->setFont(cairo_font(13));
    box->setChecked(!hidden.contains(def.key));
    box->setLayoutDirection(ltr ? Qt::LeftToRight : Qt::RightToLeft);
    // The name and the actions are always shown.
    box->setEnabled(!customers::always_shown(def.key));
    boxes->addWidget(box, 0, start);
    boxes_.insert(def.key, box);
  }
  boxes->addStretch(1);
  scroll->setWidget(list);
  layout->addWidget(scroll, 1);

  save_btn_ = new QPushButton(_(QStringLiteral("save")), this);
  save_btn_->setFont(cairo_font(14, true));
  save_btn_->setFixedHeight(40);
  ui_style::style_button(save_btn_, crm_style::kSuccess, QStringLiteral("#27ae60"));
  connect(save_btn_, &QPushButton::clicked, this, &CustomersColumnsDialog::_save);
  layout->addSpacing(20);
  layout->addWidget(save_btn_);
  layout->addSpacing(20);
  save_btn_->setFocus();
}

void CustomersColumnsDialog::_save() {
  QSet<QString> hidden;
  for (auto it = boxes_.cbegin(); it != boxes_.cend(); ++it) {
    if (!it.value()->isChecked()) hidden.insert(it.key());
  }
  try {
    customers::save_hidden_columns(hidden);
  } catch (const std::exception& e) {
    show_error(dialog_win(), _(QStringLiteral("error")),
               _(QStringLiteral("crm_columns_save_failed"), {QString::fromUtf8(e.what())}));
    return;
  }
  emit saved();
  close_modal();
}

}  // namespace pos
