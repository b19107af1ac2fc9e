#pragma once
// The details of one table in an in-window dialog: its number and seats, saved after the number
// is checked against the other active tables, a delete after a question, and the table's QR code
// below.

#include <QObject>
#include <QPointer>

#include "restaurant/logic/floor_plan.h"

class QLineEdit;
class QWidget;

namespace pos {
class CloudSyncManager;
class ModalWindow;
}  // namespace pos

namespace pos::restaurant {

class TableDetailDialog : public QObject {
  Q_OBJECT

 public:
  // Opens over the window of `page` with the row as the floor loaded it; it lives as long as the
  // dialog.
  TableDetailDialog(QWidget* page, const RestaurantTable& row, CloudSyncManager* cloud_manager);

  ModalWindow* dialog() const { return dialog_; }

 signals:
  // Saved or deleted (the dialog has closed), or found gone: the cards need reloading.
  void table_changed();

 private:
  void save_changes();
  void delete_table();

  ModalWindow* dialog_ = nullptr;
  RestaurantTable row_;
  QLineEdit* number_entry_ = nullptr;
  QLineEdit* seats_entry_ = nullptr;
};

}  // namespace pos::restaurant
