#pragma once
// A drop-down picker whose list is drawn inside the window, on a container the caller names
// (the overlay parent), never in a window of its own. The list opens below the picker, or above
// it when it does not fit below, and never reaches past the overlay parent.

#include <QFrame>
#include <QPointer>
#include <QStringList>
#include <vector>

#include "core/choice.h"

class QPushButton;

namespace pos {

class InternalComboBox : public QFrame {
  Q_OBJECT

 public:
  // `anchor`: "e" aligns texts to the right, "w" to the left, anything else centres them.
  InternalComboBox(QWidget* master, const QStringList& values, int width = 320, int height = 45,
                   const QString& initial_value = QString(), QWidget* overlay_parent = nullptr,
                   const QString& anchor = QStringLiteral("e"));
  ~InternalComboBox() override;

  QString get() const { return current_value_; }
  // The value and the button's text; an open list stays open.
  void set(const QString& value);
  // The command of every row: the value, then the list closes.
  void select_value(const QString& value);
  void toggle_dropdown();
  void show_dropdown();
  void hide_dropdown();
  // A press at a screen position while the list is open: closes it unless the press is on the
  // list or on the picker's button (edges count as inside).
  void check_click_outside(const QPoint& global_pos);

  // Read again each time the list opens; items without keys.
  void set_values(const QStringList& values) {
    values_ = values;
    keys_.clear();
  }
  // Items that carry their keys, and the item of `key` chosen (none when no item carries it).
  void set_choices(const std::vector<Choice>& choices, const QString& key);
  // The chosen item's key: what it shows never decides. Empty when the value is no item's.
  QString key() const;
  const QStringList& values() const { return values_; }
  bool is_open() const { return dropdown_frame_ != nullptr; }
  QFrame* dropdown_frame() const { return dropdown_frame_; }
  QPushButton* btn() const { return btn_; }
  QList<QPushButton*> rows() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QStringList values_;
  QStringList keys_;  // by values_, when the items carry keys
  QString current_value_;
  QPointer<QWidget> overlay_parent_;
  int width_pref_;
  QString text_anchor_;
  QPushButton* btn_ = nullptr;
  QPointer<QFrame> dropdown_frame_;
  bool filtering_ = false;
};

}  // namespace pos
