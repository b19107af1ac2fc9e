#pragma once
// A GSM modem stand-in on a pseudo-terminal pair: the program opens `port()` (the slave) as a
// serial port; the modem reads each line written there, records it, and answers with what the
// test scripted for it — echo, "OK", "ERROR", a reply in chunks with pauses, silence, or a
// hang-up (the line goes dead as when the modem is unplugged).
//
//   FakeModem modem;
//   modem.answer_prefix("AT+CUSD=1,", {{"\r\nOK\r\n"}, {"\r\n+CUSD: 0,\"Done\",15\r\n", 50ms}});
//   send_ussd(modem.port(), "", "*600#") ... modem.lines() ...

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>

namespace pos::test {

struct ModemChunk {
  QByteArray bytes;
  // Waited before these bytes are sent.
  std::chrono::milliseconds delay{0};
};

class FakeModem {
 public:
  // "AT", "AT+CUSD=1" and "AT+CUSD=2" are answered "OK" until scripted otherwise; any other
  // line gets no answer.
  FakeModem();
  ~FakeModem();
  FakeModem(const FakeModem&) = delete;
  FakeModem& operator=(const FakeModem&) = delete;

  // The device name to open ("/dev/pts/N").
  QString port() const;

  // Answers for a line exactly as written (without "\r\n"), or for every line starting so;
  // exact answers win, then prefixes in the order given. An empty list is silence.
  void answer(const QString& line, std::vector<ModemChunk> chunks);
  void answer_prefix(const QString& prefix, std::vector<ModemChunk> chunks);
  // After answering a line starting so, the modem hangs up.
  void hang_up_after(const QString& prefix);
  // Hangs up now.
  void hang_up();
  // Each received line is sent back first, as modems do with echo on.
  void set_echo(bool on);

  // Every line received, in order, without "\r\n".
  QStringList lines() const;
  // Waits until a received line starts with `prefix`; false after the time-out.
  bool wait_for_line(const QString& prefix,
                     std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace pos::test
