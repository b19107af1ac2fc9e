/*
 * Plays a modem on a pseudo-terminal: the program opens the slave end by name, while a reader
 * thread polls the master end, cuts what arrives into lines at each carriage return, records them
 * and writes back the scripted chunks. Tests set the script and read the recorded lines from their
 * own thread under one mutex; atomic flags tell the reader to stop or hang up.
 */
#include "support/fake_modem.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace pos::test {

struct FakeModem::Impl {
  int master = -1;
  // Held open so the line stays up between the program's exchanges.
  int slave = -1;
  QString name;
  mutable std::mutex mutex;
  mutable std::condition_variable received;
  std::vector<std::pair<QString, std::vector<ModemChunk>>> exact;
  std::vector<std::pair<QString, std::vector<ModemChunk>>> prefixes;
  QStringList hang_up_prefixes;
  QStringList lines;
  bool echo = false;
  std::atomic<bool> stopping{false};
  std::atomic<bool> hung_up{false};
  std::atomic<bool> hang_up_asked{false};
  std::thread reader;

  // Waits while the line is full (the program reads no more), until the modem stops.
  void send(const QByteArray& bytes) {
    // Once the line is closed its descriptor number may belong to something else, so nothing more
    // is written to it.
    if (hung_up || bytes.isEmpty()) return;
    qsizetype done = 0;
    while (done < bytes.size() && !stopping && !hung_up) {
      const ssize_t n = ::write(master, bytes.constData() + done, bytes.size() - done);
      if (n > 0) {
        done += n;
        continue;
      }
      // The master is non-blocking, so a full line gives EAGAIN; the short poll that follows lets
      // the loop notice `stopping` within about 20 ms.
      if (n < 0 && errno != EAGAIN && errno != EINTR) return;
      pollfd p{master, POLLOUT, 0};
      ::poll(&p, 1, 20);
    }
  }

  void close_line() {
    // The exchange lets only the first call close the descriptors; the destructor calls this again
    // after a hang-up.
    if (hung_up.exchange(true)) return;
    ::close(slave);
    ::close(master);
  }

  // Exact answers win over prefixes, and among prefixes the first added wins: with a prefix
  // "AT+CUSD" set, "AT+CUSD=1" still gets its exact OK. An unmatched line gets silence. The chunks
  // are copied, so no lock is held while they are sent.
  std::vector<ModemChunk> answer_for(const QString& line, bool* hang_up) {
    std::lock_guard guard(mutex);
    *hang_up = false;
    for (const QString& p : hang_up_prefixes)
      if (line.startsWith(p)) *hang_up = true;
    for (const auto& [l, chunks] : exact)
      if (l == line) return chunks;
    for (const auto& [p, chunks] : prefixes)
      if (line.startsWith(p)) return chunks;
    return {};
  }

  void on_line(const QString& line) {
    bool echo_on;
    {
      std::lock_guard guard(mutex);
      lines << line;
      echo_on = echo;
    }
    // Waiters wake before the answer goes out, so a line seen by `wait_for_line` may not be
    // answered yet.
    received.notify_all();
    if (echo_on) send(line.toUtf8() + "\r\n");
    bool hang = false;
    for (const ModemChunk& chunk : answer_for(line, &hang)) {
      if (chunk.delay.count() > 0) std::this_thread::sleep_for(chunk.delay);
      if (stopping) return;
      send(chunk.bytes);
    }
    // Closed only after the last chunk is written.
    if (hang) close_line();
  }

  void run() {
    QByteArray pending;
    while (!stopping && !hung_up) {
      if (hang_up_asked) {
        close_line();
        break;
      }
      pollfd p{master, POLLIN, 0};
      // The 20 ms timeout brings the loop back to check its flags on a quiet line.
      if (::poll(&p, 1, 20) <= 0) continue;
      if (hung_up) break;
      char buf[512];
      const ssize_t n = ::read(master, buf, sizeof buf);
      if (n <= 0) continue;
      pending.append(buf, n);
      // One read may hold several lines or part of one; an unfinished tail stays in `pending` for
      // the next read.
      for (qsizetype cr; (cr = pending.indexOf('\r')) >= 0;) {
        QByteArray line = pending.left(cr);
        pending.remove(0, cr + 1);
        if (pending.startsWith('\n')) pending.remove(0, 1);
        // Catches a line feed that came in a later read than its carriage return: "AT\r" and then
        // "\nATI\r" give "AT" and "ATI".
        line.replace('\n', QByteArray());
        on_line(QString::fromUtf8(line));
      }
    }
  }
};

FakeModem::FakeModem() : impl_(std::make_unique<Impl>()) {
  char name[256];
  if (::openpty(&impl_->master, &impl_->slave, name, nullptr, nullptr) != 0)
    throw std::runtime_error("openpty failed");
  impl_->name = QString::fromLocal8Bit(name);
  ::fcntl(impl_->master, F_SETFL, ::fcntl(impl_->master, F_GETFL) | O_NONBLOCK);
  // No line discipline of its own: bytes pass as the program and the modem write them.
  termios t{};
  ::tcgetattr(impl_->slave, &t);
  ::cfmakeraw(&t);
  ::tcsetattr(impl_->slave, TCSANOW, &t);
  const std::vector<ModemChunk> ok = {{QByteArrayLiteral("\r\nOK\r\n")}};
  impl_->exact = {{"AT", ok}, {"AT+CUSD=1", ok}, {"AT+CUSD=2", ok}};
  // Started last, when the descriptors and default answers are in place.
  impl_->reader = std::thread([impl = impl_.get()] { impl->run(); });
}

FakeModem::~FakeModem() {
  impl_->stopping = true;
  // Joined before the line is closed, so the reader never polls a closed descriptor; a chunk delay
  // under way is slept out first.
  impl_->reader.join();
  impl_->close_line();
}

QString FakeModem::port() const { return impl_->name; }

void FakeModem::answer(const QString& line, std::vector<ModemChunk> chunks) {
  std::lock_guard guard(impl_->mutex);
  // A new answer replaces the earlier one for that line, the default OKs included.
  std::erase_if(impl_->exact, [&](const auto& e) { return e.first == line; });
  impl_->exact.emplace_back(line, std::move(chunks));
}

void FakeModem::answer_prefix(const QString& prefix, std::vector<ModemChunk> chunks) {
  std::lock_guard guard(impl_->mutex);
  impl_->prefixes.emplace_back(prefix, std::move(chunks));
}

void FakeModem::hang_up_after(const QString& prefix) {
  std::lock_guard guard(impl_->mutex);
  impl_->hang_up_prefixes << prefix;
}

void FakeModem::hang_up() {
  // The reader closes the line, so no descriptor goes while it is polled.
  impl_->hang_up_asked = true;
  while (!impl_->hung_up) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

void FakeModem::set_echo(bool on) {
  std::lock_guard guard(impl_->mutex);
  impl_->echo = on;
}

QStringList FakeModem::lines() const {
  std::lock_guard guard(impl_->mutex);
  return impl_->lines;
}

bool FakeModem::wait_for_line(const QString& prefix, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(impl_->mutex);
  // Lines recorded before the call count too, so one that came early is not missed.
  return impl_->received.wait_for(lock, timeout, [&] {
    for (const QString& l : impl_->lines)
      if (l.startsWith(prefix)) return true;
    return false;
  });
}

}  // namespace pos::test
