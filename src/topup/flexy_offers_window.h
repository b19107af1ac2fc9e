#pragma once
// The operator-menu window: one USSD session kept open while the cashier walks the operator's
// own menu of offers — each reply shown, its numbered lines as buttons, free answers typed —
// and, after the network's final reply, the bought offer put on the sale. Every modem step
// runs on a worker; closing the window any way closes the session.

#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QVBoxLayout>
#include <memory>
#include <mutex>

#include "topup/topup_host.h"
#include "ui/modal_window.h"

namespace pos::topup {

class MenuSession;
struct StepResult;

class FlexyOffersWindow : public QObject {
  Q_OBJECT

 public:
  ~FlexyOffersWindow() override;

  ModalWindow* window() const { return window_; }
  // Sends one answer (an item number or a typed text) in the open session.
  void submit(const QString& choice);
  void finish();
  void add_to_invoice();

  // For tests.
  bool busy() const { return busy_; }
  bool ended() const { return ended_; }
  const QStringList& path() const { return path_; }
  QString reply_text() const;
  QString status_text() const;
  QLineEdit* reply_entry() const { return reply_ent_; }
  QPushButton* send_reply_button() const { return send_reply_btn_; }
  QPushButton* insert_phone_button() const { return insert_phone_btn_; }
  QPushButton* add_invoice_button() const { return add_invoice_btn_; }
  QList<QPushButton*> option_buttons() const;

 private:
  // Opened by the top-up dialog's offers button.
  friend class FlexyDialog;
  // `phone` as typed in the top-up dialog; `amount_ent` is that dialog's amount entry, read
  // when the offer is added; `parent_win` is the dialog, closed with this window then. Shows
  // a warning and opens nothing for a number no operator serves or a missing menu code.
  static FlexyOffersWindow* _open_flexy_offers_session(const QString& phone,
                                                       QPointer<QLineEdit> amount_ent,
                                                       QPointer<ModalWindow> parent_win,
                                                       TopupHost host);
  // Shared with the workers: the session, and whether the window still wants their results.
  struct Shared {
    std::mutex mutex;
    std::shared_ptr<MenuSession> session;
    bool alive = true;
  };

  FlexyOffersWindow(QString phone, QPointer<QLineEdit> amount_ent, QPointer<ModalWindow> parent_win,
                    TopupHost host);
  void build(const QString& title);
  void start_session(const QString& offers_code, const QString& port, const QString& baud);
  void run_step(const QString& choice, bool typed);
  void on_step(const StepResult& result, const QString& arg_label, bool typed);
  void render(const QString& message, bool needs_reply);
  void set_busy(bool busy);
  void cleanup();

  QString normalized_phone_;
  QPointer<QLineEdit> amount_ent_;
  QPointer<ModalWindow> parent_win_;
  TopupHost host_;
  std::shared_ptr<Shared> shared_;
  bool busy_ = false;
  bool ended_ = false;
  QStringList path_;
  // The path as logged: digits of typed answers other than the customer's number hidden.
  QStringList logged_path_;
  // The last reply as the log keeps it: the network's text, or the engine's own as it stores it.
  QString last_reply_;

  QPointer<ModalWindow> window_;
  QPointer<QPlainTextEdit> text_box_;
  QPointer<QWidget> options_frame_;
  QVBoxLayout* options_layout_ = nullptr;
  QPointer<QLineEdit> reply_ent_;
  QPointer<QPushButton> send_reply_btn_;
  QPointer<QPushButton> insert_phone_btn_;
  QPointer<QLabel> status_lbl_;
  QPointer<QPushButton> add_invoice_btn_;
};

}  // namespace pos::topup
