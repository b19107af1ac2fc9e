#pragma once
// The table of the customers list and of the sales log: columns mirrored for the reading
// direction, an actions cell with its Edit and Details buttons, cells with their own font or a
// red figure, and text sizes from the table's step added to the live-scaled heading size.

#include <QHash>
#include <QLabel>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "customers/logic/table_settings.h"
#include "ui/custom_tree_table.h"

namespace pos {

class CrmTable : public CustomTreeTable {
  Q_OBJECT

 public:
  enum class Action { edit, details };

  struct CellFont {
    int base_size = 12;  // before the step
    bool bold = false;
  };

  // `defs` in definition order: the first stands at the end edge. Rows are `row_height` high
  // plus `row_step` pixels per step; the actions cell holds buttons of `button_size`, wider where
  // their texts need it, and its column keeps their width.
  CrmTable(QWidget* parent, const std::vector<customers::ColumnDef>& defs, bool is_ltr,
           int row_height, int row_step, QSize button_size);

  // Shows these columns (definition order) and no others.
  void set_visible_defs(const std::vector<customers::ColumnDef>& defs);
  void set_cell_font(const QString& key, CellFont font);
  // Rows carry the index of their record in the view's list; their texts are made from it when
  // they are drawn.
  using CellText = std::function<QString(int record, const QString& key)>;
  using IsRed = std::function<bool(int record)>;
  void set_cell_source(CellText text, IsRed red) {
    text_ = std::move(text);
    red_ = std::move(red);
  }
  // The same over a list of typed records that outlives the table's rows.
  template <class Record>
  void set_records(const std::vector<Record>* records,
                   QString (*text)(const Record&, const QString&), bool (*red)(const Record&)) {
    auto valid = [records](int r) { return r >= 0 && r < static_cast<int>(records->size()); };
    set_cell_source(
        [records, text, valid](int r, const QString& key) {
          return valid(r) ? text((*records)[r], key) : QString();
        },
        [records, red, valid](int r) { return valid(r) && red((*records)[r]); });
  }
  // The column whose text is red in the rows whose record says so.
  void set_red_column(const QString& key) { red_key_ = key; }
  void set_actions_shown(bool edit, bool details);
  bool action_shown(Action which) const;

  int delta() const { return delta_; }
  void set_delta(int delta);
  // The page's live scale: headings follow it, the step is added on top.
  void set_scale(double scale);
  int heading_font_size() const;
  int cell_font_size(const QString& key) const;

  // One row under the record's id.
  QString add_row(qint64 id, int record);
  // Room for that many more rows before a long list is added.
  void reserve_rows(int count);
  void clear_rows();
  int row_count() const { return static_cast<int>(get_children().size()); }
  QString cell(const QString& row_id, const QString& key) const;
  bool is_red(const QString& row_id) const;
  // The same for a row of the model.
  QString cell_of(const TableRow& row, const QString& key) const;
  bool is_red_row(const TableRow& row) const;

  // Where a button of a row stands in the body's viewport; empty when hidden or not on screen.
  QRect action_rect(const QString& row_id, Action which) const;
  // The buttons of a cell, outermost (end side) first.
  std::vector<std::pair<Action, QRect>> action_rects(const QRect& cell) const;
  bool is_ltr() const { return is_ltr_; }
  const QString& red_key() const { return red_key_; }
  std::optional<CellFont> own_font(const QString& key) const;

 signals:
  void action_clicked(qint64 id, CrmTable::Action which);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A heading wider than its column gets a smaller font, and elides only below a floor.
  void fit_heading(QLabel* label);
  void watch_headings();
  void apply_sizes();
  bool on_actions_click(const QString& row_id, const TableEvent& event);
  std::vector<Action> shown_actions() const;
  // A button's width: its given one, or what its text needs when wider.
  int action_width(Action which) const;
  // Measures the buttons; the actions column keeps their width whole.
  void update_actions_need();

  std::vector<customers::ColumnDef> defs_;
  QStringList keys_;
  bool is_ltr_;
  int base_row_height_;
  int row_step_;
  QSize button_size_;
  QHash<QString, CellFont> fonts_;
  QString red_key_;
  CellText text_;
  IsRed red_;
  std::array<int, 2> action_widths_{};  // Edit's, Details'
  bool show_edit_ = true;
  bool show_details_ = true;
  int delta_ = 0;
  double scale_ = 1.0;
};

}  // namespace pos
