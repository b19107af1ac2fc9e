#pragma once
// Builds grouped panels for a page and fills them from the background: the newest panel's table
// is the page's `tree`, rows are read on one job slot (a newer load drops the older one), and a
// result whose chart area is gone is dropped.

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

#include "core/db.h"
#include "reports/grouped_report_panel.h"
#include "reports/logic/grouped_reports.h"
#include "ui/background_job.h"
#include "ui/custom_tree_table.h"
#include "ui/live_scaling.h"

namespace pos::reports {

using GroupedRead = std::function<GroupedRows(db::Connection& conn)>;

class GroupedReportHost {
 public:
  GroupedReportHost(QObject* owner, bool is_ltr, ComponentScaling scaling);

  // The panel inside `parent` (filling it); an empty `amount_label` takes "Sale Amount".
  // Returns its chart area.
  QWidget* create_grouped_report(QWidget* parent, const QString& title, const QString& name_label,
                                 const QString& amount_label = QString());
  // Fills the panel of `chart_parent`; nothing happens when it is gone or no panel was built.
  void render(const GroupedRows& rows, const QPointer<QWidget>& chart_parent,
              const ValueFormatter& formatter = {}) {
    _render_grouped_report(rows, chart_parent, formatter);
  }
  // Reads the rows on the background, with progress and Cancel in the chart area. A failure
  // prints `error_prefix` and the reason on the console and leaves the table empty.
  void load(QWidget* chart_parent, const QString& loading_text, const QString& error_prefix,
            GroupedRead read, ValueFormatter formatter = {});
  void cancel();
  bool loading() const { return job_.running(); }

  CustomTreeTable* tree() const { return tree_; }
  GroupedReportPanel* panel() const { return panel_; }

 private:
  void _render_grouped_report(const GroupedRows& rows, const QPointer<QWidget>& chart_parent,
                              const ValueFormatter& formatter);

  QPointer<QObject> owner_;
  bool is_ltr_;
  ComponentScaling scaling_;
  LatestJob job_;
  QPointer<CustomTreeTable> tree_;
  QPointer<GroupedReportPanel> panel_;
};

}  // namespace pos::reports
