#pragma once
// One employee's sales figures and last shift, in a window of its own above all others that
// takes the input until it closes.

#include <QString>
#include <QWidget>

class QGridLayout;
class QLabel;

namespace pos {

class UserStatsDialog : public QWidget {
  Q_OBJECT

 public:
  // Deletes itself when closed.
  UserStatsDialog(QWidget* parent, const QString& username);

  void create_widgets();
  void create_stat_card(QGridLayout* parent, const QString& label, const QString& value,
                        const QString& color, int row, int col);

  // The value labels of the cards, in the order they were added.
  const QList<QLabel*>& value_labels() const { return value_labels_; }

 private:
  QString username_;
  bool is_ltr_ = false;
  QList<QLabel*> value_labels_;
};

}  // namespace pos
