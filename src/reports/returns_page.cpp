/*
 * Shows returned lines in a table, with a status area above it for a loading panel or a note. The
 * constructor lays out title, status area and table; the owner then calls show_loading, and later
 * either fill with the rows or show_note. fill keeps the rows in pending_, and fill_slice moves
 * them to the table in portions, with next_ marking the first row not yet inserted. The status
 * area is cleared after the last portion, and then filled_all is emitted.
 */
#include "reports/returns_page.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "core/translator.h"
#include "reports/loading_panel.h"
#include "ui/colors.h"
#include "ui/custom_tree_table.h"
#include "ui/fonts.h"
#include "ui/logic/bidi_text.h"
#include "ui/widget_style.h"

namespace pos::reports {

namespace {

const ColorPair kHeadingText("#2c3e50", "#ecf0f1");
// Rows put in the table per event-loop turn: a few milliseconds of work.
constexpr size_t kSlice = 2000;

}  // namespace

ReturnsPage::ReturnsPage(QWidget* parent, bool is_ltr, const ComponentScaling& scaling)
    : QWidget(parent) {
  setObjectName(QStringLiteral("returns_page"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  auto* title = new QLabel(ic(_(QStringLiteral("rpt_returns_report_title"))), this);
  title->setObjectName(QStringLiteral("returns_title"));
  title->setFont(cairo_font(24, true));
  title->setAlignment((is_ltr ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
  ui_style::set_text_color(title, kHeadingText);
  column->addWidget(title);
  column->addSpacing(20);
  if (scaling.widget) scaling.widget(title, std::nullopt, std::nullopt, 24, true);

  status_box_ = new QVBoxLayout();
  status_box_->setContentsMargins(10, 0, 10, 0);
  column->addLayout(status_box_);

  QStringList names;
  for (const ReturnColumn& c : returns_columns(is_ltr)) {
    names << QString::fromLatin1(c.key);
    // Only the pointer is kept, so the key text must outlive the page, as a string literal does.
    // The order matches the table's columns, and fill_slice relies on that.
    keys_.push_back(c.key);
  }
  table_ = new CustomTreeTable(this, names);
  table_->setObjectName(QStringLiteral("returns_tree"));
  for (const ReturnColumn& c : returns_columns(is_ltr)) {
    const QString key = QString::fromLatin1(c.key);
    table_->heading(key, _(QString::fromLatin1(c.header_key)));
    table_->column(key, c.width, QStringLiteral("center"));
  }
  auto* table_box = new QVBoxLayout();
  table_box->setContentsMargins(10, 10, 10, 10);
  table_box->addWidget(table_);
  column->addLayout(table_box, 1);
  if (scaling.table) scaling.table(table_);
}

void ReturnsPage::clear_status() {
  // takeAt hands over the layout item, and deleting the item does not delete its widget, so the
  // two are released separately.
  while (QLayoutItem* item = status_box_->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      w->hide();
      // Deletion waits for the event loop because the widget may be the loading panel whose cancel
      // signal led here. Hiding it first takes it off the screen at once.
      w->deleteLater();
    }
    delete item;
  }
}

LoadingPanel* ReturnsPage::show_loading(const QString& text) {
  clear_status();
  auto* loading = new LoadingPanel(this, text);
  status_box_->addWidget(loading);
  return loading;
}

void ReturnsPage::show_note(const QString& text) {
  clear_status();
  auto* note = new QLabel(text, this);
  note->setObjectName(QStringLiteral("returns_note"));
  note->setFont(cairo_font(14));
  note->setWordWrap(true);
  note->setAlignment(Qt::AlignCenter);
  ui_style::set_text_color(note, kHeadingText);
  status_box_->addWidget(note);
}

void ReturnsPage::fill(std::vector<ReturnRow> rows) {
  pending_ = std::move(rows);
  next_ = 0;
  table_->model()->reserve(static_cast<int>(pending_.size()));
  fill_slice();
}

void ReturnsPage::fill_slice() {
  // For 4500 rows the slices end at 2000, 4000 and 4500. With no rows the loop is skipped and the
  // page finishes at once, inside the call to fill.
  const size_t end = std::min(pending_.size(), next_ + kSlice);
  QVariantList values;
  for (; next_ < end; ++next_) {
    values.clear();
    for (const char* key : keys_) values << returns_cell(pending_[next_], key);
    table_->insert(values);
  }
  if (next_ < pending_.size()) {
    // The rest on the next turns, so input and painting go on meanwhile.
    QTimer::singleShot(0, this, [this] { fill_slice(); });
    return;
  }
  pending_.clear();
  // clear keeps the capacity, so this asks for the memory of a long history to be given back.
  pending_.shrink_to_fit();
  clear_status();
  filled_ = true;
  emit filled_all();
}

QStringList ReturnsPage::row_texts(int index) const {
  QStringList out;
  const QStringList ids = table_->get_children();
  // An index outside the table gives an empty list.
  if (index < 0 || index >= ids.size()) return out;
  for (const QVariant& v : table_->item(ids.at(index)).values) out << v.toString();
  return out;
}

}  // namespace pos::reports
