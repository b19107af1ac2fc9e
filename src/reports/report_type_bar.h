#pragma once
// A row of report-type buttons from the reading-start side, the chosen one in purple; a press
// names the type, and the page draws itself again for it.

#include <QString>
#include <QWidget>
#include <span>
#include <vector>

#include "reports/report_tab_bar.h"

class QPushButton;

namespace pos::reports {

struct SubReport {
  const char* value;    // stored as the page's choice
  const char* caption;  // translation key
};

class ReportTypeBar : public QWidget {
  Q_OBJECT

 public:
  ReportTypeBar(QWidget* parent, bool is_ltr, std::span<const SubReport> types,
                const QString& chosen, int button_width, const RegisterScale& register_scale);

  int count() const { return static_cast<int>(buttons_.size()); }
  QPushButton* button(int index) const { return buttons_.at(index); }
  bool is_active(int index) const { return active_.at(index); }
  // The chosen type's button (the first one when none is chosen).
  QPushButton* active_button() const;

 signals:
  void type_chosen(const QString& value);

 private:
  std::vector<QPushButton*> buttons_;
  std::vector<bool> active_;
};

}  // namespace pos::reports
