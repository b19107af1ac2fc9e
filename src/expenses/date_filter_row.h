#pragma once
// The date filter above a list: four quick chips (Today, Week, Month, All) and a From / To range
// picked in calendars. It reads nothing itself; it keeps the bounds and says when they change.

#include <QWidget>
#include <array>

#include "expenses/logic/expense_store.h"
#include "ui/live_scaling.h"

class QDateEdit;
class QPushButton;

namespace pos::expenses {

class DateFilterRow : public QWidget {
  Q_OBJECT

 public:
  DateFilterRow(QWidget* parent, bool is_ltr, const ComponentScaling& scale);

  // The current bounds: none on both sides under All.
  const DateRange& range() const { return range_; }
  // Highlights the chip, sets its range and puts both calendars on today.
  void apply_quick_filter(QuickFilter filter, bool trigger_reload = true);
  // The range the two calendars show, no chip highlighted.
  void apply_custom_range();

  QPushButton* chip(QuickFilter filter) const;
  QDateEdit* from_edit() const { return from_; }
  QDateEdit* to_edit() const { return to_; }

 signals:
  void changed();

 private:
  void paint_chips(std::optional<QuickFilter> active);

  DateRange range_;
  std::array<QPushButton*, 4> chips_{};
  QDateEdit* from_ = nullptr;
  QDateEdit* to_ = nullptr;
};

}  // namespace pos::expenses
