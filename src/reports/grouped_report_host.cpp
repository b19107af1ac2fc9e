/*
 * Builds report panels and fills them with rows read by a background job. create_grouped_report
 * returns the panel's chart area, which callers pass back to load or render as the handle from
 * which the panel is found again. load shows the progress panel, starts the job and ends in a
 * rendered report or a note. Widgets may be deleted during the wait, so the callbacks hold them by
 * QPointer and test them first.
 */
#include "reports/grouped_report_host.h"

#include <QLayout>
#include <stdexcept>

#include "core/translator.h"
#include "reports/loading_panel.h"
#include "ui/custom_tree_table.h"

namespace pos::reports {

namespace {

// Relies on the chart area being a direct child of its panel. Wrapping it in another widget would
// give null here, and load and render would then return without doing anything.
GroupedReportPanel* panel_of(QWidget* chart_parent) {
  return chart_parent ? qobject_cast<GroupedReportPanel*>(chart_parent->parentWidget()) : nullptr;
}

}  // namespace

GroupedReportHost::GroupedReportHost(QObject* owner, bool is_ltr, ComponentScaling scaling)
    : owner_(owner), is_ltr_(is_ltr), scaling_(std::move(scaling)), job_(owner, QString()) {}

QWidget* GroupedReportHost::create_grouped_report(QWidget* parent, const QString& title,
                                                  const QString& name_label,
                                                  const QString& amount_label) {
  const QString amount =
      amount_label.isEmpty() ? _(QStringLiteral("rpt_sale_amount_label")) : amount_label;
  auto* panel = new GroupedReportPanel(parent, is_ltr_, title, name_label, amount, scaling_);
  if (parent->layout()) parent->layout()->addWidget(panel);
  panel_ = panel;
  tree_ = panel->table();
  return panel->chart_area();
}

void GroupedReportHost::_render_grouped_report(const GroupedRows& rows,
                                               const QPointer<QWidget>& chart_parent,
                                               const ValueFormatter& formatter) {
  if (!chart_parent || !tree_) return;
  GroupedReportPanel* panel = panel_of(chart_parent);
  if (!panel) return;
  panel->render(rows, formatter);
}

void GroupedReportHost::load(QWidget* chart_parent, const QString& loading_text,
                             const QString& error_prefix, GroupedRead read,
                             ValueFormatter formatter) {
  GroupedReportPanel* panel = panel_of(chart_parent);
  if (!panel) return;
  const QPointer<QWidget> area(chart_parent);
  QPointer<LoadingPanel> loading = panel->show_loading(loading_text);
  // The loading panel is also the context object, so the connection ends with it. A press after
  // the job has finished does nothing, which keeps the note from replacing a result. The lambda
  // uses the host, which must outlive the loading panel.
  QObject::connect(loading, &LoadingPanel::cancel_requested, loading, [this, area] {
    if (!job_.running()) return;
    job_.cancel();
    if (GroupedReportPanel* p = panel_of(area))
      p->show_note(_(QStringLiteral("rpt_load_cancelled")));
  });
  job_.start<GroupedRows>(
      [read = std::move(read), error_prefix](JobControl& job) {
        job.progress(0, 2);
        // Connecting and reading both sit inside the try, so either failure gets the prefix:
        // "Sales: " and "timeout" become "Sales: timeout".
        try {
          db::Connection conn = job.connect();
          GroupedRows rows = read(conn);
          job.progress(2, 2);
          return rows;
        } catch (const std::exception& e) {
          throw std::runtime_error(error_prefix.toStdString() + e.what());
        }
      },
      [this, area, formatter = std::move(formatter)](GroupedRows rows) {
        _render_grouped_report(rows, area, formatter);
      },
      [loading](int done, int total) {
        // A note or a newer load may have replaced the panel by the time progress arrives.
        if (loading) loading->set_progress(done, total);
      },
      [area](const QString&) {
        // The reason passed in is left unnamed and unused; the chart area shows only the general
        // translated text.
        if (GroupedReportPanel* p = panel_of(area))
          p->show_note(_(QStringLiteral("rpt_report_load_failed")));
      });
}

// Leaves the chart area as it is, unlike the Cancel button, which also puts up a note.
void GroupedReportHost::cancel() { job_.cancel(); }

}  // namespace pos::reports
