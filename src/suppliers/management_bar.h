#pragma once
// The supplier management tab's row: the supplier search with its in-page results list, the
// five action buttons and the chosen supplier's current debt. The keys act on release, as the
// search does; the list closes on Escape, on a choice and whenever the user works elsewhere.

#include <QFrame>
#include <vector>

#include "inventory/logic/purchase_search.h"
#include "ui/live_scaling.h"

class QLineEdit;
class QPushButton;

namespace pos {

class ArabicLabel;
class SearchList;

namespace suppliers {

class ManagementBar : public QFrame {
  Q_OBJECT

 public:
  // `page`: the widget the results list is drawn over.
  ManagementBar(QWidget* parent, QWidget* page, bool is_ltr, const ScaleRegistrar& scale);

  // The search, on every key release in the field.
  void on_supplier_search_change();
  // Up, Down and Return; false for any other key.
  bool handle_sup_keys(int key);
  void select_supplier(qint64 supplier_id, const QString& name);
  void close_results();
  // The chosen supplier: the field's text, trimmed; empty when none.
  QString selected_name() const;
  void set_selected_name(const QString& name);
  void show_debt(double debt);

  QLineEdit* entry() const { return entry_; }
  SearchList* results() const { return results_; }
  ArabicLabel* balance_label() const { return balance_lbl_; }
  QPushButton* history_button() const { return history_btn_; }
  QPushButton* edit_button() const { return edit_btn_; }
  QPushButton* pay_button() const { return pay_btn_; }
  QPushButton* add_button() const { return add_btn_; }
  QPushButton* recalc_button() const { return recalc_btn_; }
  int highlighted() const { return selected_idx_; }

 signals:
  void history_requested();
  void edit_requested();
  void pay_requested();
  void add_requested();
  void recalc_requested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* entry_ = nullptr;
  QPushButton* history_btn_ = nullptr;
  QPushButton* edit_btn_ = nullptr;
  QPushButton* pay_btn_ = nullptr;
  QPushButton* add_btn_ = nullptr;
  QPushButton* recalc_btn_ = nullptr;
  ArabicLabel* balance_lbl_ = nullptr;
  SearchList* results_ = nullptr;
  std::vector<inventory::SupplierMatch> sup_results_;
  int selected_idx_ = -1;
};

}  // namespace suppliers
}  // namespace pos
