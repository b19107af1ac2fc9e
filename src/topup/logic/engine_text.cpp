/*
 * Turns an engine text code into one of two forms: the Arabic sentence that is stored and sent, or
 * a translated one for screens. Both public functions look the code up in one table, so a code
 * gets its two forms from a single row. A code without a row, such as None, gives an empty stored
 * text and leaves the shown message as it came.
 */
#include "topup/logic/engine_text.h"

#include "core/translator.h"

namespace pos::topup {

namespace {

struct Entry {
  EngineText text;
  // A reference to a constant of ussd_text, which lives as long as the program, so the static
  // table copies no string.
  const QString& stored;
  const char* key;
  bool takes_detail;
};

const Entry* entry_of(EngineText text) {
  static const Entry entries[] = {
      {EngineText::NoSerial, ussd_text::kNoSerial, "modem_no_serial", false},
      {EngineText::NoPort, ussd_text::kNoPort, "modem_no_port", false},
      {EngineText::NoCode, ussd_text::kNoCode, "modem_no_code", false},
      {EngineText::Busy, ussd_text::kBusy, "modem_busy", false},
      {EngineText::NoAnswer, ussd_text::kNoAnswer, "modem_no_answer", false},
      {EngineText::Rejected, ussd_text::kRejected, "modem_rejected", false},
      {EngineText::StepRejected, ussd_text::kStepRejected, "modem_step_rejected", false},
      {EngineText::NoReply, ussd_text::kNoReply, "modem_no_reply", false},
      {EngineText::ConnectFailed, ussd_text::kConnectFailed, "modem_connect_failed", true},
      {EngineText::SendFailed, ussd_text::kSendFailed, "modem_send_failed", true},
      {EngineText::Lost, ussd_text::kLost, "modem_lost", true},
      {EngineText::NotSupported, ussd_text::kNotSupported, "modem_not_supported", false},
      {EngineText::Ended, ussd_text::kEnded, "modem_session_over", false},
      {EngineText::Unreadable, ussd_text::kUnreadable, "modem_unreadable_reply", false},
  };
  for (const Entry& e : entries)
    if (e.text == text) return &e;
  return nullptr;
}

}  // namespace

QString stored_engine_text(EngineText text, const QString& detail) {
  const Entry* e = entry_of(text);
  if (!e) return QString();
  // With detail "X", ConnectFailed gives its lead followed by X, while Busy drops the detail.
  return e->takes_detail ? e->stored + detail : e->stored;
}

QString shown_engine_text(EngineText text, const QString& detail, const QString& message) {
  const Entry* e = entry_of(text);
  if (!e) return message;
  return _(QString::fromLatin1(e->key), {detail});
}

}  // namespace pos::topup
