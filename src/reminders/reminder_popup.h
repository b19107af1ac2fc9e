#pragma once
// The reminder card: a title row, then its first coloured lines in a grid of at most two rows,
// and a count of the rest, a button that opens every line in a dialog of the window, where they
// scroll. It is an ordinary widget, as wide as the room the main window's layout
// gives it and as tall as its rows, open or folded to its title row: it never lies over a page,
// and lies beneath every dialog of the window. It never takes the focus, so the cashier's next scan
// still goes to the barcode entry.

#include <QList>
#include <QPointer>
#include <QWidget>
#include <vector>

#include "reminders/logic/reminders.h"
#include "ui/modal_window.h"

class QGridLayout;
class QLabel;
class QPushButton;

namespace pos::reminders {

class DebtNotificationPopup : public QWidget {
  Q_OBJECT
  // Read by the main window, which builds the card again in the same form after a live switch.
  Q_PROPERTY(bool folded READ folded)

 public:
  // A child of `room`, which lays it out; open unless `folded`.
  DebtNotificationPopup(QWidget* room, std::vector<NotificationLine> lines, bool folded = false);
  // A dialog of the lines goes with the card: a card built again holds the lines of the moment.
  ~DebtNotificationPopup() override;

  QPushButton* close_button() const { return close_btn_; }
  // Folds the card to its title row, or opens it again; its room follows its size.
  QPushButton* fold_button() const { return fold_btn_; }
  bool folded() const { return folded_; }
  // The lines shown, open, in their grid: the room's width decides the columns.
  const CardGrid& grid() const { return grid_shown_; }
  QStringList line_texts() const;
  // The count of the lines left out; shown while some are, it opens all_lines().
  QPushButton* more_button() const { return more_; }
  // The dialog of every line, open, or null.
  ModalWindow* all_lines() const { return all_lines_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void set_folded(bool folded);
  int folded_height() const;
  // Puts the lines in the grid that a card `width` px wide holds, and takes the height it needs.
  void lay_out_lines(int width);
  void show_all_lines();

  std::vector<NotificationLine> lines_;
  bool is_ltr_;
  bool folded_ = false;
  int widest_ = 0;
  int open_height_ = 0;
  CardGrid grid_shown_{.columns = 0};
  QWidget* header_row_ = nullptr;
  QWidget* body_ = nullptr;
  QGridLayout* grid_ = nullptr;
  QList<QLabel*> line_labels_;
  QLabel* count_ = nullptr;
  QPushButton* more_ = nullptr;
  QPointer<ModalWindow> all_lines_;
  QPushButton* fold_btn_ = nullptr;
  QPushButton* close_btn_ = nullptr;
};

// Builds the card as a child of `room`, which lays it out; the caller keeps the pointer to
// replace it later.
QWidget* show_notification_popup(QWidget* room, const std::vector<NotificationLine>& lines,
                                 bool folded = false);

}  // namespace pos::reminders
