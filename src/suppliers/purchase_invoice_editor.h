#pragma once
// Correcting a recorded purchase invoice: its lines (quantity and unit cost in place, removed,
// products added through a search), the amount paid, and one save that carries the change into
// stock, costs, the ledger row, its receipt and the supplier's debt.

#include <QString>
#include <functional>
#include <optional>

#include "suppliers/logic/purchase_corrections.h"
#include "ui/modal_window.h"

class QLabel;
class QLineEdit;

namespace pos {
class ArabicLabel;
class SearchList;
}  // namespace pos

namespace pos::suppliers {

class PurchaseEditorLines;

class PurchaseInvoiceEditor : public ModalWindow {
  Q_OBJECT

 public:
  // The editor reads the purchase first; one it cannot read shows why and opens nothing (null).
  static PurchaseInvoiceEditor* open(QWidget* parent, qint64 ledger_id, QString user_name,
                                     std::function<void()> on_saved);

  // The save button's action; the editor closes once the save is committed.
  void save_edit_purchase();
  // The add button's action: the product typed or chosen becomes the last line.
  void add_to_edit_list();
  void select_product_for_edit(int index);

  PurchaseEditorLines* lines() const { return lines_; }
  QLineEdit* search_entry() const { return edit_p_search_; }
  QLineEdit* qty_entry() const { return edit_p_qty_; }
  QLineEdit* cost_entry() const { return edit_p_cost_; }
  QLineEdit* paid_entry() const { return edit_paid_ent_; }
  QPushButton* add_button() const { return add_btn_; }
  QPushButton* save_button() const { return save_btn_; }
  SearchList* results() const { return results_; }
  QString total_text() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  PurchaseInvoiceEditor(QWidget* parent, PurchaseForEdit purchase, QString user_name,
                        std::function<void()> on_saved);
  QWidget* build_search_row();
  QWidget* build_footer();
  void on_edit_p_search_change();
  void update_edit_totals(double total);

  PurchaseForEdit purchase_;
  QString user_name_;
  std::function<void()> on_saved_;
  bool is_ltr_;
  std::vector<PickedProduct> found_;
  std::optional<PickedProduct> chosen_;
  QLineEdit* edit_p_search_ = nullptr;
  QLineEdit* edit_p_qty_ = nullptr;
  QLineEdit* edit_p_cost_ = nullptr;
  QPushButton* add_btn_ = nullptr;
  SearchList* results_ = nullptr;
  PurchaseEditorLines* lines_ = nullptr;
  ArabicLabel* edit_total_lbl_ = nullptr;
  QLineEdit* edit_paid_ent_ = nullptr;
  QPushButton* save_btn_ = nullptr;
};

}  // namespace pos::suppliers
