#pragma once
// The supplier of the purchase: the search entry with its result list, the quick add, and the
// chosen supplier's previous debt. The choice is kept by id; editing the field drops it.

#include <QFrame>
#include <optional>
#include <vector>

#include "core/user.h"
#include "inventory/logic/purchase_search.h"
#include "ui/live_scaling.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace pos {
class ArabicLabel;
class SearchList;
}  // namespace pos

namespace pos::inventory {

class SupplierRow : public QFrame {
  Q_OBJECT

 public:
  SupplierRow(QWidget* parent, QWidget* page, bool is_ltr, std::optional<UserData> user,
              const ScaleRegistrar& scale = {});

  // The search, run on every edit of the field.
  void on_supplier_search_change();
  // Up, Down and Return of the field; false for any other key.
  bool handle_sup_keys(int key);
  void select_supplier(qint64 supplier_id, const QString& name);
  void add_new_supplier_window();
  // After a save: no supplier, previous debt 0.
  void reset();

  QString supplier_text() const;
  std::optional<qint64> chosen_id() const { return chosen_id_; }
  QLineEdit* entry() const { return entry_; }
  QPushButton* add_button() const { return add_btn_; }
  QLabel* prev_debt_label() const;
  SearchList* results() const { return results_; }
  const std::vector<SupplierMatch>& sup_results() const { return sup_results_; }

 signals:
  // The previous debt shown changed (a choice made or dropped).
  void debt_changed();
  // A supplier was chosen: the product search is next.
  void chosen();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void show_debt(double debt);

  std::optional<UserData> user_;
  QLineEdit* entry_ = nullptr;
  QPushButton* add_btn_ = nullptr;
  ArabicLabel* prev_debt_lbl_ = nullptr;
  SearchList* results_ = nullptr;
  std::vector<SupplierMatch> sup_results_;
  int sup_selected_idx_ = -1;
  std::optional<qint64> chosen_id_;
};

}  // namespace pos::inventory
