/*
 * Connects the engine interface to the real modem functions, and carries a counter top-up from the
 * send to its log row.
 */
#include "topup/logic/topup_engine.h"

#include <exception>

namespace pos::topup {

namespace {

class ModemEngine : public TopupEngine {
 public:
  SendResult send_ussd(const QString& port, const QString& baud_rate,
                       const QString& ussd_code) override {
    // The qualifier reaches the free function; the bare name would find this method and call it
    // again without end.
    return topup::send_ussd(port, baud_rate, ussd_code);
  }
  std::shared_ptr<MenuSession> new_session(const QString& port, const QString& baud_rate) override {
    return std::make_shared<UssdSession>(port, baud_rate);
  }
};

}  // namespace

TopupEngine& modem_engine() {
  static ModemEngine engine;
  return engine;
}

SentTopup send_and_record(TopupEngine& engine, const CounterSend& send) {
  SentTopup out;
  try {
    // An exception becomes the result's message, so the steps below still run and log it.
    out.result = engine.send_ussd(send.port, send.baud, send.code);
  } catch (const std::exception& e) {
    out.result.message = QString::fromUtf8(e.what());
  } catch (...) {
    out.result.message = QStringLiteral("unknown failure");
  }
  if (out.result.busy) return out;
  TopupRecord row = send.row;
  row.response_text = out.result.message;
  row.status = out.result.success ? QStringLiteral("success") : QStringLiteral("failed");
  try {
    record_flexy_transaction(row);
  } catch (const std::exception& e) {
    // Reported beside the result, not in its place, as the top-up may already have gone through.
    out.log_error = QString::fromUtf8(e.what());
  }
  return out;
}

}  // namespace pos::topup
