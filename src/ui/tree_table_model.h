#pragma once
// The row model of the table widget: flat rows with text ids, values in `columns` order, tags,
// one selected row and proportional column widths. It needs no view, so it is tested alone.

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QPoint>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "ui/colors.h"
#include "ui/logic/column_widths.h"

class QWidget;

namespace pos {

// Where a click on the table happened; the screen position serves menus opened at the click.
struct TableEvent {
  QPoint pos;
  QPoint global_pos;
  QWidget* widget = nullptr;
};

// Called with (row id, event) for a click on a cell of its column; true stops the row click.
using ColumnClickHandler = std::function<bool(const QString& row_id, const TableEvent& event)>;
using TableEventHandler = std::function<void(const TableEvent& event)>;

struct ButtonStyle {
  ColorPair fg_color{"#720eec"};
  ColorPair hover_color{"#5f0dc7"};
  ColorPair text_color{"white"};
};

struct RowItem {
  QVariantList values;
  QStringList tags;
  bool operator==(const RowItem&) const = default;
};

struct TableOptions {
  int row_height = 35;
  int font_size = 11;
  int header_font_size = 12;
  bool selectable = false;
  ColorPair select_color{"#720eec"};
  ColorPair header_fg_color{"#ecf0f1", "#2b2b2b"};
  ColorPair row_fg_color{"white", "#242424"};
  ColorPair fg_color{"transparent"};
  // The lines a heading may take before it is cut: a table of many columns lets its long
  // headings wrap once, and its header grows to hold them.
  int heading_lines = 1;
};

// A divider drag from its press: positions of the two columns, the pointer's screen x, their
// widths and the left header cell's pixel width at the press.
struct ResizeState {
  int left_idx = 0;
  int right_idx = 1;
  double start_x = 0;
  double left_w = 100;
  double right_w = 100;
  double ref_w_px = 1;
};

// A stored width as a layout weight: nearest whole number (halves to even), at least 1.
int grid_weight(double width);
// The two widths after the pointer moved to `screen_x`; always measured from the press.
std::pair<double, double> drag_widths(const ResizeState& state, double screen_x);

// Colours a row takes from its tags when it is built.
struct RowPaint {
  ColorPair text;
  ColorPair own_bg;
  QColor text_qcolor[2];
  QColor bg_qcolor[2];
};

// What rows built at one moment take from the table's registrations.
struct RowBuild {
  QHash<QString, QString> anchors;
  QHash<QString, ButtonStyle> buttons;
  QHash<QString, ColumnClickHandler> click_handlers;
  TableEventHandler double_click;
  int row_height = 35;
};

struct TableRow {
  QString id;
  QVariantList values;
  QStringList tags;
  std::shared_ptr<const RowPaint> paint;
  std::shared_ptr<const RowBuild> build;
  // What the table's owner keeps for a row inserted without values, such as the index of its
  // record: its cells then come from the cell source alone.
  qint64 key = -1;
  // Cell texts in display order where they no longer follow `values`; empty otherwise.
  QStringList cells;
  bool highlighted = false;
  bool removed = false;
  bool published = false;
  int pos = 0;
};

class TreeTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Role { RowIdRole = Qt::UserRole + 1, IsButtonRole, HighlightedRole };
  static constexpr double kDefaultWidth = 100;

  explicit TreeTableModel(const QStringList& columns, const TableOptions& options = {},
                          QObject* parent = nullptr);

  // Columns.
  const QStringList& columns() const { return columns_; }
  // Only stored: present rows keep their texts and `displaycolumns` stays.
  void set_columns(const QStringList& columns);
  const QStringList& displaycolumns() const { return displaycolumns_; }
  // Re-renders the header and rebuilds every row.
  void set_displaycolumns(const QStringList& columns);
  void heading(const QString& col, const QString& text = QString());
  QString heading_text(const QString& col) const { return headers_.value(col); }
  // Width 0 hides a displayed column; another width is stored as max(whole part, 1).
  void column(const QString& col, std::optional<double> width = std::nullopt,
              std::optional<QString> anchor = std::nullopt);
  double column_width(const QString& col) const;
  bool has_column_width(const QString& col) const { return col_widths_.contains(col); }
  QString column_anchor(const QString& col) const;
  // Weights of the displayed columns, left to right.
  std::vector<int> display_weights() const;
  // A drag stores both widths as they are, fractions included.
  void set_dragged_widths(const QString& left, double left_w, const QString& right, double right_w);

  // Registrations: they reach rows built from now on.
  void tag_configure(const QString& tag, const QVariantMap& options);
  void set_column_button(const QString& col, const ButtonStyle& style = {});
  void bind_column_click(const QString& col, ColumnClickHandler handler);
  void set_double_click(TableEventHandler handler);
  bool has_double_click() const { return static_cast<bool>(build_->double_click); }

  // Rows.
  // Room for `count` more rows, so a long list is appended without regrowing.
  void reserve(int count);
  QString insert(const QVariantList& values = {}, const QStringList& tags = {},
                 const QString& iid = QString(), const QString& reuse_id = QString());
  // A row of a long list under `iid`, carrying only `key`: no values to build per row.
  QString insert_keyed(qint64 key, const QString& iid);
  RowItem item(const QString& id) const;
  // Stores new values (cell texts change where the values reach) and/or tags; returns the
  // row's record only when neither is given.
  std::optional<RowItem> item(const QString& id, const std::optional<QVariantList>& values,
                              const std::optional<QStringList>& tags = std::nullopt);
  void delete_item(const QString& id);
  // Deletes every row at once: what deleting each would do, without the work per row.
  void clear();
  QStringList get_children() const;
  QStringList selection() const;
  void selection_set(const QString& id);
  QString focus(const std::optional<QString>& id = std::nullopt);
  QString prev(const QString& id) const;
  QString next(const QString& id) const;
  // Rebuilds every row in place under its id: current registrations, drawn unselected.
  void reflow_rows();

  bool contains(const QString& id) const { return live_row(id) != nullptr; }
  int size() const { return live_; }
  int next_id() const { return next_id_; }
  bool selectable() const { return options_.selectable; }
  const TableOptions& options() const { return options_; }
  bool is_highlighted(const QString& id) const;
  // The colours and build of a present row, or null.
  const TableRow* find(const QString& id) const;
  // Text shown in display column `col` of a row.
  QString cell_text(const TableRow& row, int col) const;
  // Makes the text of the cells a row's values do not reach, when they are drawn (called with
  // the row and the column's id): rows of a long list then carry no texts. Without a source
  // such cells are empty.
  using CellSource = std::function<QString(const TableRow& row, const QString& col)>;
  void set_cell_source(CellSource source) { cell_source_ = std::move(source); }

  // The pixels a cell's text takes as the view draws it (on its button when `button`): given by
  // the view, which holds the fonts. Cells are measured as their rows are published: those of
  // figures in every row, those of text in the first rows only, since text may be cut anyway.
  using CellMeasure = std::function<int(const QString& text, bool button)>;
  void set_cell_measure(CellMeasure measure);
  // What the cells shown so far ask of each displayed column, left to right: the widest of them,
  // and whether the column holds figures only (`cell_kind`). Headings are the view's to add.
  std::vector<ColumnFit> cell_fits() const;
  // A text column that gives way before the other text columns when the table is short of room
  // (`ColumnFit::gives_way`): a name, whose cut cells show it whole in their tool tips.
  void set_gives_way_first(const QString& col) { gives_way_ << col; }
  // A column whose cells draw buttons of their own rather than a measured text: the least width
  // they need, kept whole as a figure column's need is (a button cut reads as another word).
  void set_drawn_need(const QString& col, int pixels);
  // Measures every row again: the view's fonts changed.
  void measure_again();

  int row_height() const { return row_height_; }
  int font_size() const { return font_size_; }
  int header_font_size() const { return header_font_size_; }
  void set_sizes(int row_height, int font_size, int header_font_size);

  // Publishes pending inserts and deletes to views; runs by itself on the next event-loop turn.
  void flush();
  // Published row for views.
  const TableRow* row_at(int row) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 signals:
  // The header must be rendered again (texts or displayed columns).
  void header_changed();
  // Column weights changed; nothing is rebuilt.
  void widths_changed();

 private:
  std::shared_ptr<const RowPaint> paint_for(const QStringList& tags);
  TableRow& append_row(QString id, const QStringList& tags);
  void update_build(const std::function<void(RowBuild&)>& change);
  void update_value_index();
  void rebuild_rows();
  QStringList cell_texts(const TableRow& row) const;
  void schedule_flush();
  void compact();
  void emit_row_changed(const TableRow& row);
  TableRow* live_row(const QString& id) const;
  void index_ids() const;
  // Measures rows_[first, end); true when a column's fit changed.
  bool measure_rows(size_t first);
  bool measure_row(const TableRow& row);
  void forget_measures();

  TableOptions options_;
  QStringList columns_;
  QStringList displaycolumns_;
  std::vector<int> value_index_;  // position in `columns` of each displayed column
  QHash<QString, QString> headers_;
  QHash<QString, double> col_widths_;
  QHash<QString, QString> col_anchor_;
  QHash<QString, QVariantMap> tag_styles_;
  QHash<QString, std::shared_ptr<const RowPaint>> paint_cache_;
  std::shared_ptr<const RowPaint> untagged_paint_;
  std::shared_ptr<const RowBuild> build_;
  int row_height_;
  int font_size_;
  int header_font_size_;

  std::vector<std::shared_ptr<TableRow>> rows_;  // display order; null where a row was deleted
  std::vector<std::shared_ptr<TableRow>> published_;
  // Ids of rows_[0, indexed_): the rest are added at the first look-up, so a long list is
  // appended without a look-up table it may never need.
  mutable QHash<QString, TableRow*> by_id_;
  mutable size_t indexed_ = 0;
  CellSource cell_source_;
  CellMeasure measure_;
  struct ColumnCells {
    int widest = 0;
    bool figures = false;
    bool text = false;
  };
  std::vector<ColumnCells> column_cells_;  // per displayed column
  QStringList gives_way_;
  QHash<QString, int> drawn_needs_;
  int measured_rows_ = 0;
  int live_ = 0;
  int holes_ = 0;
  int next_id_ = 0;
  std::optional<QString> selected_;
  bool dirty_ = false;
  bool flush_scheduled_ = false;
};

}  // namespace pos
