/*
 * Provides loopback ports for connection failure tests: one that is released at once, and one
 * whose listener accepts, reads and hangs up. Both get their port from the same bind step. The
 * listener serves one client at a time on its own thread, which shares the stop flag and the
 * connection count with the caller through atomics.
 */
#include "support/closing_listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace pos::test {

namespace {

int bound_socket(int* port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) throw std::runtime_error("socket failed");
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port; getsockname then reads back which one it was.
  addr.sin_port = 0;
  socklen_t len = sizeof(addr);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    ::close(fd);
    throw std::runtime_error("bind failed");
  }
  *port = ntohs(addr.sin_port);
  return fd;
}

}  // namespace

int unused_port() {
  int port = 0;
  ::close(bound_socket(&port));
  return port;
}

ClosingListener::ClosingListener() {
  fd_ = bound_socket(&port_);
  if (::listen(fd_, 16) != 0) {
    ::close(fd_);
    throw std::runtime_error("listen failed");
  }
  thread_ = std::thread([this] {
    try {
      while (!stopping_) {
        pollfd p{fd_, POLLIN, 0};
        // The 20 ms limit brings the loop back to check `stopping_` even when no client connects.
        if (::poll(&p, 1, 20) <= 0) continue;
        const int client = ::accept(fd_, nullptr, nullptr);
        if (client < 0) continue;
        ++connections_;
        // Wait for the request to arrive so the client has sent it before the close.
        pollfd c{client, POLLIN, 0};
        if (::poll(&c, 1, 1000) > 0) {
          char buf[4096];
          [[maybe_unused]] const auto n = ::recv(client, buf, sizeof(buf), 0);
        }
        ::close(client);
      }
    } catch (...) {
      // Test helper thread: nothing may escape it.
    }
  });
}

ClosingListener::~ClosingListener() {
  stopping_ = true;
  // Joined before the close, so the thread never polls a descriptor that is already closed. A
  // client that connects but stays silent can hold this up for about a second.
  if (thread_.joinable()) thread_.join();
  ::close(fd_);
}

QString ClosingListener::base_url() const {
  return QStringLiteral("http://127.0.0.1:%1").arg(port_);
}

}  // namespace pos::test
