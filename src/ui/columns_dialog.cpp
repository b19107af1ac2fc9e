#include "ui/columns_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/translator.h"
#include "ui/caption.h"
#include "ui/fonts.h"
#include "ui/widget_style.h"

namespace pos {

ColumnsDialog::ColumnsDialog(QWidget* parent, const QString& title, const QString& header_text,
                             const std::vector<ColumnChoice>& choices, bool is_ltr)
    : ModalWindow(parent, title, 400, 550) {
  const Qt::Alignment start =
      (is_ltr ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignAbsolute | Qt::AlignVCenter;
  QVBoxLayout* layout = content_layout();

  auto* header = new QLabel(header_text, this);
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
  for (const ColumnChoice& choice : choices) {
    auto* box = new QCheckBox(ui::caption(choice.label), list);
    box->setFont(cairo_font(13));
    box->setChecked(choice.shown);
    box->setLayoutDirection(is_ltr ? Qt::LeftToRight : Qt::RightToLeft);
    box->setEnabled(!choice.fixed);
    boxes->addWidget(box, 0, start);
    boxes_.insert(choice.key, box);
    if (choice.fixed) fixed_.insert(choice.key);
  }
  boxes->addStretch(1);
  scroll->setWidget(list);
  layout->addWidget(scroll, 1);

  save_btn_ = new QPushButton(ui::caption(_(QStringLiteral("save"))), this);
  save_btn_->setFont(cairo_font(14, true));
  ui_style::style_button(save_btn_, ColorPair("#2ecc71"), ColorPair("#27ae60"));
  ui_style::hold_height(save_btn_, 40);
  connect(save_btn_, &QPushButton::clicked, this, &ColumnsDialog::save_requested);
  layout->addSpacing(20);
  layout->addWidget(save_btn_);
  layout->addSpacing(20);
  save_btn_->setFocus();
}

QSet<QString> ColumnsDialog::unticked() const {
  QSet<QString> keys;
  for (auto it = boxes_.cbegin(); it != boxes_.cend(); ++it) {
    if (!fixed_.contains(it.key()) && !it.value()->isChecked()) keys.insert(it.key());
  }
  return keys;
}

}  // namespace pos
