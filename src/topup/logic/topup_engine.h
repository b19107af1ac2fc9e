#pragma once
// What the sales page's top-up windows ask of the modem, behind one small interface so their
// tests can answer in its place.

#include <QString>
#include <memory>

#include "topup/logic/ussd.h"

namespace pos::topup {

class TopupEngine {
 public:
  virtual ~TopupEngine() = default;
  // Blocking; called on a worker thread.
  virtual SendResult send_ussd(const QString& port, const QString& baud_rate,
                               const QString& ussd_code) = 0;
  // An unopened session.
  virtual std::shared_ptr<MenuSession> new_session(const QString& port,
                                                   const QString& baud_rate) = 0;
};

// The GSM modem on the serial port.
TopupEngine& modem_engine();

}  // namespace pos::topup
