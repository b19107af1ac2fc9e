#pragma once
// The Customers sub-view: the controls (add, balance filter, search, period, refresh, text size,
// columns), the quick periods and the customers table. Loads run off the user-interface thread;
// the newest wins and the table keeps its rows until it arrives.

#include <QHash>
#include <QPointer>
#include <QWidget>

#include "customers/crm_table.h"
#include "customers/customers_columns_dialog.h"
#include "customers/logic/customer_list.h"
#include "ui/latest_load.h"
#include "ui/live_scaling.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace pos {

class CustomersView : public QWidget {
  Q_OBJECT

 public:
  // Which customer windows exist: the buttons of the others are hidden.
  struct Shown {
    bool add = true;
    bool edit = true;
    bool details = true;
  };

  CustomersView(QWidget* parent, QWidget* page, bool is_ltr, ScaleRegistrar register_scale,
                Shown shown);

  // Reloads the table from the database and the controls as they are now.
  void load_customers();
  // Writes the period of a quick-period mode into the date entries and marks its button.
  void set_customers_date_filter(const QString& mode, bool reload = true);
  // One press of "A-" (-1) or "A+" (+1).
  void adjust_font(int step);
  void open_columns_dialog();
  // The columns shown follow the stored choice again.
  void rebuild_header();
  void set_scale(double scale);

  CrmTable* table() const { return table_; }
  QComboBox* balance_filter() const { return balance_filter_; }
  QLineEdit* search_entry() const { return search_entry_; }
  QLineEdit* from_date_ent() const { return from_date_ent_; }
  QLineEdit* to_date_ent() const { return to_date_ent_; }
  QPushButton* add_btn() const { return add_btn_; }
  QPushButton* search_btn() const { return search_btn_; }
  QPushButton* refresh_cloud_btn() const { return refresh_cloud_btn_; }
  QPushButton* columns_btn() const { return columns_btn_; }
  QPushButton* font_button(int step) const { return step < 0 ? font_dec_btn_ : font_inc_btn_; }
  QPushButton* date_button(const QString& mode) const { return date_btns_.value(mode); }
  QString active_period() const { return active_mode_; }
  int font_delta() const { return table_->delta(); }
  CustomersColumnsDialog* columns_dialog() const { return columns_dialog_; }

 signals:
  void add_requested();
  void edit_requested(qint64 customer_id);
  void details_requested(qint64 customer_id);
  void refresh_requested();
  // A load reached the table with this many rows.
  void rows_shown(int count);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* build_controls();
  QWidget* build_quick_periods();
  QWidget* build_table();

  QWidget* page_;
  bool is_ltr_;
  ScaleRegistrar register_scale_;
  QComboBox* balance_filter_ = nullptr;
  QLineEdit* search_entry_ = nullptr;
  QLineEdit* from_date_ent_ = nullptr;
  QLineEdit* to_date_ent_ = nullptr;
  QPushButton* add_btn_ = nullptr;
  QPushButton* search_btn_ = nullptr;
  QPushButton* refresh_cloud_btn_ = nullptr;
  QPushButton* font_dec_btn_ = nullptr;
  QPushButton* font_inc_btn_ = nullptr;
  QPushButton* columns_btn_ = nullptr;
  QHash<QString, QPushButton*> date_btns_;
  QString active_mode_;
  CrmTable* table_ = nullptr;
  QPointer<CustomersColumnsDialog> columns_dialog_;
  // The rows shown, in table order; the table's rows point into it.
  std::vector<customers::CustomerListRow> records_;
  LatestLoad loads_;
};

}  // namespace pos
