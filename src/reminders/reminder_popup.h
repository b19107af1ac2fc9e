#pragma once
// The reminder card: floats over the bottom corner of the main window (of its part above the sync
// bar, when that is given) on the language's start side, beside the sidebar when it is given, at
// most eight coloured lines and a count of the rest. It never takes the focus, so the cashier's
// next scan still goes to the barcode entry.

#include <QPointer>
#include <QWidget>
#include <vector>

#include "reminders/logic/reminders.h"

class QPushButton;

namespace pos::reminders {

class DebtNotificationPopup : public QWidget {
  Q_OBJECT

 public:
  // `keep_clear`: the sidebar, which the card never covers. `area`: the part of `app` the card
  // stands in (above the sync bar); all of `app` when null. The card follows the area's size.
  DebtNotificationPopup(QWidget* app, std::vector<NotificationLine> lines,
                        QWidget* keep_clear = nullptr, QWidget* area = nullptr);

  QPushButton* close_button() const { return close_btn_; }
  QStringList line_texts() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  // Places the card in the main window's inner area and raises it (run 60 ms after building).
  void _apply_geometry();
  QWidget* app_;
  QPointer<QWidget> keep_clear_;
  QPointer<QWidget> area_;
  std::vector<NotificationLine> lines_;
  bool is_ltr_;
  QPushButton* close_btn_ = nullptr;
  QPointer<QWidget> return_focus_;
};

// Builds the card over `app` and shows it; the caller keeps the pointer to replace it later.
QWidget* show_notification_popup(QWidget* app, const std::vector<NotificationLine>& lines,
                                 QWidget* keep_clear = nullptr, QWidget* area = nullptr);

}  // namespace pos::reminders
