#pragma once
// The customers list's columns dialog: one box per column, the name and the actions always on.

#include "ui/columns_dialog.h"

namespace pos {

class CustomersColumnsDialog : public ColumnsDialog {
  Q_OBJECT

 public:
  explicit CustomersColumnsDialog(QWidget* parent);

 signals:
  void saved();

 private:
  // Stores the unticked columns and closes; a failed write shows an error and stays open.
  void _save();
};

}  // namespace pos
