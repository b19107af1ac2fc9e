/*
 * Takes a payment from a customer on a card over the details window. The two entries are handed
 * over as raw text by confirm(), and record_customer_payment() decides whether the amount is
 * acceptable. A refusal or an exception shows a message and leaves the card open with its text. On
 * success the card closes first and then reports the amount, so a listener to both signals hears
 * closed() before recorded().
 */
#include "customers/customer_payment_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

#include "core/db.h"
#include "core/display_translation.h"
#include "core/format.h"
#include "core/translator.h"
#include "customers/logic/customer_records.h"
#include "ui/arabic_label.h"
#include "ui/fonts.h"
#include "ui/logic/bidi_text.h"
#include "ui/message_box.h"
#include "ui/widget_style.h"

namespace pos {

// `debt` is only displayed. confirm() does not use it, but takes the old and new debt from the
// outcome, so a figure that has gone stale here cannot distort the reported amount.
CustomerPaymentCard::CustomerPaymentCard(QWidget* details, qint64 customer_id,
                                         const QString& stored_name, double debt,
                                         const QString& employee_name, bool is_ltr)
    : OverlayCard(plain_cover(details, QColor("#333333")), QSize(450, 500),
                  _("crm_record_payment_title"), is_ltr),
      customer_id_(customer_id),
      employee_name_(employee_name),
      is_ltr_(is_ltr) {
  // Connected to this card's own closer instead of remove(), because only that path emits
  // closed().
  connect(this, &OverlayCard::close_clicked, this, &CustomerPaymentCard::_close_pay_overlay);

  auto* name = new ArabicLabel(this, shown_customer_name(stored_name));
  name->setFont(cairo_font(16, true));
  name->setAlignment(Qt::AlignCenter);
  // A long name takes a second line rather than being cut by the card.
  name->setWordWrap(true);
  name->setContentsMargins(0, 5, 0, 0);
  ui_style::set_text_color(name, ColorPair("#2c3e50", "#ecf0f1"));
  body()->addWidget(name);
  auto* debt_label =
      new ArabicLabel(this, _("crm_current_debt_label") + QLatin1Char(' ') + format_amount(debt) +
                                QLatin1Char(' ') + get_currency_symbol());
  debt_label->setObjectName(QStringLiteral("current_debt"));
  debt_label->setFont(cairo_font(15, true));
  debt_label->setAlignment(Qt::AlignCenter);
  debt_label->setContentsMargins(0, 10, 0, 10);
  ui_style::set_text_color(debt_label, ColorPair("#e74c3c"));
  body()->addWidget(debt_label);

  // The 0.00 is a placeholder and not text: an untouched entry is sent as an empty string.
  amount_ent_ = create_input(_("crm_paid_amount_label"), QStringLiteral("0.00"));
  note_ent_ = create_input(_("crm_notes_optional_label"), QString());
  body()->addStretch(1);

  confirm_btn_ = add_bottom_button(ic(_("crm_confirm_payment")), "#2ecc71", "#27ae60", 250);
  confirm_btn_->setObjectName(QStringLiteral("confirm_payment"));
  connect(confirm_btn_, &QPushButton::clicked, this, &CustomerPaymentCard::confirm);
  amount_ent_->setFocus(Qt::OtherFocusReason);
}

QLineEdit* CustomerPaymentCard::create_input(const QString& label, const QString& placeholder) {
  auto* caption = new QLabel(label, this);
  caption->setFont(cairo_font(kDefaultFontPointSize));
  caption->setContentsMargins(45, 12, 45, 0);
  // A caption stands at the start side, over where its entry's text begins.
  caption->setAlignment((is_ltr_ ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignAbsolute |
                        Qt::AlignVCenter);
  body()->addWidget(caption);
  auto* entry = new QLineEdit(this);
  entry->setPlaceholderText(placeholder);
  entry->setFont(cairo_font(kDefaultFontPointSize));
  ui_style::hold_height(entry, 45);
  apply_text_direction(entry);
  auto* row = new QHBoxLayout();
  row->setContentsMargins(45, 5, 45, 5);
  row->addWidget(entry);
  body()->addLayout(row);
  return entry;
}

// The close mark, close_modal() and confirm() all end here, and the flag lets closed() go out only
// once.
void CustomerPaymentCard::_close_pay_overlay() {
  if (closed_) return;
  // Set before remove(), so a call that leads back here during the removal stops at the test
  // above.
  closed_ = true;
  remove();
  emit closed();
}

void CustomerPaymentCard::confirm() {
  customers::CustomerOutcome out;
  try {
    auto conn = connect_db();
    out = customers::record_customer_payment(conn, customer_id_, amount_ent_->text(),
                                             note_ent_->text(), employee_name_);
  } catch (const std::exception& e) {
    show_error(nullptr, _("error"), _("crm_payment_failed", {QString::fromUtf8(e.what())}));
    return;
  }
  // The three amount refusals each have their own message and return with the card open, so the
  // user can correct the entry.
  if (out.refusal == customers::CustomerRefusal::BlankAmount) {
    show_warning(nullptr, _("warning"), _("crm_enter_valid_amount"));
    return;
  }
  if (out.refusal == customers::CustomerRefusal::AmountOutOfRange) {
    show_warning(nullptr, _("warning"), _("amount_out_of_range"));
    return;
  }
  if (out.refusal == customers::CustomerRefusal::InvalidAmount) {
    show_warning(nullptr, _("warning"), _("crm_amount_not_number", {amount_ent_->text()}));
    return;
  }
  // Must stay after the specific tests, since it catches whatever refusal is left.
  if (out.refusal) {
    show_error(nullptr, _("error"), _("crm_customer_gone"));
    return;
  }
  // Derived from the stored debts instead of parsing the entry again: an old debt of 500 and a new
  // one of 300 report 200.
  const double amount = out.old_debt - out.debt;
  _close_pay_overlay();
  emit recorded(amount);
}

}  // namespace pos
