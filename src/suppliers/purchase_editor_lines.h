#pragma once
// The lines of the purchase invoice editor: one row per line with its quantity and unit-cost
// entries, its total and a remove button, in a scrolling list. Typing in an entry recomputes
// that line's total and the sum at once; a text that is no number leaves both as they were
// (the save reads the entries and names such a line).

#include <QScrollArea>
#include <QString>
#include <optional>
#include <vector>

#include "suppliers/logic/purchase_corrections.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace pos::suppliers {

// One line on the editor, stored or added.
struct WorkingLine {
  std::optional<size_t> stored;  // index into the loaded lines
  QString name;                  // as stored; the row shows it in the interface language
  QString barcode;               // an added line's product
  double qty = 0;
  double cost = 0;
  double total = 0;
};

class PurchaseEditorLines : public QScrollArea {
  Q_OBJECT

 public:
  PurchaseEditorLines(QWidget* parent, bool is_ltr);

  void set_lines(std::vector<WorkingLine> lines);
  void add_line(const WorkingLine& line);
  // The sum of the line totals as last computed.
  double total() const;
  // The lines as the save reads them: each row's entries as typed.
  std::vector<EditedLine> edited_lines() const;

  int row_count() const { return static_cast<int>(rows_.size()); }
  QLineEdit* qty_entry(int row) const { return rows_.at(static_cast<size_t>(row)).qty; }
  QLineEdit* cost_entry(int row) const { return rows_.at(static_cast<size_t>(row)).cost; }
  QLabel* total_label(int row) const { return rows_.at(static_cast<size_t>(row)).total; }
  QLabel* name_label(int row) const { return rows_.at(static_cast<size_t>(row)).name; }
  QPushButton* remove_button(int row) const { return rows_.at(static_cast<size_t>(row)).remove; }

 signals:
  void total_changed(double total);

 private:
  struct Row {
    QWidget* frame = nullptr;
    QLabel* name = nullptr;
    QLineEdit* qty = nullptr;
    QLineEdit* cost = nullptr;
    QLabel* total = nullptr;
    QPushButton* remove = nullptr;
  };
  void refresh_edit_items_ui();
  void on_item_edit(QWidget* frame, bool qty, const QString& text);
  void remove_edit_item(QWidget* frame);
  int index_of(QWidget* frame) const;

  bool is_ltr_;
  QWidget* body_ = nullptr;
  QVBoxLayout* column_ = nullptr;
  std::vector<WorkingLine> lines_;
  std::vector<Row> rows_;
};

}  // namespace pos::suppliers
