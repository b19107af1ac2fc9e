#pragma once
// The rows the product form is made of: a label at the start side and its field, packed from
// the side the interface language reads from.

#include <QList>
#include <QString>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QWidget;

namespace pos {

class FormRows {
 public:
  // from_right: rows start at the right edge; label_east: labels align to their right side.
  FormRows(bool from_right, bool label_east) : from_right_(from_right), label_east_(label_east) {}

  // A row frame added to the parent's box layout; `frame_out` receives the frame.
  QHBoxLayout* new_row(QWidget* parent_widget, QWidget** frame_out = nullptr) const;
  // Widgets into a row from the start side; the rest stays empty unless one of them expands.
  void pack_from_start(QHBoxLayout* row, const QList<QWidget*>& widgets) const;
  // A row's label: 150 px or as wide as its text.
  QLabel* row_label(QWidget* parent, const QString& text) const;
  // Gives every row label inside `container` the width of the widest, so the fields line up.
  static void align_label_column(QWidget* container);
  // A fixed-width entry widened, past `least_width`, until its placeholder shows whole.
  static void fit_placeholder(QLineEdit* entry, int least_width);
  // One labelled entry row; the row is reachable from the entry's "row" property.
  QLineEdit* create_input(QWidget* parent_widget, const QString& label,
                          const QString& default_text = QString(), int width = 380) const;
  // Makes `entry` a name's: a name longer than the entry shows from its start, its end reached
  // by moving in it (it scrolls, as a cut text does).
  static void show_name(QLineEdit* entry);
  // A centred entry of the form's height for paths and unit texts.
  static QLineEdit* path_entry(QWidget* parent, const QString& text);

  bool from_right() const { return from_right_; }

 private:
  bool from_right_;
  bool label_east_;
};

}  // namespace pos
