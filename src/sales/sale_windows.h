#pragma once
// The two windows of one saved sale, opened from the customers screen's sales log: the read-only
// details card that prints the sale again, and the editor that corrects or deletes it.

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "core/user.h"
#include "sales/logic/sale_correction.h"
#include "sales/logic/sale_details.h"
#include "ui/modal_window.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace pos::sales {

class InvoiceDetailsPopup : public ModalWindow {
  Q_OBJECT

 public:
  // Shows at once; an unknown id gives an empty card.
  InvoiceDetailsPopup(QWidget* parent, qint64 invoice_id);

  void print_receipt();
  void print_delivery_receipt();
  void print_formal_invoice();

  const std::optional<SaleDetails>& invoice() const { return invoice_; }
  QPushButton* receipt_button() const { return receipt_btn_; }

 private:
  void build_content();
  printing::InvoiceDocument invoice_document() const;

  qint64 invoice_id_;
  std::optional<SaleDetails> invoice_;  // line names in the interface language
  QPushButton* receipt_btn_ = nullptr;
};

class EditSalePopup : public ModalWindow {
  Q_OBJECT

 public:
  // Reads the sale, then shows the editor; null when it cannot open (no such sale, a stored line
  // that does not read, a database error), after saying so.
  static EditSalePopup* open(QWidget* parent, qint64 invoice_id, const UserData& user_data = {},
                             std::function<void()> on_saved = {});

  void save_changes();
  void delete_invoice();
  void recalculate();

  struct Row {
    int id = 0;
    QFrame* frame = nullptr;
    QLineEdit* qty = nullptr;
    QLineEdit* price = nullptr;
    QLabel* total = nullptr;
    QPushButton* remove = nullptr;
  };
  const std::vector<Row>& rows() const { return rows_; }
  void remove_row(int line_id);
  QLineEdit* paid_entry() const { return paid_ent_; }
  QLabel* totals_label() const { return total_lbl_; }
  QPushButton* save_button() const { return save_btn_; }
  QPushButton* delete_button() const { return delete_btn_; }
  QPushButton* cancel_button() const { return cancel_btn_; }

 private:
  EditSalePopup(QWidget* parent, SaleForEdit sale, const UserData& user_data,
                std::function<void()> on_saved);
  void create_widgets();
  void add_line_row(QVBoxLayout* lines, const EditableLine& line);
  void show_refusal(const CorrectionResult& result);
  void finish(const QString& message);

  SaleForEdit invoice_;
  QString user_name_;
  std::function<void()> on_saved_;
  std::vector<Row> rows_;
  QLineEdit* paid_ent_ = nullptr;
  QLabel* total_lbl_ = nullptr;
  QPushButton* save_btn_ = nullptr;
  QPushButton* delete_btn_ = nullptr;
  QPushButton* cancel_btn_ = nullptr;
};

}  // namespace pos::sales
