#pragma once
// A TCP listener on 127.0.0.1 that reads each request and closes the connection without an
// answer: the client sees a connection that broke after its request was sent.

#include <QString>
#include <atomic>
#include <thread>

namespace pos::test {

class ClosingListener {
 public:
  ClosingListener();
  ~ClosingListener();
  ClosingListener(const ClosingListener&) = delete;
  ClosingListener& operator=(const ClosingListener&) = delete;

  QString base_url() const;
  // Connections accepted so far.
  int connections() const { return connections_; }

 private:
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> connections_{0};
  std::thread thread_;
};

// A loopback port that nothing listens on (bound, then released).
int unused_port();

}  // namespace pos::test
