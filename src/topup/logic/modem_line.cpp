/*
 * Drives a serial port in short blocking steps that may each run on a different thread. Opening
 * detaches the new port from its thread; every step that then touches the device makes a Use,
 * which takes the mutex, adopts the port for the current thread and lets go of it at the end.
 * Failures come back as text through the error pointer. PortLock works apart from this, on a
 * process-wide set of port names behind its own mutex.
 */
#include "topup/logic/modem_line.h"

#include <QSerialPort>
#include <QThread>
#include <limits>
#include <set>

#include "core/text.h"
#include "core/translator.h"
#include "topup/logic/modem_clock.h"

namespace pos::topup {

namespace {

// How long a write may take before the line counts as failed; a modem takes a few bytes at once.
constexpr int kWriteWaitMs = 2000;
constexpr auto kReadPoll = std::chrono::milliseconds(50);

QString port_error(const QSerialPort& port) {
  switch (port.error()) {
    case QSerialPort::DeviceNotFoundError:
      return _(QStringLiteral("modem_error_not_found"));
    case QSerialPort::PermissionError:
      return _(QStringLiteral("modem_error_in_use"));
    case QSerialPort::OpenError:
      return _(QStringLiteral("modem_error_in_use"));
    case QSerialPort::ResourceError:
      return _(QStringLiteral("modem_error_unplugged"));
    case QSerialPort::NotOpenError:
      return _(QStringLiteral("modem_error_not_open"));
    default:
      return port.errorString();
  }
}

// A time-out is no failure: waiting 0 ms on an idle port leaves TimeoutError set, and such a line
// still works.
bool line_failed(const QSerialPort& port) {
  const auto e = port.error();
  return e != QSerialPort::NoError && e != QSerialPort::TimeoutError;
}

std::mutex& locks_mutex() {
  static std::mutex m;
  return m;
}
// Holds the name of each port that a live PortLock covers; touched only under locks_mutex.
std::set<QString>& held_ports() {
  static std::set<QString> ports;
  return ports;
}

}  // namespace

// A QSerialPort belongs to one thread; between steps it belongs to none, so the next step may
// take it on whichever worker runs it.
struct ModemLine::Use {
  // Declared first so that it is released last: the destructor's body detaches the port while the
  // mutex is still held.
  std::unique_lock<std::mutex> guard;
  QSerialPort* port;
  explicit Use(const ModemLine& line) : guard(line.mutex_), port(line.port_.get()) {
    // Qt lets any thread adopt an object that has no thread, but one that belongs to a thread can
    // only be moved from there. That is why each step detaches the port when it ends.
    if (port && !port->thread()) port->moveToThread(QThread::currentThread());
    // An error left by an earlier step would otherwise make line_failed condemn this one.
    if (port) port->clearError();
  }
  ~Use() {
    if (port) port->moveToThread(nullptr);
  }
};

ModemLine::ModemLine() = default;

ModemLine::~ModemLine() { close(); }

bool ModemLine::open(const QString& device, qint32 baud_rate, QString* error) {
  close();
  auto port = std::make_unique<QSerialPort>();
  port->setPortName(device);
  port->setBaudRate(baud_rate);
  port->setDataBits(QSerialPort::Data8);
  port->setParity(QSerialPort::NoParity);
  port->setStopBits(QSerialPort::OneStop);
  port->setFlowControl(QSerialPort::NoFlowControl);
  if (!port->open(QIODevice::ReadWrite)) {
    if (error) *error = port_error(*port);
    return false;
  }
  port->moveToThread(nullptr);
  std::lock_guard guard(mutex_);
  port_ = std::move(port);
  return true;
}

bool ModemLine::is_open() const {
  std::lock_guard guard(mutex_);
  return port_ && port_->isOpen();
}

bool ModemLine::discard_input(QString* error) {
  // Reports a failed line before anything is dropped. It must finish before the Use below is made,
  // since both lock the same non-recursive mutex.
  if (!read_waiting(error)) return false;
  Use use(*this);
  if (!use.port || !use.port->isOpen()) {
    if (error) *error = _(QStringLiteral("modem_error_not_open"));
    return false;
  }
  use.port->clear(QSerialPort::Input);
  use.port->readAll();
  return true;
}

bool ModemLine::write(const QByteArray& bytes, QString* error) {
  Use use(*this);
  QSerialPort* p = use.port;
  if (!p || !p->isOpen()) {
    if (error) *error = _(QStringLiteral("modem_error_not_open"));
    return false;
  }
  if (p->write(bytes) != bytes.size()) {
    if (error) *error = port_error(*p);
    return false;
  }
  // The time limit holds for each round, not for the whole write, so a slow line that keeps taking
  // bytes may go past 2000 ms.
  while (p->bytesToWrite() > 0) {
    if (!p->waitForBytesWritten(kWriteWaitMs)) {
      if (error) *error = line_failed(*p) ? port_error(*p) : p->errorString();
      return false;
    }
  }
  return true;
}

std::optional<QByteArray> ModemLine::read_waiting(QString* error) {
  Use use(*this);
  QSerialPort* p = use.port;
  if (!p || !p->isOpen()) {
    if (error) *error = _(QStringLiteral("modem_error_not_open"));
    return std::nullopt;
  }
  // Takes in what the device holds, one batch a call, until a reply's worth is in: a device
  // that never stops sending would otherwise hold the call and fill the memory.
  while (p->bytesAvailable() < kMaxModemReply && p->waitForReadyRead(0)) {
  }
  if (line_failed(*p) || !p->isOpen()) {
    if (error) *error = port_error(*p);
    return std::nullopt;
  }
  return p->read(kMaxModemReply);
}

std::optional<QByteArray> ModemLine::read_some(const ModemClock& clock,
                                               std::chrono::milliseconds wait, QString* error) {
  const auto deadline = clock.now() + wait;
  for (;;) {
    auto got = read_waiting(error);
    // Reading comes before the time check, so a wait of zero still looks once. An empty result
    // means the time ran out, nullopt that the line failed.
    if (!got || !got->isEmpty() || clock.now() >= deadline) return got;
    // The last nap is cut to what is left: a wait of 120 ms sleeps about 50, 50 and 20 ms.
    clock.sleep(std::min(kReadPoll, deadline - clock.now()));
  }
}

void ModemLine::close() {
  // Outlives the block below, so the port is destroyed after the mutex is released.
  std::unique_ptr<QSerialPort> port;
  {
    Use use(*this);
    if (!use.port) return;
    use.port->close();
    use.port = nullptr;  // stays on this thread to be destroyed here
    port = std::move(port_);
  }
}

std::optional<qint32> parse_baud_rate(const QString& baud_rate) {
  if (baud_rate.trimmed().isEmpty()) return 9600;
  const auto v = parse_int(baud_rate);
  if (!v || *v <= 0 || *v > std::numeric_limits<qint32>::max()) return std::nullopt;
  return static_cast<qint32>(*v);
}

PortLock::~PortLock() {
  std::lock_guard guard(locks_mutex());
  held_ports().erase(port_);
}

std::unique_ptr<PortLock> PortLock::try_lock(const QString& port) {
  std::lock_guard guard(locks_mutex());
  // Insertion doubles as the test: a name already in the set is not added again, and the caller
  // gets null without waiting.
  if (!held_ports().insert(port).second) return nullptr;
  return std::unique_ptr<PortLock>(new PortLock(port));
}

}  // namespace pos::topup
