#pragma once
// What the top-up settings page shows and stores for each operator card: the port list and its
// chosen entry, the values shown before anything is saved, and the twelve settings of a save.
// The page shows what the till uses: a port or template never saved is an empty box, the entry a
// shop would pick shown only as its hint.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "settings/logic/settings_cache.h"
#include "topup/logic/topup_codes.h"

namespace pos::topup {

// One entry per port, "device - description", in the order listed; the no-ports entry alone
// when there is none.
QStringList port_list_entries(const std::vector<PortEntry>& ports, const QString& no_ports_entry);
// The entry of the saved device ("COM3 - ..." for "COM3", never "COM30 - ..."); the saved
// device itself when no entry is its own; empty when nothing is saved.
QString shown_port(const QStringList& entries, const QString& saved_device);
// The hint of an empty port box: the first entry (the no-ports entry when there is no port).
QString port_hint(const QStringList& entries);
// The device part of a shown port: up to the first " - ", trimmed. The no-ports entry gives ""
// so the polling service takes the modem as not set up.
QString port_to_store(const QString& shown, const QString& no_ports_entry);

// A card's fields as the page shows them before an edit.
struct OperatorFields {
  QString baud;
  QString ussd_template;
  QString offers_code;
  // The hint of an empty template box.
  QString ussd_hint;
};
// The stored values, else what the till uses without them: "9600", no template (the till refuses
// to send) and the operator's default offers code (empty without one). The template's hint is the
// operator's default template (the fallback template for an operator without one).
OperatorFields shown_operator_fields(const QString& operator_key,
                                     const std::function<QString(const QString&)>& get_setting);

// A card's fields as typed.
struct OperatorForm {
  QString operator_key;
  QString port_text;
  QString baud;
  QString ussd_template;
  QString offers_code;
};
// Per card in order: port, baud ("9600" when blank), template and offers code, all trimmed.
std::vector<settings::SettingValue> flexy_setting_values(const std::vector<OperatorForm>& cards,
                                                         const QString& no_ports_entry);

}  // namespace pos::topup
