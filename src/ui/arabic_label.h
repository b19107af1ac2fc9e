#pragma once
// A text label that prepares every text it is given for the Arabic interface.

#include <QLabel>
#include <QString>

namespace pos {

class ArabicLabel : public QLabel {
  Q_OBJECT

 public:
  explicit ArabicLabel(QWidget* parent = nullptr, const QString& text = QString(),
                       Qt::WindowFlags flags = {});
  ArabicLabel(const QString& text, QWidget* parent, Qt::WindowFlags flags = {});

  // Every new text is put in reading order and goes through fix_arabic_bidi; text() gives back
  // the prepared form. Call these
  // through ArabicLabel: QLabel::setText does not prepare.
  void configure(const QString& text);
  void config(const QString& text) { configure(text); }

 public slots:
  void setText(const QString& text);
};

}  // namespace pos
