#pragma once
// The Sales Log sub-view: customer and product search, a period with quick choices, text size,
// and the table of sales, newest first, fetched in batches as the view scrolls. The quick-period
// buttons take a second row when the controls do not fit one.

#include <QHash>
#include <QWidget>
#include <optional>

#include "customers/crm_table.h"
#include "customers/logic/sales_log.h"
#include "ui/latest_load.h"
#include "ui/live_scaling.h"

class QBoxLayout;
class QFrame;

namespace pos {
class OverflowBar;
}
class QLineEdit;
class QPushButton;

namespace pos {

class SalesLogView : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kBatchSize = 200;
  // Appends a batch to the records kept for `table` and gives the table one row per record.
  static void append_batch(CrmTable& table, std::vector<customers::SalesLogRow>& records,
                           std::vector<customers::SalesLogRow>&& rows);

  // `quick_period`: the label applied last on this page, or empty for "All".
  SalesLogView(QWidget* parent, QWidget* page, bool is_ltr, ScaleRegistrar register_scale,
               const QString& quick_period, bool edit_shown, bool details_shown);

  // Reloads from the first batch with the entries as they are now.
  void load_sales_log();
  // A quick-period button by its key (sales_log_period_keys): dates, marks, reload.
  void set_sales_log_filter(const QString& key);
  void adjust_font(int step);
  void set_scale(double scale);

  CrmTable* table() const { return table_; }
  QLineEdit* customer_entry() const { return customer_entry_; }
  QLineEdit* product_entry() const { return product_entry_; }
  QLineEdit* from_ent() const { return from_ent_; }
  QLineEdit* to_ent() const { return to_ent_; }
  QPushButton* search_btn() const { return search_btn_; }
  QPushButton* refresh_btn() const { return refresh_btn_; }
  QPushButton* filter_button(const QString& key) const { return filter_btns_.value(key); }
  QPushButton* font_button(int step) const { return step < 0 ? font_dec_btn_ : font_inc_btn_; }
  // The key of the quick period chosen.
  QString quick_period() const { return quick_period_; }
  bool quick_periods_on_second_row() const;
  bool has_more() const { return more_; }
  int font_delta() const { return table_->delta(); }

 signals:
  void quick_period_chosen(const QString& key);
  void edit_requested(qint64 sale_id);
  void details_requested(qint64 sale_id);
  // A batch reached the table; `first` for the first batch of a load.
  void rows_shown(int count, bool first);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void _apply_sales_log_quick_filter(const QString& key);
  QWidget* build_controls();
  QWidget* build_table();
  void fetch_more();
  void show_batch(std::vector<customers::SalesLogRow>&& rows, bool first);
  void load_failed(const QString& error);

  QWidget* page_;
  bool is_ltr_;
  ScaleRegistrar register_scale_;
  OverflowBar* controls_ = nullptr;
  QBoxLayout* first_row_ = nullptr;
  QWidget* quick_group_ = nullptr;
  QLineEdit* customer_entry_ = nullptr;
  QLineEdit* product_entry_ = nullptr;
  QLineEdit* from_ent_ = nullptr;
  QLineEdit* to_ent_ = nullptr;
  QPushButton* search_btn_ = nullptr;
  QPushButton* refresh_btn_ = nullptr;
  QPushButton* font_dec_btn_ = nullptr;
  QPushButton* font_inc_btn_ = nullptr;
  QHash<QString, QPushButton*> filter_btns_;
  QString quick_period_;
  CrmTable* table_ = nullptr;

  // The rows shown, in table order; the table's rows point into it.
  std::vector<customers::SalesLogRow> records_;
  LatestLoad loads_;
  customers::SalesLogFilter filter_;
  std::optional<customers::SalesLogCursor> cursor_;
  bool more_ = false;
  bool fetching_ = false;
};

}  // namespace pos
