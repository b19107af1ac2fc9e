#include "topup/logic/ussd.h"

#include <QStringDecoder>
#include <algorithm>

#include "core/translator.h"
#include "topup/logic/cusd_reply.h"
#include "topup/logic/modem_clock.h"
#include "topup/logic/topup_codes.h"

namespace pos::topup {

namespace {

using std::chrono::milliseconds;

constexpr milliseconds kSettle(300);
constexpr milliseconds kReadTimeout(2000);
constexpr milliseconds kSessionReadTimeout(1000);
constexpr milliseconds kPoll(200);
// A reply counts as whole once the modem has been quiet this long after "+CUSD:".
constexpr milliseconds kQuiet(800);
constexpr milliseconds kCancelWait(200);

const QByteArray kEol = QByteArrayLiteral("\r\n");

// Each read is decoded on its own; broken sequences are dropped, not shown.
QString decode_chunk(const QByteArray& bytes) {
  QString text = QString::fromUtf8(bytes);
  text.remove(QChar::ReplacementCharacter);
  return text;
}

// What the modem sent after the request, up to kMaxModemReply bytes. A whole answer ends it,
// whatever the modem sends after; a flood with no whole answer in its first 64 KB is no reply.
class Received {
 public:
  void add(const QByteArray& bytes) {
    if (whole_) return;
    const qsizetype room = kMaxModemReply - bytes_;
    bytes_ += bytes.size();
    if (room <= 0) return;
    text_ += decode_chunk(bytes.left(room));
    if (const auto n = whole_cusd_length(text_)) {
      text_.truncate(*n);
      whole_ = true;
    }
  }
  bool whole() const { return whole_; }
  // "ERROR" (or "+CME ERROR: ...") before any answer: the modem will send nothing more.
  bool refused() const {
    return !text_.contains(QLatin1String("+CUSD:")) && text_.contains(QLatin1String("ERROR"));
  }
  bool too_long() const { return !whole_ && bytes_ > kMaxModemReply; }
  const QString& text() const { return text_; }

 private:
  QString text_;
  qsizetype bytes_ = 0;
  bool whole_ = false;
};

const ModemClock& clock_or_system(const ModemClock* clock) {
  return clock ? *clock : system_modem_clock();
}

// A step that must end by no time of its own.
constexpr milliseconds kNoDeadline = milliseconds::max();

// What is left of `wait` before `deadline`.
milliseconds within(const ModemClock& clock, milliseconds deadline, milliseconds wait) {
  return std::clamp(deadline - clock.now(), milliseconds(0), wait);
}

// One command and what the modem says within `wait` (or, when nothing came, within the read
// time-out), both cut to what is left before `deadline`. A failed discard or write is the
// exchange's failure; a failed read is silence.
std::optional<QString> command(ModemLine& line, const ModemClock& clock, const QByteArray& cmd,
                               milliseconds wait, milliseconds read_timeout, milliseconds deadline,
                               QString* error) {
  if (!line.discard_input(error) || !line.write(cmd + kEol, error)) return std::nullopt;
  clock.sleep(within(clock, deadline, wait));
  QString ignored;
  auto got = line.read_waiting(&ignored);
  if (got && got->isEmpty())
    got = line.read_some(clock, within(clock, deadline, read_timeout), &ignored);
  return got ? decode_chunk(*got) : QString();
}

SendResult failed(EngineText text, const QString& detail = QString(), bool written = false) {
  SendResult r;
  r.message = stored_engine_text(text, detail);
  r.text = text;
  r.detail = detail;
  r.request_written = written;
  return r;
}

StepResult step_failed(EngineText text, const QString& detail = QString()) {
  return {false, stored_engine_text(text, detail), false, text, detail};
}

}  // namespace

QString shown_message(const SendResult& result) {
  return shown_engine_text(result.text, result.detail, result.message);
}

QString shown_message(const StepResult& result) {
  return shown_engine_text(result.text, result.detail, result.message);
}

QByteArray ussd_request_line(const QString& text) {
  QString code = text;
  code.remove(QLatin1Char('"'));
  code.remove(QLatin1Char('\r'));
  code.remove(QLatin1Char('\n'));
  return QByteArrayLiteral("AT+CUSD=1,\"") + code.toUtf8() + QByteArrayLiteral("\",15");
}

SendResult send_ussd(const QString& port, const QString& baud_rate, const QString& ussd_code,
                     std::chrono::seconds timeout, const ModemClock* clock) {
  if (!SERIAL_AVAILABLE) return failed(EngineText::NoSerial);
  if (port.isEmpty()) return failed(EngineText::NoPort);
  if (ussd_code.isEmpty()) return failed(EngineText::NoCode);
  const auto lock = PortLock::try_lock(port);
  if (!lock) {
    SendResult r = failed(EngineText::Busy);
    r.busy = true;
    return r;
  }
  return send_ussd_locked(*lock, baud_rate, ussd_code, timeout, clock);
}

SendResult send_ussd_locked(const PortLock& lock, const QString& baud_rate,
                            const QString& ussd_code, std::chrono::seconds timeout,
                            const ModemClock* clock_in) {
  if (!SERIAL_AVAILABLE) return failed(EngineText::NoSerial);
  if (lock.port().isEmpty()) return failed(EngineText::NoPort);
  if (ussd_code.isEmpty()) return failed(EngineText::NoCode);
  const ModemClock& clock = clock_or_system(clock_in);
  // The time-out is the whole exchange's, from the opening of the port to the answer: the steps
  // before the request take their waits out of it.
  const milliseconds deadline = clock.now() + timeout;
  const auto baud = parse_baud_rate(baud_rate);
  if (!baud) return failed(EngineText::ConnectFailed, _(QStringLiteral("modem_error_baud")));

  ModemLine line;  // closed on every way out
  QString error;
  if (!line.open(lock.port(), *baud, &error)) return failed(EngineText::ConnectFailed, error);
  clock.sleep(within(clock, deadline, kSettle));
  const auto at = command(line, clock, "AT", milliseconds(1000), kReadTimeout, deadline, &error);
  if (!at) return failed(EngineText::ConnectFailed, error);
  if (!at->contains(QLatin1String("OK"))) return failed(EngineText::NoAnswer);
  if (!command(line, clock, "AT+CUSD=1", milliseconds(500), kReadTimeout, deadline, &error))
    return failed(EngineText::ConnectFailed, error);
  if (within(clock, deadline, kPoll) <= milliseconds(0)) return failed(EngineText::NoReply);

  // From here on the code may have reached the network.
  if (!line.discard_input(&error)) return failed(EngineText::ConnectFailed, error);
  const bool written = true;
  if (!line.write(ussd_request_line(ussd_code) + kEol, &error))
    return failed(EngineText::ConnectFailed, error, written);

  Received got_so_far;
  milliseconds last_data = clock.now();
  while (clock.now() < deadline && !got_so_far.too_long()) {
    clock.sleep(within(clock, deadline, kPoll));
    QString ignored;
    const auto got = line.read_waiting(&ignored);
    if (!got) break;  // the line failed: judge what came
    if (!got->isEmpty()) {
      got_so_far.add(*got);
      last_data = clock.now();
    }
    if (got_so_far.whole() || got_so_far.refused()) break;
    // An answer whose line never ends is taken once the modem has been quiet a while.
    if (got_so_far.text().contains(QLatin1String("+CUSD:")) && clock.now() - last_data > kQuiet)
      break;
  }
  line.close();
  if (got_so_far.too_long()) return failed(EngineText::NoReply, QString(), written);

  const QString& received = got_so_far.text();
  const CusdReply reply = parse_cusd(received);
  switch (reply.kind) {
    case CusdReply::Kind::None:
      return failed(EngineText::NoReply, QString(), written);
    case CusdReply::Kind::Error:
      return failed(EngineText::Rejected, QString(), written);
    case CusdReply::Kind::Unreadable:
      return failed(EngineText::Unreadable, QString(), written);
    case CusdReply::Kind::Reply:
      break;
  }
  if (reply.status == 4) {
    if (reply.message.isEmpty()) return failed(EngineText::NotSupported, QString(), written);
    SendResult refused;
    refused.message = reply.message;
    refused.request_written = written;
    return refused;
  }
  SendResult ok;
  ok.success = true;
  ok.request_written = written;
  ok.message = reply.has_text ? reply.message.trimmed() : cusd_answer_line(received);
  return ok;
}

UssdSession::UssdSession(QString port, QString baud_rate, const ModemClock* clock,
                         std::chrono::seconds step_timeout)
    : port_(std::move(port)),
      baud_rate_(std::move(baud_rate)),
      clock_(clock_or_system(clock)),
      step_timeout_(step_timeout) {}

UssdSession::~UssdSession() { close(); }

StepResult UssdSession::open() {
  std::lock_guard guard(step_mutex_);
  if (!SERIAL_AVAILABLE) return step_failed(EngineText::NoSerial);
  if (port_.isEmpty()) return step_failed(EngineText::NoPort);
  if (line_.is_open()) return {true, QString(), false};
  abort_ = false;
  lock_ = PortLock::try_lock(port_);
  if (!lock_) return step_failed(EngineText::Busy);
  QString error;
  const auto baud = parse_baud_rate(baud_rate_);
  if (!baud) {
    lock_.reset();
    return step_failed(EngineText::ConnectFailed, _(QStringLiteral("modem_error_baud")));
  }
  if (!line_.open(port_, *baud, &error)) {
    lock_.reset();
    return step_failed(EngineText::ConnectFailed, error);
  }
  clock_.sleep(kSettle);
  const auto at =
      command(line_, clock_, "AT", milliseconds(800), kSessionReadTimeout, kNoDeadline, &error);
  if (!at) {
    close_line();
    return step_failed(EngineText::ConnectFailed, error);
  }
  if (!at->contains(QLatin1String("OK"))) {
    close_line();
    return step_failed(EngineText::NoAnswer);
  }
  if (!line_.discard_input(&error) || !line_.write("AT+CUSD=1" + kEol, &error)) {
    close_line();
    return step_failed(EngineText::ConnectFailed, error);
  }
  clock_.sleep(milliseconds(500));
  if (!line_.discard_input(&error)) {
    close_line();
    return step_failed(EngineText::ConnectFailed, error);
  }
  return {true, QString(), false};
}

StepResult UssdSession::_request(const QString& text) {
  std::lock_guard guard(step_mutex_);
  QString error;
  if (abort_ || !line_.is_open()) {
    return step_failed(EngineText::SendFailed, _(QStringLiteral("modem_error_not_open")));
  }
  if (!line_.discard_input(&error) || !line_.write(ussd_request_line(text) + kEol, &error))
    return step_failed(EngineText::SendFailed, error);

  Received got_so_far;
  const QString& received = got_so_far.text();
  const milliseconds deadline = clock_.now() + step_timeout_;
  milliseconds last_data = clock_.now();
  while (clock_.now() < deadline) {
    clock_.sleep(kPoll);
    if (abort_) return step_failed(EngineText::Lost, _(QStringLiteral("modem_error_closed")));
    const auto got = line_.read_waiting(&error);
    if (!got) return step_failed(EngineText::Lost, error);
    if (!got->isEmpty()) {
      got_so_far.add(*got);
      last_data = clock_.now();
    }
    if (got_so_far.whole()) break;
    if (got_so_far.too_long()) return step_failed(EngineText::NoReply);
    if (received.contains(QLatin1String("+CUSD:"))) {
      if (clock_.now() - last_data > kQuiet) break;
    } else if (got_so_far.refused()) {
      return step_failed(EngineText::StepRejected);
    }
  }
  const CusdReply reply = parse_cusd(received);
  if (reply.kind == CusdReply::Kind::Unreadable) return step_failed(EngineText::Unreadable);
  if (reply.kind != CusdReply::Kind::Reply) return step_failed(EngineText::NoReply);
  if (reply.status == 4) {
    if (reply.message.isEmpty()) return step_failed(EngineText::NotSupported);
    return {false, reply.message, false};
  }
  const QString message = reply.message.trimmed();
  if (message.isEmpty()) {
    return {true, stored_engine_text(EngineText::Ended), reply.status == 1, EngineText::Ended,
            QString()};
  }
  return {true, message, reply.status == 1};
}

void UssdSession::close() {
  // A step in progress sees the flag at its next poll and lets go of the line.
  abort_ = true;
  std::lock_guard guard(step_mutex_);
  close_line();
}

void UssdSession::close_line() {
  if (line_.is_open()) {
    QString ignored;
    if (line_.write("AT+CUSD=2" + kEol, &ignored)) clock_.sleep(kCancelWait);
    line_.close();
  }
  lock_.reset();
}

}  // namespace pos::topup
