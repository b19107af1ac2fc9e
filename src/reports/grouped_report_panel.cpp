/*
 * Sets a title above a table and a chart area, and swaps what the chart area holds. show_loading,
 * show_note and render each empty it first through clear_chart_area, so it shows one thing at a
 * time: progress, a message, or the donut with its legend. Only render changes the table's rows,
 * so loading or a note leaves them standing. chart_ and legend_ point into the chart area and are
 * reset whenever it is emptied.
 */
#include "reports/grouped_report_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/format.h"
#include "core/translator.h"
#include "reports/donut_chart.h"
#include "reports/loading_panel.h"
#include "reports/report_colors.h"
#include "ui/arabic_label.h"
#include "ui/colors.h"
#include "ui/custom_tree_table.h"
#include "ui/fonts.h"
#include "ui/page_frame.h"
#include "ui/widget_style.h"

namespace pos::reports {

namespace {

const ColorPair kTitleText("#2c3e50", "#ecf0f1");
constexpr int kTablePanelWidth = 330;
constexpr int kLegendWidth = 250;

// The legend's colour mark: a filled circle on the report frame's fill.
class LegendMark : public QWidget {
 public:
  LegendMark(QWidget* parent, QColor color) : QWidget(parent), color_(color) {
    setObjectName(QStringLiteral("legend_mark"));
    setFixedSize(14, 14);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Resolved at each paint so that the mark's ground follows the colour mode; the circle keeps
    // its slice's colour.
    p.fillRect(rect(), resolve_qcolor(kReportFill));
    p.setPen(Qt::NoPen);
    p.setBrush(color_);
    // A 12-pixel circle in a 14-pixel square leaves a pixel all round, so the smoothed edge is not
    // cut.
    p.drawEllipse(QRectF(1, 1, 12, 12));
  }

 private:
  QColor color_;
};

QBoxLayout::Direction reading(bool is_ltr) {
  return is_ltr ? QBoxLayout::LeftToRight : QBoxLayout::RightToLeft;
}

}  // namespace

GroupedReportPanel::GroupedReportPanel(QWidget* parent, bool is_ltr, const QString& title,
                                       const QString& name_label, const QString& amount_label,
                                       const ComponentScaling& scaling)
    : QFrame(parent),
      is_ltr_(is_ltr),
      title_(title),
      name_label_(name_label),
      amount_label_(amount_label) {
  setObjectName(QStringLiteral("grouped_report"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(20, 10, 20, 20);
  column->setSpacing(10);

  auto* title_label = new QLabel(title, this);
  title_label->setObjectName(QStringLiteral("grouped_report_title"));
  title_label->setFont(cairo_font(16, true));
  ui_style::set_text_color(title_label, kTitleText);
  title_label->setAlignment((is_ltr ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
  column->addWidget(title_label);

  auto* body = new QHBoxLayout();
  body->setDirection(reading(is_ltr));
  body->setContentsMargins(0, 0, 0, 0);
  body->setSpacing(10);
  column->addLayout(body, 1);

  auto* table_panel = new QWidget(this);
  // The name is the same in both directions, though with is_ltr the panel stands at the left.
  table_panel->setObjectName(QStringLiteral("right_panel"));
  table_panel->setFixedWidth(kTablePanelWidth);
  auto* table_box = new QVBoxLayout(table_panel);
  table_box->setContentsMargins(0, 0, 0, 0);
  // The name first in the reading order, its amount after it: the name at the right in Arabic.
  table_ = new CustomTreeTable(table_panel, {QStringLiteral("amount"), QStringLiteral("name")});
  table_->heading(QStringLiteral("name"), name_label);
  table_->heading(QStringLiteral("amount"), amount_label);
  table_->column(QStringLiteral("name"), 170, QStringLiteral("center"));
  table_->column(QStringLiteral("amount"), 130, QStringLiteral("center"));
  // The columns are declared amount first, which puts the name at the right. Left to right only
  // the display order is changed, so render can insert (amount, label) in both cases.
  if (is_ltr) {
    table_->set_option(QStringLiteral("displaycolumns"),
                       {QStringLiteral("name"), QStringLiteral("amount")});
  }
  table_box->addWidget(table_);
  body->addWidget(table_panel);
  // Either scaling hook may be empty; the sizes set here then stay as they are.
  if (scaling.table) scaling.table(table_);

  chart_area_ = new QWidget(this);
  chart_area_->setObjectName(QStringLiteral("chart_parent"));
  chart_layout_ = new QVBoxLayout(chart_area_);
  chart_layout_->setContentsMargins(0, 0, 0, 0);
  // The table panel has a fixed width, so the stretch gives the chart area all the rest.
  body->addWidget(chart_area_, 1);
  if (scaling.widget) scaling.widget(title_label, std::nullopt, std::nullopt, 16, true);
}

void GroupedReportPanel::clear_chart_area() {
  // Dropped before the widgets go, so that chart() and legend_lines() never reach deleted labels
  // or a deleted donut.
  chart_ = nullptr;
  legend_.clear();
  while (QLayoutItem* item = chart_layout_->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      // Deletion waits for the event loop, so the widget is hidden now to keep it from showing
      // beside its replacement. It has to wait: a press on Cancel gets here from the loading
      // panel's own signal, which is still being delivered.
      w->hide();
      w->deleteLater();
    }
    // takeAt hands over the layout item alone; deleting it does not delete the widget.
    delete item;
  }
}

LoadingPanel* GroupedReportPanel::show_loading(const QString& text) {
  clear_chart_area();
  auto* loading = new LoadingPanel(chart_area_, text);
  chart_layout_->addWidget(loading, 1);
  // Owned by the chart area and gone after the next clear, so a caller that keeps it needs a
  // QPointer, as load has.
  return loading;
}

void GroupedReportPanel::show_note(const QString& text) {
  clear_chart_area();
  auto* note = new QLabel(text, chart_area_);
  note->setObjectName(QStringLiteral("chart_note"));
  note->setFont(cairo_font(14));
  note->setWordWrap(true);
  note->setAlignment(Qt::AlignCenter);
  ui_style::set_text_color(note, kTitleText);
  chart_layout_->addWidget(note, 1);
}

void GroupedReportPanel::render(const GroupedRows& rows, const ValueFormatter& formatter) {
  // Old rows go first, so a second render replaces the report instead of adding to it.
  for (const QString& id : table_->get_children()) table_->delete_item(id);
  for (const GroupedRow& row : rows) {
    // Values follow the declared column order, amount before name. The formatter affects the table
    // alone; the donut's centre uses format_amount.
    table_->insert({formatter ? formatter(row.amount) : format_amount(row.amount), row.label});
  }
  rows_ = rows;
  // Never set back: a later note or loading panel leaves it true, and rows() still returns the
  // last rendered rows.
  rendered_ = true;

  clear_chart_area();
  // One layout serves both the donut and the legend, so their colours, names and order agree.
  const DonutLayout layout = donut_layout(rows, _(QStringLiteral("rpt_other_label")));
  auto* holder = new QWidget(chart_area_);
  auto* row = new QHBoxLayout(holder);
  row->setDirection(reading(is_ltr_));
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(10);
  chart_ = new DonutChart(holder, layout);
  row->addWidget(chart_, 1);
  // The legend beside the donut rather than under it, so both fit the smallest screens whole.
  row->addWidget(make_legend(layout));
  chart_layout_->addWidget(holder, 1);
}

QWidget* GroupedReportPanel::make_legend(const DonutLayout& layout) {
  // Created without a parent; adding it to the row in render gives it to the holder, which is
  // deleted with the chart.
  const ScrollFrame scroll =
      transparent_scroll(nullptr, QStringLiteral("legend"), QStringLiteral("legend_inner"));
  scroll.area->setFixedWidth(kLegendWidth);
  QWidget* inner = scroll.inner;
  auto* lines = new QVBoxLayout(inner);
  lines->setContentsMargins(5, 0, 5, 0);
  lines->setSpacing(6);
  // With the equal stretch after the loop, this centres the lines vertically while they are fewer
  // than the height can hold.
  lines->addStretch(1);
  for (const DonutSlice& slice : layout.slices) {
    auto* line = new QHBoxLayout();
    line->setDirection(reading(is_ltr_));
    line->setContentsMargins(0, 0, 0, 0);
    line->addSpacing(6);
    line->addWidget(new LegendMark(inner, slice.color), 0, Qt::AlignVCenter);
    line->addSpacing(6);
    auto* name = new ArabicLabel(inner, slice.name);
    name->setFont(cairo_font(12, true));
    name->setWordWrap(true);
    name->setAlignment((is_ltr_ ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    ui_style::set_text_color(name, kTitleText);
    // The stretch lets a long name wrap in the free width and pushes the percentage to the line's
    // end.
    line->addWidget(name, 1);
    auto* share = new ArabicLabel(inner, percent_text(slice.percent));
    share->setFont(cairo_font(12));
    share->setStyleSheet(QStringLiteral("color: #7f8c8d;"));
    line->addWidget(share);
    line->addSpacing(6);
    lines->addLayout(line);
    // Added in slice order, so entry i belongs to slice i; clear_chart_area has emptied the list
    // before render gets here.
    legend_.emplace_back(name, share);
  }
  lines->addStretch(1);
  return scroll.area;
}

// Reads the labels themselves, so the list is empty while progress or a note is showing.
std::vector<std::pair<QString, QString>> GroupedReportPanel::legend_lines() const {
  std::vector<std::pair<QString, QString>> out;
  for (const auto& [name, share] : legend_) out.emplace_back(name->text(), share->text());
  return out;
}

}  // namespace pos::reports
