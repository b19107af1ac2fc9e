#pragma once
// The centred heading, entries and button the suppliers screen's small dialogs are made of.

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace pos::suppliers {

QLabel* dialog_heading(QWidget* parent, const QString& text);
// A field's centred caption, added to `column`: it names the field when the field holds text.
QLabel* dialog_label(QWidget* parent, QVBoxLayout* column, const QString& text);
// A centred entry of at least `width`, added to `column`.
QLineEdit* dialog_entry(QWidget* parent, QVBoxLayout* column, const QString& placeholder, int width,
                        int height);
// The green confirm button, centred.
QPushButton* dialog_button(QWidget* parent, QVBoxLayout* column, const QString& text, int width);

}  // namespace pos::suppliers
