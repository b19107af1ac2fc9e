#include "ui/hint_fit.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <cmath>

namespace pos::ui {

namespace {

class HintFit : public QObject {
 public:
  explicit HintFit(QLineEdit* entry) : QObject(entry), entry_(entry), given_(entry->font()) {
    entry->installEventFilter(this);
    fit();
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::FontChange && !fitting_) given_ = entry_->font();
    if (event->type() == QEvent::FontChange || event->type() == QEvent::Resize) fit();
    return false;
  }

 private:
  int room() const {
    QStyleOptionFrame frame;
    frame.initFrom(entry_);
    frame.rect = entry_->rect();
    frame.lineWidth = entry_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, entry_);
    const QMargins margins = entry_->textMargins();
    // The entry keeps two pixels clear on each side of its text.
    return entry_->style()->subElementRect(QStyle::SE_LineEditContents, &frame, entry_).width() -
           margins.left() - margins.right() - 4;
  }

  void fit() {
    if (fitting_) return;
    QFont font = given_;
    const QString hint = entry_->placeholderText();
    const int least = static_cast<int>(std::ceil(font.pointSize() * 0.75));
    const int width = room();
    while (font.pointSize() > least && QFontMetrics(font).horizontalAdvance(hint) > width)
      font.setPointSize(font.pointSize() - 1);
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
