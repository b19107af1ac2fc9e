#pragma once
// The rows of the application page's card: a labelled field line, the language options and
// the due-debt reminder row.

#include <QFrame>
#include <QString>
#include <QWidget>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;

namespace pos::settings_ui {

// A row of the card: columns side by side from the start side, padding 30 across and 15 down.
QBoxLayout* card_row(QWidget* card, bool from_left);
// A column of a card row with its line of field label (closed by `colon_label`) and control;
// returns the column.
QWidget* field_column(QBoxLayout* row, bool from_left, const QString& label_text, QWidget* control);

// Three radio buttons, one per interface language.
class LanguageOptions : public QFrame {
  Q_OBJECT

 public:
  // Arabic, English, French from the start side (`from_left`: from the left).
  LanguageOptions(const QString& choice, bool from_left, QWidget* parent = nullptr);
  // The selected code, or the stored text when no option matches it.
  QString choice() const { return choice_; }
  // Selects the option without reporting it (a refused change going back).
  void set_choice(const QString& code);
  QRadioButton* option(const QString& code) const;

 signals:
  void chosen(const QString& code);

 private:
  QString choice_;
};

// Reminders on or off, and how often: the interval shows only while they are on.
class DebtReminderRow : public QWidget {
  Q_OBJECT

 public:
  // `interval_key`: the stored minutes of the choice shown.
  DebtReminderRow(bool enabled, const QString& interval_key, bool from_left,
                  QWidget* parent = nullptr);
  bool reminders_on() const;
  // The minutes of the interval chosen.
  QString interval_key() const;
  bool interval_shown() const;
  // The check box's action: shows or hides the interval choice, storing nothing.
  void toggle_debt_notif_interval_visibility();

 private:
  QCheckBox* enabled_box_ = nullptr;
  QWidget* interval_group_ = nullptr;
  QComboBox* interval_menu_ = nullptr;
};

}  // namespace pos::settings_ui
