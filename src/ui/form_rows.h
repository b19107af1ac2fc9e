#pragma once
// One line of a form: a label of fixed width on the start side and an entry filling the rest,
// with 10 px to the right of the label in both directions (between label and entry from left
// to right, between label and edge from right to left).

#include <QString>
#include <vector>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QWidget;

namespace pos {

struct LabelledEntry {
  QWidget* row = nullptr;
  QLabel* label = nullptr;
  QLineEdit* entry = nullptr;
};

struct LabelledEntryLook {
  int label_width = 110;
  int entry_height = 38;
  int margin_h = 0;  // left and right of the line
  int margin_v = 8;  // above and below
};

LabelledEntry make_labelled_entry(QWidget* parent, const QString& label, const QString& placeholder,
                                  bool is_ltr, const LabelledEntryLook& look = {});

// Gives the labels of one form the width of the widest, so the entries line up.
void align_label_widths(const std::vector<LabelledEntry>& lines);

// Adds `widget` across `column` centred between two stretches. Added with an alignment instead,
// a word-wrapped label is given one line's height however many lines its text wraps to.
void add_centred(QBoxLayout* column, QWidget* widget);

}  // namespace pos
