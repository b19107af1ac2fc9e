#pragma once
// The frame every grouped report shares: a title, the (amount, name) table on the reading-start
// side and, beside it, the chart area: loading and Cancel while the rows are read, then the
// donut with its legend. The profit, staff and inventory reports use it as well.

#include <QFrame>
#include <QString>
#include <functional>

#include "reports/logic/donut_slices.h"
#include "reports/logic/grouped_reports.h"
#include "ui/live_scaling.h"

class QLabel;
class QVBoxLayout;

namespace pos {
class CustomTreeTable;
}

namespace pos::reports {

class DonutChart;
class LoadingPanel;

// What the table's amount column shows for an amount; format_amount when not given.
using ValueFormatter = std::function<QString(double)>;

class GroupedReportPanel : public QFrame {
  Q_OBJECT

 public:
  GroupedReportPanel(QWidget* parent, bool is_ltr, const QString& title, const QString& name_label,
                     const QString& amount_label, const ComponentScaling& scaling);

  // Where the chart goes; a result for a chart area that is gone is dropped.
  QWidget* chart_area() const { return chart_area_; }
  CustomTreeTable* table() const { return table_; }

  // Replaces what the chart area shows.
  LoadingPanel* show_loading(const QString& text);
  void show_note(const QString& text);
  // Fills the table with every row and draws the chart of the same rows.
  void render(const GroupedRows& rows, const ValueFormatter& formatter = {});

  bool rendered() const { return rendered_; }
  const GroupedRows& rows() const { return rows_; }
  QString title() const { return title_; }
  QString name_label() const { return name_label_; }
  QString amount_label() const { return amount_label_; }
  DonutChart* chart() const { return chart_; }
  // The legend's lines, in order: (name, percentage).
  std::vector<std::pair<QString, QString>> legend_lines() const;

 private:
  void clear_chart_area();
  QWidget* make_legend(const DonutLayout& layout);

  bool is_ltr_;
  QString title_;
  QString name_label_;
  QString amount_label_;
  CustomTreeTable* table_ = nullptr;
  QWidget* chart_area_ = nullptr;
  QVBoxLayout* chart_layout_ = nullptr;
  DonutChart* chart_ = nullptr;
  std::vector<std::pair<QLabel*, QLabel*>> legend_;
  GroupedRows rows_;
  bool rendered_ = false;
};

}  // namespace pos::reports
