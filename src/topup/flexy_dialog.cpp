/*
 * Sells a phone top-up in one modem exchange. The typed number and amount are checked on the
 * interface thread, turned into a USSD code and handed to a pool worker, which comes back through
 * on_result with the outcome. The flag sending_ allows one send at a time and, together with the
 * window's state, decides how long the object lives: release_when_idle deletes it once the window
 * is gone and no result is awaited. The host's callbacks are the route back to the sales page, for
 * adding a cart line and for saying that the dialog has finished.
 */
#include "topup/flexy_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThreadPool>
#include <QVBoxLayout>

#include "core/clock.h"
#include "core/safe_after.h"
#include "core/translator.h"
#include "topup/flexy_offers_window.h"
#include "topup/logic/topup_codes.h"
#include "topup/logic/topup_engine.h"
#include "ui/caption.h"
#include "ui/fonts.h"
#include "ui/logic/bidi_text.h"
#include "ui/message_box.h"
#include "ui/modal_window.h"
#include "ui/widget_style.h"

namespace pos::topup {

namespace {

// Goes into the log row when the host supplies no employee name, so that field is not left empty.
const QString kEmployee = QStringLiteral("موظف");

QLabel* make_label(QWidget* parent, const QString& key) {
  auto* l = new QLabel(_(key), parent);
  l->setFont(cairo_font(14, true));
  l->setAlignment(Qt::AlignCenter);
  return l;
}

QLineEdit* make_entry(QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setFixedWidth(250);
  e->setAlignment(Qt::AlignCenter);
  e->setFont(cairo_font(14));
  ui_style::hold_height(e, 40);
  return e;
}

// Wide enough for its caption, never narrower than `least`.
void fit_width(QPushButton* b, int least) {
  // The 36 pixels leave room around the text. With a least width of 250, a caption 200 pixels wide
  // gives 236 and the button stays at 250, while one of 240 gives 276 and the button grows.
  b->setFixedWidth(std::max(least, b->fontMetrics().horizontalAdvance(b->text()) + 36));
}

}  // namespace

// The returned object is a child of `page` and deletes itself later, so a caller must not delete
// it and should not hold the bare pointer for long.
FlexyDialog* FlexyDialog::open_flexy_dialog(QWidget* page, TopupHost host) {
  auto* dialog = new FlexyDialog(page, std::move(host));
  dialog->build();
  return dialog;
}

FlexyDialog::FlexyDialog(QWidget* page, TopupHost host)
    : QObject(page), page_(page), host_(std::move(host)) {
  // Filled in once here, so the send path and the offers window, which gets a copy of host_, can
  // use the engine without a null check.
  if (!host_.engine) host_.engine = &modem_engine();
  if (host_.employee_name.isEmpty()) host_.employee_name = kEmployee;
}

// Creates the window and its widgets, then wires them. The widgets belong to the window and not to
// this object, which can outlive them; that is why the members pointing to them are QPointers.
void FlexyDialog::build() {
  window_ = new ModalWindow(page_, _(QStringLiteral("flexy_dialog_title")), 380, 490);
  ModalWindow* d = window_;
  auto* col = new QVBoxLayout;
  col->setContentsMargins(20, 0, 20, 0);
  col->setSpacing(0);
  col->addSpacing(20);
  col->addWidget(make_label(d, QStringLiteral("flexy_phone_label")));
  col->addSpacing(5);
  phone_ent_ = make_entry(d);
  phone_ent_->setObjectName(QStringLiteral("flexy_phone_ent"));
  col->addWidget(phone_ent_, 0, Qt::AlignHCenter);
  col->addSpacing(15);
  col->addWidget(make_label(d, QStringLiteral("flexy_amount_label")));
  col->addSpacing(5);
  amount_ent_ = make_entry(d);
  amount_ent_->setObjectName(QStringLiteral("flexy_amount_ent"));
  col->addWidget(amount_ent_, 0, Qt::AlignHCenter);

  offers_btn_ = new QPushButton(
      ui::caption(ic(QStringLiteral("📋 ")) + _(QStringLiteral("flexy_offers_btn"))), d);
  offers_btn_->setObjectName(QStringLiteral("flexy_offers_btn"));
  offers_btn_->setFont(cairo_font(13, true));
  fit_width(offers_btn_, 250);
  ui_style::style_button(offers_btn_, ColorPair("#8e44ad"), ColorPair("#71368a"));
  ui_style::hold_height(offers_btn_, 36);
  // Off until update_offers_btn, run on each change of the number, finds a number it can use.
  offers_btn_->setEnabled(false);
  col->addSpacing(12);
  col->addWidget(offers_btn_, 0, Qt::AlignHCenter);

  status_lbl_ = new QLabel(d);
  status_lbl_->setFont(cairo_font(12));
  status_lbl_->setAlignment(Qt::AlignCenter);
  status_lbl_->setWordWrap(true);
  ui_style::set_text_color(status_lbl_, ColorPair("#e67e22"));
  col->addSpacing(10);
  col->addWidget(status_lbl_);

  send_btn_ = new QPushButton(ui::caption(_(QStringLiteral("flexy_send_btn"))), d);
  send_btn_->setObjectName(QStringLiteral("flexy_send_btn"));
  send_btn_->setFont(cairo_font(14, true));
  fit_width(send_btn_, 120);
  ui_style::style_button(send_btn_, ColorPair("#16a085"), ColorPair("#128f76"));
  ui_style::hold_height(send_btn_, 42);
  col->addSpacing(20);
  col->addWidget(send_btn_, 0, Qt::AlignHCenter);
  col->addSpacing(20);
  col->addStretch(1);
  d->content_layout()->addLayout(col, 1);
  // Both buttons have fixed widths, so a long translation could outgrow the 380 pixels asked for.
  // The 60 covers the two side margins of 20 with 20 to spare.
  d->widen_to(std::max(offers_btn_->width(), send_btn_->width()) + 60);

  // Enter sends nothing: a send starts only from the button.
  connect(phone_ent_, &QLineEdit::textChanged, this, [this] { update_offers_btn(); });
  connect(offers_btn_, &QPushButton::clicked, this, [this] { open_offers(); });
  connect(send_btn_, &QPushButton::clicked, this, [this] { do_send(); });
  // Emitted from the window's destructor, when it is no longer a ModalWindow to look at.
  connect(d, &QObject::destroyed, this, [this] {
    // Set before release_when_idle, which asks window_open() and would otherwise depend on the
    // pointer alone.
    window_gone_ = true;
    // Runs however the window was closed, whether or not anything was sold.
    if (host_.done) host_.done();
    release_when_idle();
  });
  phone_ent_->setFocus();
}

QString FlexyDialog::status_text() const { return status_lbl_ ? status_lbl_->text() : QString(); }

// Runs on every edit of the number, so the caption loses the operator's name again as soon as the
// number stops being valid.
void FlexyDialog::update_offers_btn() {
  if (!offers_btn_ || !phone_ent_) return;
  const auto phone = topup_phone(phone_ent_->text());
  QString caption = ic(QStringLiteral("📋 ")) + _(QStringLiteral("flexy_offers_btn"));
  // Dereferencing the operator relies on topup_phone accepting only numbers for which
  // detect_operator has an answer; do_send relies on the same. Loosening one without the other
  // breaks both.
  if (phone) caption += QStringLiteral(" - ") + operator_label(*detect_operator(*phone));
  offers_btn_->setText(ui::caption(caption));
  offers_btn_->setEnabled(phone.has_value());
  // The caption has just changed length, so the button is measured again and the window widened to
  // hold it.
  fit_width(offers_btn_, 250);
  if (window_open()) window_->widen_to(offers_btn_->width() + 60);
}

void FlexyDialog::open_offers() {
  if (!window_open() || !phone_ent_) return;
  // The amount entry itself is passed, not its text, so the cashier can still change the amount
  // while walking the menu.
  FlexyOffersWindow::_open_flexy_offers_session(phone_ent_->text().trimmed(), amount_ent_, window_,
                                                host_);
}

// The checks run from the number's presence to the amount, the operator and its template. Each one
// returns before any state changes, so the cashier can correct the entry and press again.
void FlexyDialog::do_send() {
  if (!window_open() || sending_) return;
  QWidget* owner = window_->dialog_win();
  const QString typed = phone_ent_->text().trimmed();
  if (typed.isEmpty()) {
    show_warning(owner, _(QStringLiteral("warning")), _(QStringLiteral("flexy_enter_phone")));
    return;
  }
  const auto amount = topup_amount(amount_ent_->text());
  if (!amount) {
    show_warning(owner, _(QStringLiteral("warning")),
                 _(QStringLiteral("flexy_enter_valid_amount")));
    return;
  }
  const auto phone = topup_phone(typed);
  if (!phone) {
    show_error(owner, _(QStringLiteral("error")), _(QStringLiteral("flexy_operator_not_detected")));
    return;
  }
  const OperatorSettings settings = operator_settings(*detect_operator(*phone));
  if (settings.ussd_template.isEmpty()) {
    show_error(owner, _(QStringLiteral("error")),
               _(QStringLiteral("flexy_no_template_configured")));
    return;
  }
  // The number goes into the code as normalised: nothing typed can change the service dialled.
  const QString code = build_ussd_code(settings.ussd_template, *phone, *amount);
  // The row that reaches the log carries this masked form, while the modem gets `code`. Swapping
  // the two would either dial a masked code or log the full one.
  const QString logged = masked_ussd_code(settings.ussd_template, *phone, *amount);
  sending_ = true;
  send_btn_->setEnabled(false);
  status_lbl_->setText(_(QStringLiteral("flexy_sending_status")));

  // The worker captures copies and this guarded pointer, never `this`, because the dialog may be
  // deleted while the modem is working. The engine is a plain pointer and has to outlive the send.
  const QPointer<QObject> target(this);
  TopupEngine* engine = host_.engine;
  const CounterSend send{
      settings.port, settings.baud, code, {*phone, *amount, logged, {}, {}, host_.employee_name}};
  // The row is written by the worker: a page gone meanwhile (logout, a language switch) drops
  // only what would have been shown.
  QThreadPool::globalInstance()->start([target, engine, send] {
    const SentTopup sent = send_and_record(*engine, send);
    // The result goes back through _safe_after because widgets may be touched only on the
    // interface thread. If the dialog has been deleted, the pointer is null, the cast yields null
    // and nothing is shown.
    _safe_after(target, 0, [target, sent, send] {
      if (auto* self = qobject_cast<FlexyDialog*>(target.data()))
        self->on_result(sent, send.row.phone_number, send.row.amount);
    });
  });
}

// Handles the end of a send on the interface thread. The phone and amount come from the request
// that was sent, not from the entries, which may have been edited or destroyed since.
void FlexyDialog::on_result(const SentTopup& sent, const QString& phone, double amount) {
  // Cleared first: release_when_idle keeps the object for as long as this is set.
  sending_ = false;
  const SendResult& result = sent.result;
  // The page's window is the default owner of the messages because the dialog may already be
  // closed, and on success it is destroyed before the question is asked.
  QWidget* owner = page_->window();
  if (!sent.log_error.isEmpty()) {
    // The top-up itself happened or not whatever the log says: the outcome still follows.
    show_warning(owner, _(QStringLiteral("warning")),
                 _(QStringLiteral("flexy_log_failed"), {sent.log_error}));
  }
  if (!result.success) {
    if (window_open()) {
      // After a failure the dialog stays open with the number and amount as they were, ready for
      // another attempt.
      send_btn_->setEnabled(true);
      status_lbl_->clear();
      owner = window_->dialog_win();
    }
    QString text = _(QStringLiteral("flexy_send_failed"), {shown_message(result)});
    // Once the request has been written to the modem, a failure does not prove that no credit was
    // sent, so the cashier is told that the outcome is unknown.
    if (result.request_written)
      text += QStringLiteral("\n\n") + _(QStringLiteral("flexy_outcome_unknown"));
    show_error(owner, _(QStringLiteral("error")), text);
    release_when_idle();
    return;
  }
  if (window_open()) window_->destroy();
  // The network's reply is shown even when the host has no add_line; the callback is tested only
  // after a yes.
  if (ask_yes_no(owner, _(QStringLiteral("flexy_network_reply_title")),
                 _(QStringLiteral("flexy_confirm_add_to_invoice"), {shown_message(result)})) &&
      host_.add_line) {
    // The host's cart_has is passed along so that the barcode can be checked against the cart: two
    // top-ups of one number need separate lines.
    const QString barcode = unique_barcode(phone, clock::now(), host_.cart_has);
    host_.add_line(_(QStringLiteral("flexy_cart_item_prefix")) + QLatin1Char(' ') + phone, 1,
                   amount, barcode);
  }
  if (host_.done) host_.done();
  release_when_idle();
}

// A window that is closing still exists but counts as closed, so no new send or offers session
// starts from it.
bool FlexyDialog::window_open() const { return !window_gone_ && window_ && !window_->is_closing(); }

// Called when the window goes and when a result has been handled, so whichever comes last frees
// the object. If the window closes during a send, the first call does nothing and the one in
// on_result deletes. Repeated deleteLater calls have a single effect.
void FlexyDialog::release_when_idle() {
  if (!sending_ && !window_open()) deleteLater();
}

}  // namespace pos::topup
