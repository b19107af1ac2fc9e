/*
 * Walks an operator's USSD menu step by step over one open session. Each step runs on a pool
 * worker and posts its result to on_step on the interface thread, which extends the path and has
 * render show the reply and rebuild the option buttons. The flags busy_ and ended_ gate the input,
 * so one answer is in flight at a time and none follows the final reply. The session sits in a
 * mutex-guarded block owned jointly by the window and its workers, so that closing the window in
 * the middle of a step neither leaves the session open nor touches a deleted object. Adding to the
 * invoice logs the purchase before the cart line is made.
 */
#include "topup/flexy_offers_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QThreadPool>
#include <QVBoxLayout>
#include <exception>

#include "core/clock.h"
#include "core/safe_after.h"
#include "core/translator.h"
#include "topup/logic/cusd_reply.h"
#include "topup/logic/topup_codes.h"
#include "topup/logic/topup_engine.h"
#include "ui/caption.h"
#include "ui/fonts.h"
#include "ui/message_box.h"
#include "ui/modal_window.h"
#include "ui/widget_style.h"

namespace pos::topup {

namespace {

const QString kEmployee = QStringLiteral("موظف");

// The minimum width is measured from the text in its final font, so setFont has to come before it.
// A caption 80 pixels wide gives a minimum of 104.
QPushButton* make_button(QWidget* parent, const QString& text, const ColorPair& fill,
                         const ColorPair& hover, int point_size, int height) {
  auto* b = new QPushButton(ui::caption(text), parent);
  b->setFont(cairo_font(point_size, true));
  b->setMinimumWidth(b->fontMetrics().horizontalAdvance(text) + 24);
  ui_style::style_button(b, fill, hover);
  ui_style::hold_height(b, height);
  return b;
}

// A typed answer may carry a code of the shop's own (a PIN): its digits stay out of the log.
QString logged_answer(const QString& answer, const QString& customer) {
  // The customer's number is logged in a field of its own anyway, so it may stay readable in the
  // path. Another typed answer, such as 1234, goes through mask_digits first.
  return answer == customer ? answer : mask_digits(answer);
}

// Runs `fn` on the interface thread with the window object, or drops it if that object has been
// deleted by then. Workers report through this and never hold a bare pointer to the window.
template <class Fn>
void post(const QPointer<QObject>& target, Fn fn) {
  _safe_after(target, 0, [target, fn] {
    if (auto* w = qobject_cast<FlexyOffersWindow*>(target.data())) fn(w);
  });
}

}  // namespace

FlexyOffersWindow* FlexyOffersWindow::_open_flexy_offers_session(const QString& phone,
                                                                 QPointer<QLineEdit> amount_ent,
                                                                 QPointer<ModalWindow> parent_win,
                                                                 TopupHost host) {
  // The guarded pointer is null if the top-up dialog has gone; there is then no window to show a
  // warning over.
  if (!parent_win) return nullptr;
  QWidget* owner = parent_win->dialog_win();
  const auto number = topup_phone(phone);
  if (!number) {
    show_warning(owner, _(QStringLiteral("warning")),
                 _(QStringLiteral("flexy_operator_not_detected")));
    return nullptr;
  }
  const QString op = *detect_operator(*number);
  const QString code = offers_code(op);
  if (code.isEmpty()) {
    show_warning(owner, _(QStringLiteral("warning")),
                 _(QStringLiteral("flexy_offers_code_missing")));
    return nullptr;
  }
  const OperatorSettings settings = operator_settings(op);
  auto* w = new FlexyOffersWindow(*number, std::move(amount_ent), parent_win, std::move(host));
  // Both paths begin with the menu code itself, which is why on_step adds nothing for the opening
  // step.
  w->path_ = {code};
  w->logged_path_ = {code};
  // The widgets must exist before the session starts, because on_step and render write to them
  // without a check.
  w->build(_(QStringLiteral("flexy_offers_btn")) + QStringLiteral(" - ") + operator_label(op));
  w->start_session(code, settings.port, settings.baud);
  return w;
}

// The object has no parent until build hands it to the window, so build has to follow construction
// at once.
FlexyOffersWindow::FlexyOffersWindow(QString phone, QPointer<QLineEdit> amount_ent,
                                     QPointer<ModalWindow> parent_win, TopupHost host)
    : normalized_phone_(std::move(phone)),
      amount_ent_(std::move(amount_ent)),
      parent_win_(std::move(parent_win)),
      host_(std::move(host)),
      shared_(std::make_shared<Shared>()) {
  if (!host_.engine) host_.engine = &modem_engine();
  if (host_.employee_name.isEmpty()) host_.employee_name = kEmployee;
}

// Covers the window being closed by any route other than finish or add_to_invoice; after those
// two, this cleanup finds no session left.
FlexyOffersWindow::~FlexyOffersWindow() { cleanup(); }

void FlexyOffersWindow::build(const QString& title) {
  window_ = new ModalWindow(parent_win_, title, 560, 480);
  ModalWindow* d = window_;
  // Lives as long as the window: whichever way it closes, the session goes with it.
  setParent(d);
  auto* col = new QVBoxLayout;
  col->setContentsMargins(20, 0, 20, 0);
  col->setSpacing(0);

  text_box_ = new QPlainTextEdit(d);
  text_box_->setReadOnly(true);
  text_box_->setFont(cairo_font(12));
  text_box_->setFixedHeight(130);
  text_box_->setWordWrapMode(QTextOption::WordWrap);
  col->addSpacing(5);
  col->addWidget(text_box_);
  col->addSpacing(8);

  auto* scroll = new QScrollArea(d);
  scroll->setWidgetResizable(true);
  scroll->setFixedHeight(170);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* frame = new QFrame;
  ui_style::style_panel(frame, ColorPair("#f8f9fa", "#1a1a1a"), 6);
  options_layout_ = new QVBoxLayout(frame);
  options_layout_->setContentsMargins(6, 4, 6, 4);
  options_layout_->setSpacing(4);
  // This stretch stays the last item. render inserts the buttons at 0, 1, 2 and so on, ahead of
  // it, which keeps them packed at the top.
  options_layout_->addStretch(1);
  scroll->setWidget(frame);
  options_frame_ = frame;
  col->addWidget(scroll);
  col->addSpacing(8);

  auto* reply_row = new QHBoxLayout;
  reply_row->setSpacing(0);
  reply_ent_ = new QLineEdit(d);
  reply_ent_->setFont(cairo_font(13));
  ui_style::hold_height(reply_ent_, 36);
  reply_ent_->setPlaceholderText(_(QStringLiteral("flexy_reply_placeholder")));
  reply_row->addWidget(reply_ent_, 1);
  reply_row->addSpacing(6);
  send_reply_btn_ = make_button(d, _(QStringLiteral("flexy_reply_send")), ColorPair("#16a085"),
                                ColorPair("#128f76"), 12, 36);
  send_reply_btn_->setMinimumWidth(std::max(70, send_reply_btn_->minimumWidth()));
  reply_row->addWidget(send_reply_btn_);
  reply_row->addSpacing(6);
  insert_phone_btn_ = make_button(d, _(QStringLiteral("flexy_insert_phone")), ColorPair("#3498db"),
                                  ColorPair("#2980b9"), 12, 36);
  insert_phone_btn_->setMinimumWidth(std::max(90, insert_phone_btn_->minimumWidth()));
  reply_row->addWidget(insert_phone_btn_);
  col->addLayout(reply_row);
  col->addSpacing(6);

  status_lbl_ = new QLabel(_(QStringLiteral("flexy_session_connecting")), d);
  status_lbl_->setFont(cairo_font(12));
  status_lbl_->setAlignment(Qt::AlignCenter);
  status_lbl_->setWordWrap(true);
  ui_style::set_text_color(status_lbl_, ColorPair("#e67e22"));
  col->addWidget(status_lbl_);
  col->addSpacing(4);

  auto* bottom = new QHBoxLayout;
  bottom->setSpacing(0);
  add_invoice_btn_ = make_button(d, _(QStringLiteral("flexy_add_to_invoice")), ColorPair("#27ae60"),
                                 ColorPair("#219150"), 13, 38);
  // Stays off until render shows a final reply; a failed step does not turn it on.
  add_invoice_btn_->setEnabled(false);
  auto* end_btn = make_button(d, _(QStringLiteral("flexy_end_session")), ColorPair("#e74c3c"),
                              ColorPair("#c0392b"), 13, 38);
  bottom->addWidget(add_invoice_btn_, 1);
  bottom->addSpacing(6);
  bottom->addWidget(end_btn, 1);
  col->addLayout(bottom);
  col->addSpacing(10);
  col->addStretch(1);
  d->content_layout()->addLayout(col, 1);

  // No Enter binding: an answer goes only by a button.
  connect(send_reply_btn_, &QPushButton::clicked, this,
          [this] { submit(reply_ent_->text().trimmed()); });
  // Only fills the entry; the number goes to the network when the send button is pressed.
  connect(insert_phone_btn_, &QPushButton::clicked, this,
          [this] { reply_ent_->setText(normalized_phone_); });
  connect(add_invoice_btn_, &QPushButton::clicked, this, [this] { add_to_invoice(); });
  connect(end_btn, &QPushButton::clicked, this, [this] { finish(); });
  // The window opens with its inputs locked, as there is no session to answer yet.
  set_busy(true);
}

QString FlexyOffersWindow::reply_text() const {
  return text_box_ ? text_box_->toPlainText() : QString();
}

QString FlexyOffersWindow::status_text() const {
  return status_lbl_ ? status_lbl_->text() : QString();
}

// The buttons are looked up under the frame instead of being kept in a list, so there is no second
// record to hold in step when render replaces them.
QList<QPushButton*> FlexyOffersWindow::option_buttons() const {
  if (!options_frame_) return {};
  return options_frame_->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly);
}

// Opens the session and dials the menu code on a worker. The lambda copies the strings behind the
// reference parameters and uses no member, so it can outlast both this call and the window.
void FlexyOffersWindow::start_session(const QString& offers_code, const QString& port,
                                      const QString& baud) {
  set_busy(true);
  const QPointer<QObject> target(this);
  const std::shared_ptr<Shared> shared = shared_;
  TopupEngine* engine = host_.engine;
  QThreadPool::globalInstance()->start([=] {
    try {
      std::shared_ptr<MenuSession> session = engine->new_session(port, baud);
      const StepResult opened = session->open();
      if (!opened.success) {
        // The session was not yet published, so it goes away with this worker's pointer, and
        // on_step shows the failure.
        post(target, [opened](FlexyOffersWindow* w) { w->on_step(opened, QString(), false); });
        return;
      }
      {
        // Checking `alive` and storing the session happen under one lock. If the window closed
        // first, this worker closes the session itself; if it closes later, cleanup finds the
        // session in place. Splitting the two would leave a gap in which nobody closes it.
        std::unique_lock lock(shared->mutex);
        if (!shared->alive) {
          // Released before close(), so the interface thread never waits for the modem on this
          // mutex.
          lock.unlock();
          session->close();
          return;
        }
        shared->session = session;
      }
      // Runs without the lock, since it waits for the network and cleanup must be able to take the
      // session meanwhile. The flag is therefore read again afterwards.
      const StepResult first = session->start(offers_code);
      bool alive;
      {
        std::lock_guard lock(shared->mutex);
        alive = shared->alive;
      }
      if (!alive) {
        session->close();
        return;
      }
      post(target, [first](FlexyOffersWindow* w) { w->on_step(first, QString(), false); });
    } catch (const std::exception& e) {
      std::fprintf(stderr, "Flexy session error: %s\n", e.what());
    }
  });
}

void FlexyOffersWindow::submit(const QString& choice) {
  if (choice.isEmpty() || ended_ || busy_) return;
  {
    // With no session the answer is refused before the entry is cleared, so the typed text is
    // kept.
    std::lock_guard lock(shared_->mutex);
    if (!shared_->session) return;
  }
  // A typed answer is one the network asked for in words; a button sends the item's number.
  const bool typed = reply_ent_ && choice == reply_ent_->text().trimmed();
  // Cleared only after `typed` has been worked out, as that compares the answer with the entry's
  // text.
  if (reply_ent_) reply_ent_->clear();
  run_step(choice, typed);
}

// Sends one answer on a worker. The busy flag is set on the interface thread before the worker is
// queued, so a quick second click cannot send the next answer ahead of the reply to this one.
void FlexyOffersWindow::run_step(const QString& choice, bool typed) {
  if (busy_) return;
  set_busy(true);
  status_lbl_->setText(_(QStringLiteral("flexy_sending_status")));
  const QPointer<QObject> target(this);
  const std::shared_ptr<Shared> shared = shared_;
  QThreadPool::globalInstance()->start([=] {
    std::shared_ptr<MenuSession> session;
    {
      std::lock_guard lock(shared->mutex);
      // The copied pointer keeps the session object alive through reply(), even if cleanup empties
      // the shared slot in the meantime.
      session = shared->session;
    }
    if (!session) return;  // closed meanwhile: nothing sent, nothing to report
    StepResult result;
    try {
      result = session->reply(choice);
    } catch (const std::exception& e) {
      // An exception becomes the message of a result, so on_step still runs and the window does
      // not stay busy.
      result.message = QString::fromUtf8(e.what());
    }
    {
      std::lock_guard lock(shared->mutex);
      // A result that arrives after the window closed is dropped here. on_step checks again,
      // because the window may close between the post and its delivery.
      if (!shared->alive) return;
    }
    post(target,
         [result, choice, typed](FlexyOffersWindow* w) { w->on_step(result, choice, typed); });
  });
}

// Takes the result of the opening step, with an empty `arg_label`, or of an answer. Runs on the
// interface thread.
void FlexyOffersWindow::on_step(const StepResult& result, const QString& arg_label, bool typed) {
  {
    std::lock_guard lock(shared_->mutex);
    if (!shared_->alive) return;
  }
  if (!result.success) {
    // Set before set_busy(false), which would otherwise unlock the inputs of a session that has
    // failed.
    ended_ = true;
    status_lbl_->clear();
    set_busy(false);
    show_error(window_->dialog_win(), _(QStringLiteral("error")),
               _(QStringLiteral("flexy_send_failed"), {shown_message(result)}));
    return;
  }
  // An answer joins the path only once its step has succeeded. After item 2 and then the
  // customer's number, the logged path is the menu code, 2 and that number; another typed answer
  // appears there masked.
  if (!arg_label.isEmpty()) {
    path_ << arg_label;
    logged_path_ << (typed ? logged_answer(arg_label, normalized_phone_) : arg_label);
  }
  // The unprocessed message is kept for the log, while the screen gets the form made by
  // shown_message.
  last_reply_ = result.message;
  render(shown_message(result), result.needs_reply);
}

void FlexyOffersWindow::render(const QString& message, bool needs_reply) {
  if (!window_ || window_->is_closing()) return;
  text_box_->setPlainText(message);
  // deleteLater defers the deletion to the event loop, because a widget may still be handling an
  // event. Taking the button out of the layout now frees its place for the new ones.
  for (QPushButton* b : option_buttons()) {
    options_layout_->removeWidget(b);
    b->deleteLater();
  }
  ended_ = !needs_reply;
  if (needs_reply) {
    int row = 0;
    // An item with number 3 and label Internet becomes a button reading "3 - Internet" that sends
    // just 3. A reply with no recognised items gives no buttons, and the cashier types the answer.
    for (const auto& [number, label] : parse_menu_options(message)) {
      auto* b = new QPushButton(options_frame_);
      const QString text = number + QStringLiteral(" - ") + label;
      b->setFont(cairo_font(12));
      // A long item is shown cut, whole in its tip.
      b->setProperty("pos_elides", true);
      b->setToolTip(text);
      // The 470 pixels fit inside the frame: 560 for the window, less two margins of 20 and two of
      // 6, leaves 508 before the button's own padding and any scroll bar.
      b->setText(ui::caption(b->fontMetrics().elidedText(text, Qt::ElideRight, 470)));
      ui_style::style_button(b, ColorPair("#ecf0f1", "#2c3e50"), ColorPair("#dcdde1", "#34495e"),
                             ColorPair("#2c3e50", "#ecf0f1"), 6);
      b->setStyleSheet(b->styleSheet() + QStringLiteral("QPushButton { text-align: left; }"));
      ui_style::hold_height(b, 34);
      // A copy for the lambda, since the loop's items are gone by the time a button is clicked.
      const QString choice = number;
      connect(b, &QPushButton::clicked, this, [this, choice] {
        if (ended_ || busy_) return;
        {
          std::lock_guard lock(shared_->mutex);
          if (!shared_->session) return;
        }
        // Discards text left half typed, so it is not sent as the answer to the next menu.
        if (reply_ent_) reply_ent_->clear();
        run_step(choice, false);
      });
      options_layout_->insertWidget(row++, b);
    }
    status_lbl_->setText(_(QStringLiteral("flexy_session_choose")));
  } else {
    status_lbl_->setText(_(QStringLiteral("flexy_session_ended")));
    // Only the network's final reply opens the way to the invoice; while it still expects an
    // answer, nothing has been concluded.
    add_invoice_btn_->setEnabled(true);
  }
  // Comes last so that it sees the new ended_ value and the new buttons: after a final reply the
  // inputs stay locked although nothing is running.
  set_busy(false);
}

// Inputs are on only when no step is running and the session has not ended. The invoice button is
// left alone, because it is needed precisely after the end.
void FlexyOffersWindow::set_busy(bool busy) {
  busy_ = busy;
  const bool on = !busy_ && !ended_;
  if (send_reply_btn_) send_reply_btn_->setEnabled(on);
  if (insert_phone_btn_) insert_phone_btn_->setEnabled(on);
  for (QPushButton* b : option_buttons()) b->setEnabled(on);
}

void FlexyOffersWindow::add_to_invoice() {
  if (!window_ || !ended_) return;
  QWidget* owner = window_->dialog_win();
  // Reads the amount from the top-up dialog's entry at this moment. If that entry is gone, the
  // result is the same as for an invalid amount: a warning, and nothing recorded.
  const auto amount = amount_ent_ ? topup_amount(amount_ent_->text()) : std::nullopt;
  if (!amount) {
    show_warning(owner, _(QStringLiteral("warning")),
                 _(QStringLiteral("flexy_enter_valid_amount")));
    return;
  }
  try {
    // The path is logged as one text with its steps joined by " > ", and it is the masked path
    // that is used, not path_.
    record_flexy_transaction({normalized_phone_, *amount, logged_path_.join(QStringLiteral(" > ")),
                              last_reply_.trimmed(), QStringLiteral("success"),
                              host_.employee_name});
  } catch (const std::exception& e) {
    // Nothing is added that the log does not hold; the windows stay for another try.
    show_error(owner, _(QStringLiteral("error")),
               _(QStringLiteral("flexy_log_failed"), {QString::fromUtf8(e.what())}));
    return;
  }
  if (host_.add_line) {
    // Reached only after the log row is stored, since a failure there returns above.
    const QString barcode = unique_barcode(normalized_phone_, clock::now(), host_.cart_has);
    host_.add_line(
        _(QStringLiteral("flexy_cart_item_prefix")) + QLatin1Char(' ') + normalized_phone_, 1,
        *amount, barcode);
  }
  cleanup();
  // This object is a child of window_, so closing the window can destroy it together with
  // parent_win_. The local copy is what remains usable on the last line.
  QPointer<ModalWindow> parent = parent_win_;
  window_->close_modal();
  // Closing the top-up dialog as well leads to its destroyed handler, which calls the host's
  // `done`; this window does not call it itself.
  if (parent) parent->close_modal();
}

// Ends the session but leaves the top-up dialog open, so the cashier can start again or send
// directly. Nothing may use the object after close_modal, which can destroy it.
void FlexyOffersWindow::finish() {
  cleanup();
  if (window_) window_->close_modal();
}

// Marks the window as gone and takes the session out under one lock, so a worker sees either both
// changes or neither. A second call finds the slot empty and does nothing, which lets finish,
// add_to_invoice and the destructor each call it.
void FlexyOffersWindow::cleanup() {
  std::shared_ptr<MenuSession> session;
  {
    std::lock_guard lock(shared_->mutex);
    shared_->alive = false;
    session = std::move(shared_->session);
    shared_->session.reset();
  }
  // Runs only as the window closes; a final reply may stay shown as long as the window is open.
  if (session) QThreadPool::globalInstance()->start([session] { session->close(); });
}

}  // namespace pos::topup
