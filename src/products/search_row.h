#pragma once
// The search row of the products page: the search field at the start side and, from the end
// edge inwards, the filter, reload, columns, "A-" and "A+" buttons. Typing asks for a load
// 400 ms after the last change.

#include <QWidget>

#include "ui/live_scaling.h"

class QLineEdit;
class QPushButton;
class QTimer;

namespace pos::products {

class SearchRow : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kDebounceMs = 400;

  SearchRow(QWidget* parent, bool is_ltr, const ScaleRegistrar& register_scale);

  QString text() const;
  // Restarts the wait after a change of the text.
  void on_search_change();

  QLineEdit* search_entry() const { return search_entry_; }
  QPushButton* filter_btn() const { return filter_btn_; }
  QPushButton* refresh_btn() const { return refresh_btn_; }
  QPushButton* columns_btn() const { return columns_btn_; }
  QPushButton* font_button(int step) const { return step < 0 ? font_dec_btn_ : font_inc_btn_; }
  bool search_pending() const;

 signals:
  void search_requested();
  void filter_clicked();
  void refresh_clicked();
  void columns_clicked();
  void font_step(int step);

 private:
  QLineEdit* search_entry_ = nullptr;
  QPushButton* filter_btn_ = nullptr;
  QPushButton* refresh_btn_ = nullptr;
  QPushButton* columns_btn_ = nullptr;
  QPushButton* font_dec_btn_ = nullptr;
  QPushButton* font_inc_btn_ = nullptr;
  QTimer* search_job_ = nullptr;
};

}  // namespace pos::products
