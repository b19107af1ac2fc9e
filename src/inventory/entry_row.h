#pragma once
// The entry row of one purchase line: the product search with its result list, quantity, unit
// (the piece or the product's bulk unit), purchase price with the piece cost beside it while a
// bulk unit is chosen, the four sale prices and the expiry date. The sale prices and the expiry
// take a second row when the first does not fit.

#include <QFrame>
#include <functional>
#include <optional>
#include <vector>

#include "inventory/logic/purchase_line.h"
#include "inventory/logic/purchase_search.h"
#include "ui/live_scaling.h"

class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace pos {
class SearchList;
}  // namespace pos

namespace pos::inventory {

class EntryRow : public QFrame {
  Q_OBJECT

 public:
  EntryRow(QWidget* parent, QWidget* page, bool is_ltr, const QString& unit_default,
           ScaleRegistrar scale = {});

  // Where the row reads the supplier text for its supplier-first check.
  void set_supplier_source(std::function<QString()> source) { supplier_text_ = std::move(source); }

  void on_p_search_change();
  // Up, Down and Return of the product field; false for any other key.
  bool handle_p_keys(int key);
  void select_product(const PurchaseProduct& product);
  void calculate_unit_cost();
  // The fields as typed, for a new line.
  PurchaseEntry purchase_entry() const;
  // Edit: the line back in the fields, its product the current selection.
  void load_line(const PurchaseLine& line);
  // After a line was added: empty fields, no product, the piece unit.
  void reset_after_add();
  // A button of another part (the photo import) placed just inside the add button.
  void set_import_button(QWidget* button);

  const std::optional<PurchaseProduct>& selected_product() const { return selected_; }
  qint64 unit_factor() const { return unit_factor_; }
  bool wrapped() const { return wrapped_; }
  // As narrow as the row gets with the prices on a row of their own.
  QSize minimumSizeHint() const override;
  const std::vector<PurchaseProduct>& p_results() const { return p_results_; }
  QLineEdit* search_entry() const { return p_search_; }
  QLineEdit* qty_entry() const { return p_qty_; }
  QComboBox* unit_combo() const { return p_unit_combo_; }
  QLineEdit* cost_entry() const { return p_cost_; }
  QWidget* unit_cost_box() const { return unit_cost_box_; }
  QLineEdit* unit_cost_entry() const { return p_unit_cost_ent_; }
  QLineEdit* price_entry() const { return p_price_; }
  QLineEdit* special_entry() const { return p_price_special_; }
  QLineEdit* wholesale_entry() const { return p_price_wholesale_; }
  QLineEdit* semi_entry() const { return p_price_semi_; }
  QLineEdit* expiry_entry() const { return p_expiry_; }
  QPushButton* add_button() const { return add_btn_; }
  // What is filled or pressed once a product is chosen: the suggestion lists keep clear of it.
  QList<QWidget*> next_fields() const;
  SearchList* results() const { return results_; }

 signals:
  void add_requested();
  // The product search was refused for want of a supplier.
  void supplier_missing();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* labeled_field(QWidget* parent, QHBoxLayout* row, const QString& caption_text,
                         QWidget* input);
  QLineEdit* field_entry(QWidget* parent, QHBoxLayout* row, const char* name, const char* key,
                         int width);
  void set_units(const std::optional<BulkUnit>& bulk, qint64 factor);
  bool supplier_first();
  // After a unit choice: the cost field turns into the cost of the unit chosen.
  void follow_unit_with_cost();
  int needed_width() const;
  void place_groups();

  bool is_ltr_;
  QString unit_default_;
  ScaleRegistrar scale_;
  std::function<QString()> supplier_text_;
  std::optional<PurchaseProduct> selected_;
  std::vector<PurchaseProduct> p_results_;
  int p_selected_idx_ = -1;
  qint64 unit_factor_ = 1;
  // The line taken back by Edit: a product chosen for it keeps the line's piece cost.
  std::optional<double> edited_piece_cost_;
  // Whether the cost field holds the cost of one bulk unit (else of one piece).
  bool cost_per_bulk_ = false;
  bool wrapped_ = false;

  QVBoxLayout* rows_ = nullptr;
  QHBoxLayout* first_ = nullptr;
  QHBoxLayout* second_ = nullptr;
  QWidget* main_group_ = nullptr;
  QWidget* price_group_ = nullptr;
  QLineEdit* p_search_ = nullptr;
  QLineEdit* p_qty_ = nullptr;
  QComboBox* p_unit_combo_ = nullptr;
  QLineEdit* p_cost_ = nullptr;
  QWidget* unit_cost_box_ = nullptr;
  QLineEdit* p_unit_cost_ent_ = nullptr;
  QLineEdit* p_price_special_ = nullptr;
  QLineEdit* p_price_wholesale_ = nullptr;
  QLineEdit* p_price_semi_ = nullptr;
  QLineEdit* p_price_ = nullptr;
  QLineEdit* p_expiry_ = nullptr;
  QPushButton* add_btn_ = nullptr;
  QWidget* import_btn_ = nullptr;
  SearchList* results_ = nullptr;
};

}  // namespace pos::inventory
