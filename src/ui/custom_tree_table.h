#pragma once
// The table of the list screens: a header of proportional columns over a scrolling body of flat
// rows, built on the row model of tree_table_model.h so that large lists stay smooth.

#include <QFont>
#include <QFrame>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <array>
#include <optional>

#include "ui/tree_table_model.h"

class QLabel;
class QTableView;

namespace pos {

class TreeTableBody;
class TreeTableHeader;

class CustomTreeTable : public QFrame {
  Q_OBJECT

 public:
  // Width of the divider between two header cells, and of the gap between two row cells.
  static constexpr int DIVIDER_PX = 8;
  // Blank end of the header above the body's vertical scroll bar, which is this wide.
  static constexpr int SCROLLBAR_COMPENSATE_PX = 18;

  CustomTreeTable(QWidget* parent, const QStringList& columns, const TableOptions& options = {});

  // Columns and headings.
  void heading(const QString& col, const QString& text = QString());
  // Width 0 hides the column; other widths are weights, 100 when never given.
  void column(const QString& col, std::optional<double> width = std::nullopt,
              std::optional<QString> anchor = std::nullopt);
  // The keyed options "displaycolumns" and "columns"; reading another key throws
  // std::out_of_range naming it, writing one does nothing.
  QStringList get_option(const QString& key) const;
  void set_option(const QString& key, const QStringList& value);
  QStringList columns() const { return model_->columns(); }
  QStringList displaycolumns() const { return model_->displaycolumns(); }

  // Registrations for rows built from now on.
  void tag_configure(const QString& tag, const QVariantMap& options);
  void set_column_button(const QString& col, const ColorPair& fg_color = "#720eec",
                         const ColorPair& hover_color = "#5f0dc7",
                         const ColorPair& text_color = "white");
  void bind_column_click(const QString& col, ColumnClickHandler func);
  // "<Double-1>" sets the double-click handler of rows built from now on and returns a binding
  // id; the table binds no other sequence and returns the empty text for them.
  QString bind(const QString& sequence, TableEventHandler func, bool add = true);

  // Rows: always appended at the bottom.
  QString insert(const QVariantList& values = {}, const QStringList& tags = {},
                 const QString& iid = QString());
  RowItem item(const QString& item_id) const { return model_->item(item_id); }
  std::optional<RowItem> item(const QString& item_id, const std::optional<QVariantList>& values,
                              const std::optional<QStringList>& tags = std::nullopt);
  void delete_item(const QString& item_id);
  QStringList get_children() const { return model_->get_children(); }
  QStringList selection() const { return model_->selection(); }
  void selection_set(const QString& item_id) { model_->selection_set(item_id); }
  QString focus(const std::optional<QString>& item_id = std::nullopt);
  QString prev(const QString& item_id) const { return model_->prev(item_id); }
  QString next(const QString& item_id) const { return model_->next(item_id); }
  // Scrolls the least that brings the row into view; does nothing for an unknown id.
  void see(const QString& item_id);

  // The opaque colour of what lies behind the table where it is placed: the body then paints
  // the gaps between its rows itself, and scrolling repaints nothing behind it. A colour that
  // is not opaque in both appearance modes keeps the body see-through.
  void set_body_backdrop(const ColorPair& color);

  // New row height and fonts; column weights stay.
  void apply_live_scale(int row_height, int font_size, int header_font_size);

  int row_height() const { return model_->row_height(); }
  int font_size() const { return model_->font_size(); }
  int header_font_size() const { return model_->header_font_size(); }
  const TableOptions& options() const { return model_->options(); }

  TreeTableModel* model() const { return model_; }
  QTableView* body() const;
  QWidget* headers_frame() const;
  QList<QLabel*> header_labels() const { return header_labels_; }
  QList<QWidget*> header_dividers() const { return header_dividers_; }
  QWidget* header_spacer() const { return header_spacer_; }
  const QFont& cell_font() const { return cell_font_; }
  const QFont& button_font() const { return button_font_; }
  // The width (as a column weight in pixels) a column needs to show `text` whole: in a body cell
  // of the current font, on the cell's button when `button`, or as its heading.
  int cell_width_for(const QString& text, bool button = false) const;
  int heading_width_for(const QString& text) const;
  // The pixel widths of the displayed columns in `data_width` (the room less the dividers): a
  // column of figures or dates gets what its widest cell and its heading need before any text
  // column is given less than its own need (ui/logic/column_widths.h).
  std::vector<int> column_widths(int data_width) const;
  // The data width every displayed column needs to show its cells and its heading whole, and the
  // data width the body has (both less the dividers).
  int needed_width() const;
  int body_data_width() const;
  std::optional<ResizeState> resize_state() const { return resize_state_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The table's fill, painted in the current mode's colour so a live switch of the mode reaches
  // a table already built.
  void paintEvent(QPaintEvent* event) override;

 private:
  friend class TreeTableDivider;
  // The dividers' drag, in screen pixels.
  void _on_divider_press(int left_idx, double screen_x);
  void _on_divider_drag(int left_idx, double screen_x);
  void _on_divider_release();
  void _render_headers();
  void _reflow_rows();
  void relayout_header();
  // The header's height: three times its font size, or what its headings' lines need.
  void size_header();
  void relayout_body();
  void update_fonts();
  bool handle_body_mouse(QEvent* event);
  // Each displayed column's need, its heading's width among it.
  std::vector<ColumnFit> column_fits() const;
  // cell_width_for as the model measures every row: a text of printable ASCII is added up from
  // its letters' advances, shaping nothing, which kerning can only make wider than drawn.
  int measured_width(const QString& text, bool button) const;

  TreeTableModel* model_;
  TreeTableHeader* header_;
  TreeTableBody* body_;
  QList<QLabel*> header_labels_;
  QList<QWidget*> header_dividers_;
  QWidget* header_spacer_ = nullptr;
  QFont cell_font_;
  QFont button_font_;
  QFont header_font_;
  // The advances of the printable ASCII letters in the cell and the button font.
  std::array<std::array<qreal, 95>, 2> ascii_advances_{};
  std::optional<ResizeState> resize_state_;
  int binding_count_ = 0;
};

}  // namespace pos
