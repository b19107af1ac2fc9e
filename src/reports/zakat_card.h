#pragma once
// One result card of the zakat page: a coloured rounded block 120 pixels high with a white
// title on top and a white value filling the rest. The hawl and zakat cards change both value
// and colour when the cash is edited.

#include <QFrame>
#include <QString>

class QLabel;

namespace pos::reports {

class ZakatCard : public QFrame {
  Q_OBJECT

 public:
  ZakatCard(QWidget* parent, const QString& value, const QString& title, const QString& color);

  void set_value(const QString& value);
  void set_color(const QString& color);
  QString value_text() const;
  QString title_text() const;
  QString color() const { return color_; }

 private:
  QLabel* title_ = nullptr;
  QLabel* value_ = nullptr;
  QString color_;
};

}  // namespace pos::reports
