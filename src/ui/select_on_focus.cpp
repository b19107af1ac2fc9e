#include "ui/select_on_focus.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QVariant>

namespace pos::ui {
namespace {

class SelectAllOnFocus : public QObject {
 public:
  explicit SelectAllOnFocus(QLineEdit* entry) : QObject(entry), entry_(entry) {
    entry->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != entry_) return false;
    switch (event->type()) {
      case QEvent::FocusIn:
        switch (static_cast<QFocusEvent*>(event)->reason()) {
          case Qt::MouseFocusReason:
            // The press that follows places the cursor: the release selects.
            clicked_in_ = true;
            break;
          case Qt::ActiveWindowFocusReason:
          case Qt::PopupFocusReason:
            break;
          default:
            entry_->selectAll();
        }
        break;
      case QEvent::MouseButtonRelease:
        if (clicked_in_) {
          clicked_in_ = false;
          if (!entry_->hasSelectedText()) entry_->selectAll();
        }
        break;
      case QEvent::FocusOut:
        clicked_in_ = false;
        break;
      default:
        break;
    }
    return false;
  }

 private:
  QLineEdit* entry_;
  bool clicked_in_ = false;
};

}  // namespace

void select_all_on_focus(QLineEdit* entry) {
  // Once per field, however often a form that reuses it asks.
  static const char* const kMark = "pos_selects_all_on_focus";
  if (!entry || entry->property(kMark).toBool()) return;
  entry->setProperty(kMark, true);
  new SelectAllOnFocus(entry);
}

}  // namespace pos::ui
