#include "topup/logic/engine_text.h"

#include "core/translator.h"

namespace pos::topup {

QString stored_engine_text(EngineText text, const QString& detail) {
  switch (text) {
    case EngineText::None:
      break;
    case EngineText::NoSerial:
      return ussd_text::kNoSerial;
    case EngineText::NoPort:
      return ussd_text::kNoPort;
    case EngineText::NoCode:
      return ussd_text::kNoCode;
    case EngineText::Busy:
      return ussd_text::kBusy;
    case EngineText::NoAnswer:
      return ussd_text::kNoAnswer;
    case EngineText::Rejected:
      return ussd_text::kRejected;
    case EngineText::StepRejected:
      return ussd_text::kStepRejected;
    case EngineText::NoReply:
      return ussd_text::kNoReply;
    case EngineText::ConnectFailed:
      return ussd_text::kConnectFailed + detail;
    case EngineText::SendFailed:
      return ussd_text::kSendFailed + detail;
    case EngineText::Lost:
      return ussd_text::kLost + detail;
    case EngineText::NotSupported:
      return ussd_text::kNotSupported;
    case EngineText::Ended:
      return ussd_text::kEnded;
  }
  return QString();
}

QString shown_engine_text(EngineText text, const QString& detail, const QString& message) {
  const char* key = nullptr;
  switch (text) {
    case EngineText::None:
      return message;
    case EngineText::NoSerial:
      key = "modem_no_serial";
      break;
    case EngineText::NoPort:
      key = "modem_no_port";
      break;
    case EngineText::NoCode:
      key = "modem_no_code";
      break;
    case EngineText::Busy:
      key = "modem_busy";
      break;
    case EngineText::NoAnswer:
      key = "modem_no_answer";
      break;
    case EngineText::Rejected:
      key = "modem_rejected";
      break;
    case EngineText::StepRejected:
      key = "modem_step_rejected";
      break;
    case EngineText::NoReply:
      key = "modem_no_reply";
      break;
    case EngineText::ConnectFailed:
      key = "modem_connect_failed";
      break;
    case EngineText::SendFailed:
      key = "modem_send_failed";
      break;
    case EngineText::Lost:
      key = "modem_lost";
      break;
    case EngineText::NotSupported:
      key = "modem_not_supported";
      break;
    case EngineText::Ended:
      key = "modem_session_over";
      break;
  }
  return _(QString::fromLatin1(key), {detail});
}

}  // namespace pos::topup
