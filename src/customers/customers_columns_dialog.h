#pragma once
// The customers list's columns dialog: one box per column, the name and the actions always on.

#include <QHash>

#include "ui/modal_window.h"

class QCheckBox;
class QPushButton;

namespace pos {

class CustomersColumnsDialog : public ModalWindow {
  Q_OBJECT

 public:
  explicit CustomersColumnsDialog(QWidget* parent);

  // Stores the unticked columns and closes; a failed write shows an error and stays open.
  void _save();

  QCheckBox* box(const QString& key) const { return boxes_.value(key); }
  QPushButton* save_btn() const { return save_btn_; }

 signals:
  void saved();

 private:
  QHash<QString, QCheckBox*> boxes_;
  QPushButton* save_btn_ = nullptr;
};

}  // namespace pos
