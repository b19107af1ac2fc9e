#pragma once
// The stateless pieces around a top-up: phone numbers and their operator, the code built from
// the operator's template (and its masked form for the log), amounts, the serial ports, the
// top-up log and the cart line's barcode.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "core/db.h"
#include "core/json.h"

namespace pos::topup {

// The serial-port layer is linked in, so it is always there.
inline constexpr bool SERIAL_AVAILABLE = true;

// Blanks (any Unicode white space) and "-" removed, then "+213", "00213" or "213" (when longer
// than 9 characters) replaced by "0". Nothing else is changed.
QString normalize_phone(const QString& phone);
// "mobilis" for "06", "djezzy" for "07", "ooredoo" for "05" at the start of the normalised
// number; nullopt otherwise. Only the first two characters count.
std::optional<QString> detect_operator(const QString& phone);

// A number that may be topped up: typed digits (Arabic-Indic ones too) normalised, exactly ten
// ASCII digits starting 05, 06 or 07. A "*" or "#" typed would change the code dialled with the
// shop's PIN, so anything else is refused (nullopt).
std::optional<QString> topup_phone(const QString& typed);

// The amount's text in a code: a whole amount without decimals ("100"), else its shortest form.
QString amount_code_text(double amount);
// The template with every "{phone}" replaced by the trimmed phone, then every "{amount}".
QString build_ussd_code(const QString& tmpl, const QString& phone, double amount);
// Every digit shown as "x".
QString mask_digits(QString text);
// The same with each digit of the template itself shown as "x": what the log keeps, so the
// operator PIN written into the template never reaches it.
QString masked_ussd_code(const QString& tmpl, const QString& phone, double amount);

// A top-up amount: typed as a decimal number ("." only), above 0 and within the amount budget
// (parse_amount).
std::optional<double> topup_amount(const QString& typed);
// From a request: a JSON number or a decimal text, under the same rule.
std::optional<double> topup_amount(const json::Value* value);

// "Mobilis", "Djezzy", "Ooredoo": the same in every language; the key itself for another.
QString operator_label(const QString& operator_key);
// The operator's offers menu code: the stored setting as it is, else the built-in one; empty
// when neither exists.
QString offers_code(const QString& operator_key);

// The per-operator modem settings.
struct OperatorSettings {
  QString ussd_template;  // empty: not set up
  QString port;
  QString baud;  // "9600" when unset
};
OperatorSettings operator_settings(const QString& operator_key);

struct PortEntry {
  QString device;
  QString description;
};
// The serial ports in the order the system lists them; empty on any failure.
std::vector<PortEntry> list_available_ports();

// One row of `flexy_transactions`; throws db::DbError and writes nothing on failure.
struct TopupRecord {
  QString phone_number;
  double amount = 0;
  QString ussd_code;
  QString response_text;
  QString status;  // "success" or "failed"
  QString employee_name;
};
void record_flexy_transaction(const TopupRecord& record);
// Inside the caller's transaction.
void record_flexy_transaction(db::Connection& conn, const TopupRecord& record);

// The cart barcode of a top-up: "FLEXY-", the phone, "-" and the time as "%Y%m%d%H%M%S"; when
// the cart holds it already (two top-ups in one second), "-2", "-3"... is added so each stays
// a line of its own.
QString unique_barcode(const QString& phone, const QDateTime& at,
                       const std::function<bool(const QString&)>& taken);

}  // namespace pos::topup
