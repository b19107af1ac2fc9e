/*
 * Converts between the stored modem settings of each operator and what the settings form shows.
 * Ports appear as "device - description" entries, but only the device is stored, so the list, the
 * lookup of a saved port and the cut before storing must agree on that shape. Empty settings are
 * shown as defaults.
 */
#include "topup/logic/flexy_settings_form.h"

#include "settings/logic/settings_constants.h"

namespace pos::topup {
namespace {

const QString kDefaultBaud = QStringLiteral("9600");
const QString kSeparator = QStringLiteral(" - ");

}  // namespace

QStringList port_list_entries(const std::vector<PortEntry>& ports, const QString& no_ports_entry) {
  QStringList entries;
  for (const PortEntry& port : ports) entries << port.device + kSeparator + port.description;
  // The placeholder stands in the list like a port; port_to_store turns it back into an empty
  // setting.
  if (entries.isEmpty()) entries << no_ports_entry;
  return entries;
}

QString shown_port(const QStringList& entries, const QString& saved_device) {
  if (saved_device.isEmpty()) return QString();
  // The blank ends the device name, so a saved "COM1" does not match "COM10 - Modem".
  const QString prefix = saved_device + QLatin1Char(' ');
  for (const QString& entry : entries) {
    if (entry.startsWith(prefix)) return entry;
  }
  // A saved port that is not in the list is shown by its bare device name, which port_to_store
  // returns unchanged, so saving the form keeps it.
  return saved_device;
}

QString port_hint(const QStringList& entries) { return entries.value(0); }

QString port_to_store(const QString& shown, const QString& no_ports_entry) {
  if (shown == no_ports_entry) return QString();
  // Cuts at the first separator: "COM3 - USB - Serial" gives "COM3", and a typed "COM3" without
  // one is kept whole.
  const qsizetype cut = shown.indexOf(kSeparator);
  return (cut < 0 ? shown : shown.left(cut)).trimmed();
}

OperatorFields shown_operator_fields(const QString& operator_key,
                                     const std::function<QString(const QString&)>& get_setting) {
  // A stored empty value counts as unset, so an offers code saved blank comes back as the
  // operator's default.
  auto stored_or = [&](const char* prefix, const QString& fallback) {
    const QString value = get_setting(QString::fromLatin1(prefix) + operator_key);
    return value.isEmpty() ? fallback : value;
  };
  return {
      stored_or("flexy_baud_rate_", kDefaultBaud),
      stored_or("flexy_ussd_template_", QString()),
      stored_or("flexy_offers_code_",
                settings::flexy_default_offers_code(operator_key).value_or(QString())),
      settings::flexy_default_template(operator_key)
          .value_or(QString::fromLatin1(settings::FLEXY_FALLBACK_TEMPLATE)),
  };
}

std::vector<settings::SettingValue> flexy_setting_values(const std::vector<OperatorForm>& cards,
                                                         const QString& no_ports_entry) {
  std::vector<settings::SettingValue> values;
  for (const OperatorForm& card : cards) {
    const QString baud = card.baud.trimmed();
    values.push_back({QStringLiteral("flexy_com_port_") + card.operator_key,
                      port_to_store(card.port_text, no_ports_entry)});
    values.push_back({QStringLiteral("flexy_baud_rate_") + card.operator_key,
                      baud.isEmpty() ? kDefaultBaud : baud});
    values.push_back(
        {QStringLiteral("flexy_ussd_template_") + card.operator_key, card.ussd_template.trimmed()});
    values.push_back(
        {QStringLiteral("flexy_offers_code_") + card.operator_key, card.offers_code.trimmed()});
  }
  return values;
}

}  // namespace pos::topup
