/*
 * Builds a modal question with a list of target categories and two buttons, and hands the id of
 * the chosen category to a callback. The constructor lays out the widgets and fills the combo box
 * and a name-to-id map from the same targets. Confirming looks the combo's current text up in that
 * map, so the text decides and not the selected index. The dialog closes first and the callback
 * runs last; cancelling closes without calling it.
 */
#include "products/reassign_picker.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/translator.h"
#include "ui/caption.h"
#include "ui/fonts.h"
#include "ui/form_rows.h"
#include "ui/text_direction.h"
#include "ui/widget_style.h"

namespace pos::products {

namespace {

// The given width is only a minimum: a longer translation widens the button. With width 100 and a
// text 90 pixels wide the minimum becomes 90 + 24 = 114.
QPushButton* picker_button(QWidget* parent, const QString& text, int width, const char* fill) {
  auto* b = new QPushButton(ui::caption(text), parent);
  b->setFont(cairo_font(kDefaultFontPointSize, true));
  b->setMinimumWidth(std::max(width, b->fontMetrics().horizontalAdvance(text) + 24));
  // In a QDialog Qt lets Enter press an auto-default button; with this off, Enter in the editable
  // list does not trigger confirm or cancel that way.
  b->setAutoDefault(false);
  b->setCursor(Qt::PointingHandCursor);
  ui_style::style_button(b, ColorPair(fill), ColorPair(fill), "white", 8);
  ui_style::hold_height(b, 40);
  return b;
}

// Room for the question when a long name wraps it past two lines.
int picker_height(const QString& message) {
  // The font and the 380 pixel width must match those of message_ in the constructor, or the
  // measured wrapping differs from what the label shows.
  const QFontMetrics metrics(cairo_font(14, true));
  const int text =
      metrics.boundingRect(QRect(0, 0, 380, 100000), Qt::TextWordWrap | Qt::AlignCenter, message)
          .height();
  // The 280 minimum holds for texts up to 48 pixels high; a text of 100 pixels gives 232 + 100 =
  // 332.
  return std::max(280, 232 + text);
}

}  // namespace

// The base class needs the height before the label exists, so the message is composed twice, here
// and for message_. Both must use the same key and arguments.
ReassignPicker::ReassignPicker(QWidget* parent, const QString& category_name, int count,
                               const std::vector<CategoryTarget>& targets,
                               std::function<void(qint64 target)> on_chosen)
    : ModalWindow(parent, _(QStringLiteral("inv_reassign_category_title")), 450,
                  picker_height(_(count_key(QStringLiteral("inv_reassign_category_msg"), count),
                                  {category_name, count}))),
      on_chosen_(std::move(on_chosen)) {
  // When the base is already closing nothing is built, and the widget accessors return null.
  if (is_closing()) return;
  auto* frame = new QWidget(this);
  frame->setAttribute(Qt::WA_TranslucentBackground);
  auto* column = new QVBoxLayout(frame);
  column->setContentsMargins(25, 20, 25, 20);
  column->setSpacing(0);

  message_ = new QLabel(
      _(count_key(QStringLiteral("inv_reassign_category_msg"), count), {category_name, count}),
      frame);
  message_->setObjectName(QStringLiteral("reassign_message"));
  message_->setFont(cairo_font(14, true));
  message_->setWordWrap(true);
  message_->setFixedWidth(380);
  message_->setAlignment(Qt::AlignCenter);
  add_centred(column, message_);
  column->addSpacing(15 + 10);

  target_combo_ = new QComboBox(frame);
  target_combo_->setObjectName(QStringLiteral("target_combo"));
  target_combo_->setEditable(true);
  // Without NoInsert, Enter would add the typed text to the list as a new entry that has no id in
  // the map.
  target_combo_->setInsertPolicy(QComboBox::NoInsert);
  target_combo_->setFont(cairo_font(14));
  ui_style::hold_height(target_combo_, 38);
  target_combo_->view()->setFont(cairo_font(13));
  apply_text_direction(target_combo_->lineEdit());
  // Names are unique, so the map loses none; shown as stored in every language.
  for (const CategoryTarget& target : targets) {
    target_display_to_id_.insert(target.name, target.id);
    target_combo_->addItem(target.name);
  }
  // With no targets nothing is selected and the map is empty, so confirming does nothing.
  target_combo_->setCurrentIndex(targets.empty() ? -1 : 0);
  column->addWidget(target_combo_);
  column->addSpacing(10 + 15);

  confirm_btn_ =
      picker_button(frame, _(QStringLiteral("inv_reassign_confirm_btn")), 160, "#2ecc71");
  confirm_btn_->setObjectName(QStringLiteral("reassign_confirm_btn"));
  cancel_btn_ = picker_button(frame, _(QStringLiteral("inv_cancel_btn")), 100, "#e74c3c");
  cancel_btn_->setObjectName(QStringLiteral("reassign_cancel_btn"));
  // From the right edge in every language: confirm outermost, cancel to its left.
  auto* row = new QHBoxLayout();
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(20);
  row->addStretch(1);
  row->addWidget(cancel_btn_);
  row->addWidget(confirm_btn_);
  column->addLayout(row);
  column->addStretch(1);
  content_layout()->addWidget(frame, 1);

  connect(confirm_btn_, &QPushButton::clicked, this, &ReassignPicker::confirm_reassign);
  connect(cancel_btn_, &QPushButton::clicked, this, &ReassignPicker::close_modal);
}

void ReassignPicker::confirm_reassign() {
  if (is_closing()) return;
  // The match is exact, including case and spaces, because the list is editable and may hold a
  // half-typed name.
  const auto found = target_display_to_id_.constFind(target_combo_->currentText());
  if (found == target_display_to_id_.constEnd()) return;
  const qint64 target = *found;
  // The id and the callback are copied to locals so that nothing is read from the dialog's members
  // once it has been closed.
  const std::function<void(qint64)> on_chosen = on_chosen_;
  // Closed before anything is written: a later failure is reported with no picker open.
  close_modal();
  if (on_chosen) on_chosen(target);
}

}  // namespace pos::products
