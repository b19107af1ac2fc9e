#pragma once
// The sales page's top-up dialog: number and amount typed, the operator's code sent through the
// modem on a worker, every attempt logged, and after the cashier reads the operator's reply and
// confirms it, one cart line. Its offers button opens the operator-menu window.

#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QString>

#include "topup/topup_host.h"
#include "ui/modal_window.h"

namespace pos::topup {

struct SentTopup;

class FlexyDialog : public QObject {
  Q_OBJECT

 public:
  // Opens over the window of `page`. A send's log row is written by its worker whatever becomes
  // of the page; the object stays on the page until the window is closed and its last send has
  // been handled, so a result that comes after the window closed is still offered.
  static FlexyDialog* open_flexy_dialog(QWidget* page, TopupHost host);

  ModalWindow* window() const { return window_; }
  bool sending() const { return sending_; }

  // The offers button names the typed number's operator, or is off without one.
  void update_offers_btn();
  // The send button: validates, builds the code and starts the worker.
  void do_send();
  void open_offers();

  // For tests.
  QLineEdit* phone_entry() const { return phone_ent_; }
  QLineEdit* amount_entry() const { return amount_ent_; }
  QPushButton* offers_button() const { return offers_btn_; }
  QPushButton* send_button() const { return send_btn_; }
  QString status_text() const;

 private:
  FlexyDialog(QWidget* page, TopupHost host);
  void build();
  void on_result(const SentTopup& sent, const QString& phone, double amount);
  void release_when_idle();
  bool window_open() const;

  QWidget* page_;
  TopupHost host_;
  QPointer<ModalWindow> window_;
  QPointer<QLineEdit> phone_ent_;
  QPointer<QLineEdit> amount_ent_;
  QPointer<QPushButton> offers_btn_;
  QPointer<QPushButton> send_btn_;
  QPointer<QLabel> status_lbl_;
  bool sending_ = false;
  bool window_gone_ = false;
};

}  // namespace pos::topup
