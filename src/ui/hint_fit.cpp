/*
 * Shrinks an entry's font until its placeholder fits the room the style leaves for text. A filter
 * object owned by the entry repeats this on each resize and font change. It measures from the font
 * last given from outside, not from the shrunk one, so the size recovers when the room does.
 */
#include "ui/hint_fit.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <cmath>

namespace pos::ui {

QFont font_fitting_hint(const QLineEdit* entry, QFont given) {
  QStyleOptionFrame frame;
  frame.initFrom(entry);
  frame.rect = entry->rect();
  frame.lineWidth = entry->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, entry);
  const QMargins margins = entry->textMargins();
  // The entry keeps two pixels clear on each side of its text.
  const int room =
      entry->style()->subElementRect(QStyle::SE_LineEditContents, &frame, entry).width() -
      margins.left() - margins.right() - 4;
  const QString hint = entry->placeholderText();
  // Rounded up, so 13 points may go down to 10 (9.75) and no further, even if the hint is still
  // too wide.
  const int least = static_cast<int>(std::ceil(given.pointSize() * 0.75));
  while (given.pointSize() > least && QFontMetrics(given).horizontalAdvance(hint) > room)
    given.setPointSize(given.pointSize() - 1);
  return given;
}

namespace {

class HintFit : public QObject {
 public:
  explicit HintFit(QLineEdit* entry) : QObject(entry), entry_(entry), given_(entry->font()) {
    entry->installEventFilter(this);
    fit();
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    // The filter's own setFont raises this event too; taken as given, the shrunk font would become
    // the new starting size and never grow back.
    if (event->type() == QEvent::FontChange && !fitting_) given_ = entry_->font();
    if (event->type() == QEvent::FontChange || event->type() == QEvent::Resize) fit();
    return false;
  }

 private:
  void fit() {
    if (fitting_) return;
    const QFont font = font_fitting_hint(entry_, given_);
    if (entry_->font() == font) return;
    fitting_ = true;
    entry_->setFont(font);
    fitting_ = false;
  }

  QLineEdit* entry_;
  QFont given_;
  bool fitting_ = false;
};

}  // namespace

void fit_font_to_hint(QLineEdit* entry) {
  if (entry) new HintFit(entry);
}

}  // namespace pos::ui
