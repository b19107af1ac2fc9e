#pragma once
// One serial line to a GSM modem, used in blocking steps from worker threads: any step may run
// on another thread than the last (a menu session opens on one worker, answers on others and
// closes on a third), never two at once. And the per-port lock that keeps two exchanges off
// one modem.

#include <QByteArray>
#include <QString>
#include <memory>
#include <mutex>
#include <optional>

class QSerialPort;

namespace pos::topup {

class ModemClock;

// The most a reply may hold: a modem that sends more is not answering.
inline constexpr qsizetype kMaxModemReply = 64 * 1024;

class ModemLine {
 public:
  ModemLine();
  // Closes the port.
  ~ModemLine();
  ModemLine(const ModemLine&) = delete;
  ModemLine& operator=(const ModemLine&) = delete;

  // 8 data bits, no parity, one stop bit, no flow control. On failure `error` says why, in
  // the interface language.
  bool open(const QString& device, qint32 baud_rate, QString* error);
  bool is_open() const;
  // Drops what the modem sent and nobody read yet.
  bool discard_input(QString* error);
  // Writes the bytes whole before returning.
  bool write(const QByteArray& bytes, QString* error);
  // What is waiting now (possibly nothing), at most kMaxModemReply bytes, the rest left for the
  // next call; nullopt when the line failed (unplugged).
  std::optional<QByteArray> read_waiting(QString* error);
  // What arrives within `wait` (through the clock), at most the first bytes that come.
  std::optional<QByteArray> read_some(const ModemClock& clock, std::chrono::milliseconds wait,
                                      QString* error);
  // Never fails; closing a closed line does nothing.
  void close();

 private:
  // The port's thread is the one using it for the length of one step.
  struct Use;
  mutable std::mutex mutex_;
  std::unique_ptr<QSerialPort> port_;
};

// "9600" for an empty text; nullopt for a text that is not a whole number above 0.
std::optional<qint32> parse_baud_rate(const QString& baud_rate);

// Held while an exchange or a menu session uses the port; released when destroyed.
class PortLock {
 public:
  ~PortLock();
  PortLock(const PortLock&) = delete;
  PortLock& operator=(const PortLock&) = delete;
  const QString& port() const { return port_; }

  // Null when another exchange of this program holds the port.
  static std::unique_ptr<PortLock> try_lock(const QString& port);

 private:
  explicit PortLock(QString port) : port_(std::move(port)) {}
  QString port_;
};

}  // namespace pos::topup
