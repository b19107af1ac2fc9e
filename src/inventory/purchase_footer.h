#pragma once
// The foot of the purchase form: the bill total, the amount paid now, the supplier's debt after
// this purchase and the save button, which always stays in view.

#include <QFrame>

#include "ui/live_scaling.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace pos {
class ArabicLabel;
}

namespace pos::inventory {

class PurchaseFooter : public QFrame {
  Q_OBJECT

 public:
  PurchaseFooter(QWidget* parent, bool is_ltr, const ScaleRegistrar& scale = {});

  void show_figures(double total, double new_debt);
  // After a save: "0" paid.
  void reset();

  QString paid_text() const;
  QLineEdit* paid_entry() const { return paid_entry_; }
  QLabel* total_label() const;
  QLabel* new_debt_label() const;
  QPushButton* save_button() const { return save_btn_; }

 signals:
  void paid_edited();
  void save_requested();

 private:
  ArabicLabel* total_lbl_ = nullptr;
  QLineEdit* paid_entry_ = nullptr;
  ArabicLabel* new_debt_lbl_ = nullptr;
  QPushButton* save_btn_ = nullptr;
};

}  // namespace pos::inventory
