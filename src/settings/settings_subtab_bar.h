#pragma once
// The settings window's row of sub-tab buttons; the first sub-tab stands at the reading start.

#include <QHash>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace pos::settings_ui {

class SubtabBar : public QWidget {
  Q_OBJECT

 public:
  // `keys` in bar order; each button shows its sub-tab's translated label.
  SubtabBar(const QStringList& keys, bool from_left, QWidget* parent = nullptr);

  QStringList keys() const { return keys_; }
  // nullptr for a key without a button.
  QPushButton* button(const QString& key) const { return buttons_.value(key); }
  // The button of `key` takes the active colours, every other the inactive ones.
  void set_active(const QString& key);

 signals:
  void subtab_clicked(const QString& key);

 private:
  QStringList keys_;
  QHash<QString, QPushButton*> buttons_;
};

}  // namespace pos::settings_ui
