#include "topup/logic/topup_engine.h"

namespace pos::topup {

namespace {

class ModemEngine : public TopupEngine {
 public:
  SendResult send_ussd(const QString& port, const QString& baud_rate,
                       const QString& ussd_code) override {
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

}  // namespace pos::topup
