#include "products/products_columns_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/translator.h"
#include "products/logic/table_prefs.h"
#include "ui/fonts.h"
#include "ui/widget_style.h"

namespace pos::products {

ProductsColumnsDialog::ProductsColumnsDialog(QWidget* parent, bool is_ltr)
    : ModalWindow(parent, _(QStringLiteral("pt_columns_dialog_title")), 400, 550) {
  const Qt::Alignment start =
      (is_ltr ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignAbsolute | Qt::AlignVCenter;
  QVBoxLayout* layout = content_layout();

  auto* header = new QLabel(_(QStringLiteral("pt_columns_dialog_header")), this);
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
  boxes->setSpacing(12);
  const QSet<QString> hidden = load_hidden_columns();
  for (const ColumnDef& def : column_defs()) {
    const QString key = QString::fromLatin1(def.key);
    auto* box = new QCheckBox(_(QString::fromLatin1(def.heading_key)), list);
    box->setFont(cairo_font(13));
    box->setChecked(!hidden.contains(key));
    box->setLayoutDirection(is_ltr ? Qt::LeftToRight : Qt::RightToLeft);
    // The name column is always shown; its box only tells what is stored.
    box->setEnabled(key != QLatin1String("name"));
    boxes->addWidget(box, 0, start);
    vars_map_.insert(key, box);
  }
  boxes->addStretch(1);
  scroll->setWidget(list);
  layout->addWidget(scroll, 1);

  save_btn_ = new QPushButton(_(QStringLiteral("save")), this);
  save_btn_->setFont(cairo_font(14, true));
  save_btn_->setFixedHeight(40);
  ui_style::style_button(save_btn_, ColorPair("#2ecc71"), ColorPair("#27ae60"));
  connect(save_btn_, &QPushButton::clicked, this, &ProductsColumnsDialog::_save);
  layout->addSpacing(20);
  layout->addWidget(save_btn_);
  layout->addSpacing(20);
  save_btn_->setFocus();
}

void ProductsColumnsDialog::_save() {
  QSet<QString> hidden;
  for (auto it = vars_map_.cbegin(); it != vars_map_.cend(); ++it) {
    if (it.key() != QLatin1String("name") && !it.value()->isChecked()) hidden.insert(it.key());
  }
  // A failed store leaves the stored choice, which the table then shows: nothing is lost.
  store_hidden_columns(hidden);
  emit saved();
  close_modal();
}

}  // namespace pos::products
