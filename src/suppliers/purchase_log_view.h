#pragma once
// The purchase log tab: the product filter, the refresh and the text-size buttons over the
// ledger table of eight mirrored columns. It shows one supplier's history or every supplier's
// log, newest first, fetched in pages off the user-interface thread as the table scrolls.

#include <QWidget>
#include <array>
#include <optional>
#include <vector>

#include "suppliers/logic/supplier_ledger.h"
#include "ui/latest_load.h"
#include "ui/live_scaling.h"

class QLineEdit;
class QPushButton;

namespace pos {

class CustomTreeTable;

namespace suppliers {

// The translated words the log's rows share, made once per load.
struct LogRowTexts {
  LedgerLabels labels = ledger_labels();
  QString details;
  LogRowTexts();
};
// The text of a log row's cell in the table by column id (see column_ids); "" for others.
QString log_cell_text(const LedgerDisplayRow& row, const QString& column, const LogRowTexts& texts);

class PurchaseLogView : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kPageSize = 200;

  PurchaseLogView(QWidget* parent, bool is_ltr, const ScaleRegistrar& scale);

  // Reloads from the first page: every supplier's log with the filter as typed.
  void load_all_suppliers_history();
  // Reloads from the first page: the ledger of exactly that supplier.
  void load_supplier_history(const QString& name);
  // The step moves by -1 or +1 within -3..6, is stored, and the table takes its new sizes.
  void adjust_font(int step);
  // The page's live scale; the text step adds to the scaled sizes.
  void set_scale(double scale);

  CustomTreeTable* table() const { return table_; }
  QLineEdit* product_entry() const { return product_entry_; }
  QPushButton* refresh_button() const { return refresh_btn_; }
  QPushButton* font_button(int step) const { return step < 0 ? font_dec_btn_ : font_inc_btn_; }
  int font_delta() const { return delta_; }
  const std::vector<LedgerDisplayRow>& records() const { return records_; }
  bool has_more() const { return next_.has_value(); }
  // A load was started and its page has not reached the table yet.
  bool loading() const { return fetching_; }
  // The cell texts of a shown row, in logical order 7 (date) down to 0 (actions).
  QStringList row_texts(int index) const;
  // One table column id per logical column, 7 down to 0.
  static QStringList column_ids();

 signals:
  void refresh_requested();
  // The text step moved (or a click at a limit): the current view is drawn again.
  void font_step_changed();
  void details_requested(const pos::suppliers::LedgerDisplayRow& row);
  // A page reached the table; `first` for the first page of a load.
  void rows_shown(int count, bool first);

 private:
  QWidget* build_toolbar(const ScaleRegistrar& scale);
  void build_table();
  void start_load(bool first);
  void show_page(LedgerPage&& page, bool first);
  void apply_delta();
  // Column weights from the widest texts of the headings and of the first page's cells.
  void fit_columns();

  bool is_ltr_;
  double scale_ = 1.0;
  QLineEdit* product_entry_ = nullptr;
  QPushButton* refresh_btn_ = nullptr;
  QPushButton* font_dec_btn_ = nullptr;
  QPushButton* font_inc_btn_ = nullptr;
  CustomTreeTable* table_ = nullptr;
  int delta_ = 0;

  std::vector<LedgerDisplayRow> records_;
  LogRowTexts texts_;
  // The widest cell text of each column in the first page, in the order of the columns.
  std::array<QString, 8> widest_;
  LatestLoad loads_;
  LedgerQuery query_;
  std::optional<LedgerCursor> next_;
  bool fetching_ = false;
};

}  // namespace suppliers
}  // namespace pos
