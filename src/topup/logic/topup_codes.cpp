/*
 * Turns what is typed at the counter into what a top-up needs, and records what came of it. A
 * typed number is normalised, then checked for length, digits and prefix; the operator's template
 * is filled with it and the amount, once as dialled and once with its own digits masked. Nothing
 * is kept between calls: settings are looked up on each call, and the log row goes through a
 * database connection.
 */
#include "topup/logic/topup_codes.h"

#include <QSerialPortInfo>
#include <cmath>

#include "core/text.h"
#include "sales/logic/cart.h"
#include "settings/logic/settings_constants.h"

namespace pos::topup {

namespace {

struct Prefix {
  const char* start;
  const char* key;
};
// Compared in this order.
constexpr Prefix kPrefixes[] = {{"06", "mobilis"}, {"07", "djezzy"}, {"05", "ooredoo"}};

constexpr std::pair<const char*, const char*> kLabels[] = {
    {"mobilis", "Mobilis"}, {"djezzy", "Djezzy"}, {"ooredoo", "Ooredoo"}};

// Within the amount budget every other amount of the program keeps to, and above 0.
bool positive_amount(double v) { return amount_in_range(v) && v > 0; }

}  // namespace

QString normalize_phone(const QString& phone) {
  QString s;
  s.reserve(phone.size());
  for (const QChar c : phone)
    if (!c.isSpace() && c != QLatin1Char('-')) s.append(c);
  if (s.startsWith(QLatin1String("+213"))) return QLatin1Char('0') + s.mid(4);
  if (s.startsWith(QLatin1String("00213"))) return QLatin1Char('0') + s.mid(5);
  // The length test spares a nine-character number that merely begins with these digits:
  // 213661234567 becomes 0661234567, while 213456789 stays as it is.
  if (s.startsWith(QLatin1String("213")) && s.size() > 9) return QLatin1Char('0') + s.mid(3);
  return s;
}

std::optional<QString> detect_operator(const QString& phone) {
  const QString start = normalize_phone(phone).left(2);
  for (const Prefix& p : kPrefixes)
    if (start == QLatin1String(p.start)) return QString::fromLatin1(p.key);
  return std::nullopt;
}

std::optional<QString> topup_phone(const QString& typed) {
  // Digits are converted first because the prefix tests compare ASCII text. "+213 661-23-45-67"
  // comes out as "0661234567", ten characters long.
  const QString phone = normalize_phone(to_ascii_digits(typed));
  if (phone.size() != 10) return std::nullopt;
  // Compared by range because QChar::isDigit would also accept the digits of other scripts.
  for (const QChar c : phone)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
  if (!detect_operator(phone)) return std::nullopt;
  return phone;
}

QString amount_code_text(double amount) {
  // Below 1e15 a double holds whole numbers exactly and the cast to qint64 cannot overflow. 250.0
  // gives "250"; 99.5, an infinity or a NaN goes to number_text.
  if (std::isfinite(amount) && amount == std::trunc(amount) && std::fabs(amount) < 1e15)
    return QString::number(static_cast<qint64>(amount));
  return number_text(amount);
}

QString build_ussd_code(const QString& tmpl, const QString& phone, double amount) {
  QString code = tmpl;
  code.replace(QLatin1String("{phone}"), phone.trimmed());
  code.replace(QLatin1String("{amount}"), amount_code_text(amount));
  return code;
}

QString mask_digits(QString text) {
  for (QChar& c : text)
    if (c.isDigit()) c = QLatin1Char('x');
  return text;
}

QString masked_ussd_code(const QString& tmpl, const QString& phone, double amount) {
  // Masking must come before filling, or the phone and amount would be lost too:
  // "*1234*{phone}*{amount}#" with 0661234567 and 100 gives "*xxxx*0661234567*100#".
  return build_ussd_code(mask_digits(tmpl), phone, amount);
}

std::optional<double> topup_amount(const QString& typed) {
  const auto v = parse_amount(typed);
  if (!v || *v <= 0) return std::nullopt;
  return v;
}

std::optional<double> topup_amount(const json::Value* value) {
  if (!value) return std::nullopt;
  if (value->is_number()) {
    const double v = value->as_double();
    // A JSON number does not pass through parse_amount, so its range is tested here.
    if (!positive_amount(v)) return std::nullopt;
    return v;
  }
  if (value->is_string()) return topup_amount(value->as_string());
  return std::nullopt;
}

QString operator_label(const QString& operator_key) {
  for (const auto& [key, label] : kLabels)
    if (operator_key == QLatin1String(key)) return QString::fromLatin1(label);
  return operator_key;
}

QString offers_code(const QString& operator_key) {
  const QString stored = get_setting(QStringLiteral("flexy_offers_code_") + operator_key);
  // An empty stored value counts as none, so clearing the setting brings the built-in code back.
  if (!stored.isEmpty()) return stored;
  return settings::flexy_default_offers_code(operator_key).value_or(QString());
}

OperatorSettings operator_settings(const QString& operator_key) {
  OperatorSettings s;
  // No built-in template or port steps in here, unlike the fallback in offers_code.
  s.ussd_template = get_setting(QStringLiteral("flexy_ussd_template_") + operator_key);
  s.port = get_setting(QStringLiteral("flexy_com_port_") + operator_key);
  s.baud = get_setting(QStringLiteral("flexy_baud_rate_") + operator_key, QStringLiteral("9600"));
  return s;
}

std::vector<PortEntry> list_available_ports() {
  std::vector<PortEntry> out;
  if (!SERIAL_AVAILABLE) return out;
  try {
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
      out.push_back({info.portName(), info.description()});
  } catch (...) {
    // Entries gathered before the failure go too, so the result is never a partial list.
    out.clear();
  }
  return out;
}

// The values are bound to placeholders, so quotes in a modem's answer cannot change the statement.
// Committing is left to the caller.
void record_flexy_transaction(db::Connection& conn, const TopupRecord& r) {
  conn.execute(QStringLiteral("INSERT INTO flexy_transactions (phone_number, amount, ussd_code, "
                              "response_text, status, employee_name) VALUES (?, ?, ?, ?, ?, ?)"),
               {r.phone_number, r.amount, r.ussd_code, r.response_text, r.status, r.employee_name});
}

void record_flexy_transaction(const TopupRecord& record) {
  auto conn = connect_db();
  record_flexy_transaction(conn, record);
  conn.commit();
}

QString unique_barcode(const QString& phone, const QDateTime& at,
                       const std::function<bool(const QString&)>& taken) {
  const QString base = QLatin1String(sales::kTopupBarcodePrefix) + phone + QLatin1Char('-') +
                       at.toString(QStringLiteral("yyyyMMddHHmmss"));
  if (!taken || !taken(base)) return base;
  // Counting starts at 2 because the bare base is the first: with the base and "-2" taken, the
  // result ends in "-3". The loop ends only when taken returns false.
  for (int n = 2;; ++n) {
    const QString candidate = base + QLatin1Char('-') + QString::number(n);
    if (!taken(candidate)) return candidate;
  }
}

}  // namespace pos::topup
