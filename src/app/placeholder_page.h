#pragma once
// A page whose screen is not built yet: its translated title and nothing else.

#include <QString>
#include <QWidget>

namespace pos::app {

class PlaceholderPage : public QWidget {
  Q_OBJECT

 public:
  PlaceholderPage(QWidget* parent, const QString& title_key);
  const QString& title_key() const { return title_key_; }

 private:
  QString title_key_;
};

}  // namespace pos::app
