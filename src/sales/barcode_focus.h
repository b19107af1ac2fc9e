#pragma once
// Keeps the cashier's keyboard in the barcode entry: after the last dialog or preview over the
// sales page closes, by key or mouse, and whenever the focus lands on a button or bar outside
// the page (the sync bar's toggle after a preview), the next scan goes to the entry.

#include <QObject>
#include <QPointer>

class QLineEdit;
class QWidget;

namespace pos::sales {

class BarcodeFocus : public QObject {
  Q_OBJECT

 public:
  // `page` is the sales page, `entry` its barcode entry; both outlive nothing here.
  BarcodeFocus(QWidget* page, QLineEdit* entry);

 private:
  void on_focus_changed(QWidget* now);
  // `stray`: asked for by a focus that landed outside the page.
  void focus_entry_later(bool stray);
  bool keeps_focus(const QWidget* now) const;
  bool page_in_front() const;

  QPointer<QWidget> page_;
  QPointer<QLineEdit> entry_;
  QPointer<QObject> stack_;
};

}  // namespace pos::sales
