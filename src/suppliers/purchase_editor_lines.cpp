/*
 * Shows invoice lines as editable rows and keeps their running total. Two vectors carry the state,
 * lines_ with the values and rows_ with the widgets, and entry i of one must always belong to
 * entry i of the other. Loading or adding lines rebuilds every row, while typing updates a single
 * line in place and removal drops one entry from both. Each accepted change ends in total_changed,
 * and edited_lines() later gives the save the raw text of the entries.
 */
#include "suppliers/purchase_editor_lines.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/format.h"
#include "core/product_names.h"
#include "core/text.h"
#include "ui/fonts.h"
#include "ui/select_on_focus.h"
#include "ui/text_direction.h"
#include "ui/widget_style.h"

namespace pos::suppliers {

PurchaseEditorLines::PurchaseEditorLines(QWidget* parent, bool is_ltr)
    : QScrollArea(parent), is_ltr_(is_ltr) {
  setObjectName(QStringLiteral("edit_items_frame"));
  setWidgetResizable(true);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  body_ = new QWidget(this);
  body_->setObjectName(QStringLiteral("edit_items_body"));
  ui_style::style_panel(qobject_cast<QFrame*>(this), ColorPair("white", "#242424"), 0);
  column_ = new QVBoxLayout(body_);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(4);
  // This stretch stays the last item of the column and keeps a short list packed at the top.
  column_->addStretch(1);
  setWidget(body_);
  setMinimumHeight(120);
}

// Replaces all lines. The signal goes out for an empty list too, so the listener then gets 0.
void PurchaseEditorLines::set_lines(std::vector<WorkingLine> lines) {
  lines_ = std::move(lines);
  refresh_edit_items_ui();
  emit total_changed(total());
}

void PurchaseEditorLines::add_line(const WorkingLine& line) {
  lines_.push_back(line);
  refresh_edit_items_ui();
  emit total_changed(total());
}

// Adds the stored totals and does not multiply again: a loaded line counts with the total it came
// with until its quantity or cost is edited.
double PurchaseEditorLines::total() const {
  double sum = 0;
  for (const WorkingLine& l : lines_) sum += l.total;
  return sum;
}

std::vector<EditedLine> PurchaseEditorLines::edited_lines() const {
  std::vector<EditedLine> out;
  for (size_t i = 0; i < lines_.size(); ++i) {
    const WorkingLine& l = lines_[i];
    // Takes the text and not the parsed numbers, so an entry that on_item_edit() ignored still
    // reaches the save as typed.
    out.push_back({l.stored, rows_[i].qty->text(), rows_[i].cost->text(), l.barcode, l.name});
  }
  return out;
}

void PurchaseEditorLines::refresh_edit_items_ui() {
  // Deleting the frame deletes the row's labels, entries and button with it, as its children. It
  // happens at once, so this must not run from a signal of one of those widgets.
  for (Row& r : rows_) delete r.frame;
  rows_.clear();
  for (const WorkingLine& line : lines_) {
    Row r;
    r.frame = new QWidget(body_);
    auto* row = new QHBoxLayout(r.frame);
    row->setDirection(is_ltr_ ? QBoxLayout::LeftToRight : QBoxLayout::RightToLeft);
    row->setContentsMargins(10, 2, 10, 2);
    row->setSpacing(10);
    // Only the label is translated. line.name keeps the stored name, and that is what
    // edited_lines() returns.
    const ProductNameTranslations names = get_product_name_translations(line.name);
    r.name =
        new QLabel(get_localized_product_name(line.name, names.name_en, names.name_fr), r.frame);
    r.name->setObjectName(QStringLiteral("edit_line_name"));
    r.name->setMinimumWidth(120);
    // With the width hint ignored, a long name cannot widen the row; it takes the space left over,
    // and the tooltip holds the full text.
    r.name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    r.name->setProperty("pos_elides", true);
    r.name->setToolTip(r.name->text());
    r.name->setAlignment((is_ltr_ ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    apply_text_direction(r.name);
    r.qty = new QLineEdit(format_amount_plain(line.qty), r.frame);
    r.qty->setObjectName(QStringLiteral("edit_line_qty"));
    r.qty->setFixedWidth(80);
    r.cost = new QLineEdit(format_amount_plain(line.cost), r.frame);
    r.cost->setObjectName(QStringLiteral("edit_line_cost"));
    r.cost->setFixedWidth(100);
    for (QLineEdit* e : {r.qty, r.cost}) {
      e->setAlignment(Qt::AlignCenter);
      ui::select_all_on_focus(e);
      apply_text_direction(e);
    }
    r.total = new QLabel(format_amount(line.total), r.frame);
    r.total->setObjectName(QStringLiteral("edit_line_total"));
    r.total->setMinimumWidth(100);
    r.total->setAlignment(Qt::AlignCenter);
    r.remove = new QPushButton(QStringLiteral("❌"), r.frame);
    r.remove->setObjectName(QStringLiteral("edit_line_remove"));
    r.remove->setFixedWidth(36);
    r.remove->setAutoDefault(false);
    ui_style::style_button(r.remove, ColorPair("#e74c3c"), ColorPair("#c0392b"), "white", 6);
    row->addWidget(r.name, 1);
    row->addWidget(r.qty);
    row->addWidget(r.cost);
    row->addWidget(r.total);
    row->addStretch(0);
    row->addWidget(r.remove);
    // The handlers capture the frame and not the row number, because numbers shift on removal:
    // once row 0 is gone, row 2 is row 1.
    QWidget* frame = r.frame;
    connect(r.qty, &QLineEdit::textEdited, this,
            [this, frame](const QString& t) { on_item_edit(frame, true, t); });
    connect(r.cost, &QLineEdit::textEdited, this,
            [this, frame](const QString& t) { on_item_edit(frame, false, t); });
    connect(r.remove, &QPushButton::clicked, this, [this, frame] { remove_edit_item(frame); });
    // Inserts before the closing stretch: with two rows the count is 3, so the third row goes in
    // at 2.
    column_->insertWidget(column_->count() - 1, r.frame);
    rows_.push_back(r);
  }
}

// Gives -1 for a frame that is no longer in rows_, and both callers then do nothing.
int PurchaseEditorLines::index_of(QWidget* frame) const {
  const auto it =
      std::find_if(rows_.begin(), rows_.end(), [frame](const Row& r) { return r.frame == frame; });
  return it == rows_.end() ? -1 : static_cast<int>(it - rows_.begin());
}

void PurchaseEditorLines::on_item_edit(QWidget* frame, bool qty, const QString& text) {
  const int i = index_of(frame);
  if (i < 0) return;
  // An emptied entry is 0; a text that is no number changes nothing until it is one.
  const auto value = text.trimmed().isEmpty() ? std::optional<double>(0.0) : parse_amount(text);
  if (!value) return;
  // `qty` tells which entry was edited; the other value stays as last accepted. With a cost of
  // 2.5, typing 3 as the quantity makes the total 7.5.
  WorkingLine& line = lines_[static_cast<size_t>(i)];
  (qty ? line.qty : line.cost) = *value;
  line.total = line.qty * line.cost;
  rows_[static_cast<size_t>(i)].total->setText(format_amount(line.total));
  emit total_changed(total());
}

void PurchaseEditorLines::remove_edit_item(QWidget* frame) {
  const int i = index_of(frame);
  if (i < 0) return;
  // Erased here and from rows_ below, so the two vectors keep matching by index.
  lines_.erase(lines_.begin() + i);
  // Removed after the click that asked for it has returned.
  rows_[static_cast<size_t>(i)].frame->hide();
  rows_[static_cast<size_t>(i)].frame->deleteLater();
  rows_.erase(rows_.begin() + i);
  emit total_changed(total());
}

}  // namespace pos::suppliers
