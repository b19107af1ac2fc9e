#pragma once
// USSD over a GSM modem: the one-shot request that sends a top-up code, and the interactive
// session that walks an operator's menu. Both block for seconds and run on worker threads.
// Their messages are the network's replies or the engine's own Arabic texts (engine_text.h).

#include <QString>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>

#include "topup/logic/engine_text.h"
#include "topup/logic/modem_line.h"

namespace pos::topup {

class ModemClock;

struct SendResult {
  bool success = false;
  QString message;
  // The port was held by another exchange: nothing was sent.
  bool busy = false;
  // The request line went to the modem: a failure may still have topped up.
  bool request_written = false;
  // The engine's text the message holds, and the line's error after its lead.
  EngineText text = EngineText::None;
  QString detail{};
};

// `baud_rate` empty means 9600. Checks serial support, the port and the code before touching
// any port, then takes the port's lock, talks to the modem and closes the port on every path.
SendResult send_ussd(const QString& port, const QString& baud_rate, const QString& ussd_code,
                     std::chrono::seconds timeout = std::chrono::seconds(20),
                     const ModemClock* clock = nullptr);
// The same for a caller that already holds the port's lock.
SendResult send_ussd_locked(const PortLock& lock, const QString& baud_rate,
                            const QString& ussd_code,
                            std::chrono::seconds timeout = std::chrono::seconds(20),
                            const ModemClock* clock = nullptr);

// The request line: the code without quotes or line breaks, as one quoted field.
QByteArray ussd_request_line(const QString& text);

struct StepResult {
  bool success = false;
  QString message;
  bool needs_reply = false;
  EngineText text = EngineText::None;
  QString detail{};
};

// The result as a screen shows it, in the interface language.
QString shown_message(const SendResult& result);
QString shown_message(const StepResult& result);

// What the menu window needs of a session; the widget tests put a fake one in its place.
class MenuSession {
 public:
  virtual ~MenuSession() = default;
  virtual StepResult open() = 0;  // needs_reply unused
  virtual StepResult start(const QString& code) = 0;
  virtual StepResult reply(const QString& text) = 0;
  // Safe from any thread, in any state, more than once; a step waiting on the modem ends at
  // its next poll.
  virtual void close() = 0;
};

// Holds the port (and its lock) from open to close.
class UssdSession : public MenuSession {
 public:
  UssdSession(QString port, QString baud_rate, const ModemClock* clock = nullptr,
              std::chrono::seconds step_timeout = std::chrono::seconds(25));
  ~UssdSession() override;

  StepResult open() override;
  StepResult start(const QString& code) override { return _request(code); }
  StepResult reply(const QString& text) override { return _request(text); }
  void close() override;

 private:
  StepResult _request(const QString& text);
  void close_line();

  QString port_;
  QString baud_rate_;
  const ModemClock& clock_;
  std::chrono::seconds step_timeout_;
  // Set by close; a step reads it at each poll.
  std::atomic<bool> abort_{false};
  // One step, or the close, at a time.
  std::mutex step_mutex_;
  ModemLine line_;
  std::unique_ptr<PortLock> lock_;
};

}  // namespace pos::topup
