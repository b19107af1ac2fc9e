#pragma once
// The dashboard's eighteen figure cards in five rows: sales, their payments, purchases, purchase
// payments, then expenses and the net profit.

#include <QString>
#include <QWidget>
#include <vector>

#include "reports/logic/dashboard_data.h"
#include "reports/report_tab_bar.h"
#include "reports/stat_icons.h"

class QLabel;

namespace pos::reports {

// What one card shows; the colour is its icon's.
struct CardSpec {
  QString title;
  QString value;
  QString icon;
  QString color;
};

// The cards of `data` in reading order, row by row (4, 4, 4, 4, 2).
std::vector<CardSpec> dashboard_cards(const DashboardData& data);

class DashboardCards : public QWidget {
  Q_OBJECT

 public:
  DashboardCards(QWidget* parent, bool is_ltr, const DashboardData& data, StatIconCache& icons,
                 const RegisterScale& register_scale);

  int count() const { return static_cast<int>(cards_.size()); }
  const CardSpec& card(int index) const { return cards_.at(index); }
  QLabel* value_label(int index) const { return value_labels_.at(index); }
  QLabel* icon_label(int index) const { return icon_labels_.at(index); }

 private:
  void create_card(QWidget* parent, const CardSpec& spec, StatIconCache& icons,
                   const RegisterScale& register_scale);

  bool is_ltr_;
  std::vector<CardSpec> cards_;
  std::vector<QLabel*> value_labels_;
  std::vector<QLabel*> icon_labels_;
};

}  // namespace pos::reports
