#pragma once
// The reminder card: a part of the main window's content (of its part above the sync bar, when
// that is given), in its bottom corner on the language's start side beside the sidebar, at most
// eight coloured lines and a count of the rest. It lies beneath every dialog of the window, and
// moves to the other bottom corner or folds to its title row where it would cover a control of
// the page shown. It never takes the focus, so the cashier's next scan still goes to the barcode
// entry.

#include <QPointer>
#include <QWidget>
#include <optional>
#include <vector>

#include "reminders/logic/reminders.h"

class QLabel;
class QPushButton;

namespace pos::reminders {

class DebtNotificationPopup : public QWidget {
  Q_OBJECT

 public:
  // `keep_clear`: the sidebar, which the card never covers. `area`: the part of `app` the card
  // stands in, as its child (above the sync bar); all of `app` when null. The card is placed
  // again whenever the area, the sidebar or what the area shows changes.
  DebtNotificationPopup(QWidget* app, std::vector<NotificationLine> lines,
                        QWidget* keep_clear = nullptr, QWidget* area = nullptr);

  QPushButton* close_button() const { return close_btn_; }
  // Folds the card to its title row, or opens it again; the user's choice holds from then on.
  QPushButton* fold_button() const { return fold_btn_; }
  bool folded() const { return folded_; }
  QStringList line_texts() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  // Places the card in its area among the page's controls and raises it over the page.
  void _apply_geometry();
  // The same, once the events in hand are handled (a page laying itself out).
  void schedule_geometry();
  void set_folded(bool folded);
  // What the page shown needs to reach, in the area's coordinates, as much as is on view.
  std::vector<QRect> page_controls() const;

  QPointer<QWidget> keep_clear_;
  std::vector<NotificationLine> lines_;
  bool is_ltr_;
  bool folded_ = false;
  bool placement_due_ = false;
  std::optional<bool> user_fold_;
  QSize open_size_;
  QSize folded_size_;
  QWidget* body_ = nullptr;
  QLabel* count_ = nullptr;
  QPushButton* fold_btn_ = nullptr;
  QPushButton* close_btn_ = nullptr;
};

// Builds the card in `app` (in `area` when given) and shows it; the caller keeps the pointer to
// replace it later.
QWidget* show_notification_popup(QWidget* app, const std::vector<NotificationLine>& lines,
                                 QWidget* keep_clear = nullptr, QWidget* area = nullptr);

}  // namespace pos::reminders
