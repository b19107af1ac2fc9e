#pragma once
// The dashboard's period bar: the typed range (from, to, Search) on the start side and the five
// quick periods on the end side, the chosen one in purple.

#include <QFrame>
#include <QString>
#include <array>
#include <vector>

#include "reports/report_tab_bar.h"

class QLineEdit;
class QPushButton;

namespace pos::reports {

// The quick periods, from the end edge of the bar inwards.
inline constexpr std::array<const char*, 5> kQuickFilterKeys = {
    "crm_filter_all", "crm_filter_today", "crm_filter_yesterday", "crm_filter_week",
    "crm_filter_month"};

class DashboardFilterBar : public QFrame {
  Q_OBJECT

 public:
  // `current_filter`: the key of the quick period to mark (ReportFilter). The entries show the
  // stored days, or the day of `today` where one is empty.
  DashboardFilterBar(QWidget* parent, bool is_ltr, const QString& current_filter,
                     const QString& custom_from, const QString& custom_to, const QString& today,
                     const RegisterScale& register_scale);

  QLineEdit* from_date_ent() const { return from_date_ent_; }
  QLineEdit* to_date_ent() const { return to_date_ent_; }
  QPushButton* search_button() const { return search_btn_; }
  // In the order of kQuickFilterKeys.
  QPushButton* quick_button(int index) const { return quick_buttons_.at(index); }
  bool quick_active(int index) const { return quick_active_.at(index); }

 signals:
  // The key of the pressed quick period (kQuickFilterKeys).
  void quick_filter_chosen(const QString& key);
  void search_requested();

 protected:
  // A press on either entry opens the calendar for it.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* date_entry(const QString& placeholder_key, const QString& text);

  QLineEdit* from_date_ent_ = nullptr;
  QLineEdit* to_date_ent_ = nullptr;
  QPushButton* search_btn_ = nullptr;
  std::vector<QPushButton*> quick_buttons_;
  std::vector<bool> quick_active_;
};

}  // namespace pos::reports
