#pragma once
// What the sales page's top-up windows ask of the modem, behind one small interface so their
// tests can answer in its place.

#include <QString>
#include <memory>

#include "topup/logic/topup_codes.h"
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

// One top-up sent from the counter, and what it leaves.
struct CounterSend {
  QString port;
  QString baud;
  QString code;     // as dialled
  TopupRecord row;  // the log row; its answer and status come from the send
};
struct SentTopup {
  SendResult result;
  QString log_error;  // the log row could not be written; empty when it was, or when busy
};
// Sends the code and, unless the port was busy (nothing was sent), writes its log row at once,
// on the calling worker: the answer and its row are kept whatever happens meanwhile to the page
// that asked. A failing engine counts as a failed send.
SentTopup send_and_record(TopupEngine& engine, const CounterSend& send);

}  // namespace pos::topup
