/*
 * Fits table headings to their columns through one filter object that lives as long as the table.
 * It fits all labels at the start and whenever the table announces new headings, and a single
 * label when that is resized or gets another font. Each fit starts again from the table's base
 * size, so a heading grows back when its column widens.
 */
#include "ui/heading_fit.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>

#include "ui/custom_tree_table.h"
#include "ui/fonts.h"

namespace pos {

namespace {

constexpr int kFloor = 7;

void fit_heading(QLabel* label, int base_size) {
  QString full = label->property("full_text").toString();
  if (full.isEmpty()) {
    // Kept at the first fit: once the label shows a cut text, the rest could not be read back from
    // it.
    full = label->text();
    label->setProperty("full_text", full);
  }
  // A label 84 wide leaves 80: text 100 wide at 12 points, 90 at 11 and 80 at 10 settles at 10.
  const int room = label->width() - 4;
  int size = std::max(1, base_size);
  QFont font = cairo_font(size, true);
  while (size > kFloor && QFontMetrics(font).horizontalAdvance(full) > room)
    font = cairo_font(--size, true);
  const bool elides = QFontMetrics(font).horizontalAdvance(full) > room;
  const QString text = elides ? QFontMetrics(font).elidedText(full, Qt::ElideRight, room) : full;
  // Setting the font raises a font change, which lands here again with nothing left to do.
  if (label->font() != font) label->setFont(font);
  label->setProperty("pos_elides", elides);
  if (label->text() != text) label->setText(text);
  label->setToolTip(elides ? full : QString());
}

class HeadingFitter : public QObject {
 public:
  explicit HeadingFitter(CustomTreeTable* table) : QObject(table), table_(table) {
    // Connected after the table's own rendering, so the new labels exist when this runs.
    connect(table->model(), &TreeTableModel::header_changed, this, &HeadingFitter::watch);
    watch();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const auto type = event->type();
    if (type == QEvent::Resize || type == QEvent::FontChange) {
      auto* label = qobject_cast<QLabel*>(watched);
      // The filter stays on labels the table no longer lists; those are left alone.
      if (label && table_->header_labels().contains(label))
        fit_heading(label, table_->header_font_size());
    }
    return false;
  }

 private:
  void watch() {
    for (QLabel* label : table_->header_labels()) {
      // Installing the same filter again does not double it, so labels already watched may come
      // round again.
      label->installEventFilter(this);
      fit_heading(label, table_->header_font_size());
    }
  }

  CustomTreeTable* table_;
};

}  // namespace

void fit_table_headings(CustomTreeTable* table) { new HeadingFitter(table); }

}  // namespace pos
