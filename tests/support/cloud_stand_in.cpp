/*
 * Runs an HTTP server on loopback that records each request it handles and answers from scripts
 * set by the test. Handling goes from the server's catch-all routes to one function, which copies
 * the request, picks a reply under the lock, waits out any delay and then fills in the response.
 * Scripts, records and the stopped flag share one mutex, since tests change and read them while
 * server threads work. A condition variable wakes both tests waiting for requests and replies
 * still being delayed.
 */
#include "support/cloud_stand_in.h"

#include <httplib.h>

#include <QUrl>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace pos::test {

namespace {

// Headers the server library adds to each request itself; the client never sent them.
bool is_server_added(const std::string& name) {
  return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" ||
         name == "LOCAL_PORT";
}

QString decoded(QByteArray part) {
  // Plus signs are turned into spaces before percent decoding, so an encoded plus survives:
  // "a+b%2Bc" becomes "a b+c".
  part.replace('+', ' ');
  return QUrl::fromPercentEncoding(part);
}

// Keeps the order of the items and any repeated names, and skips empty items. For "/x?a=1&&b" the
// result is a with "1", then b with a null string, because b has no equals sign.
std::vector<std::pair<QString, QString>> parse_query(const std::string& target) {
  std::vector<std::pair<QString, QString>> out;
  const auto q = target.find('?');
  if (q == std::string::npos) return out;
  const QByteArray query = QByteArray::fromStdString(target.substr(q + 1));
  for (const QByteArray& item : query.split('&')) {
    if (item.isEmpty()) continue;
    const int eq = item.indexOf('=');
    out.emplace_back(decoded(eq < 0 ? item : item.left(eq)),
                     eq < 0 ? QString() : decoded(item.mid(eq + 1)));
  }
  return out;
}

// Only the method is normalised, so "get" and "GET" share a script while paths must match exactly,
// case included.
QString route_key(const QString& method, const QString& path) {
  return method.toUpper() + ' ' + path;
}

}  // namespace

// Names match without regard to case, as HTTP requires. With repeated headers the first one wins.
std::optional<QString> RecordedRequest::header(const QString& name) const {
  for (const auto& [key, value] : headers) {
    if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
  }
  return std::nullopt;
}

// Unlike header names, query names are case sensitive. A name without a value gives a null string,
// whereas an absent name gives nullopt.
std::optional<QString> RecordedRequest::query_value(const QString& name) const {
  for (const auto& [key, value] : query) {
    if (key == name) return value;
  }
  return std::nullopt;
}

struct CloudStandIn::Impl {
  struct Script {
    std::vector<CloudReply> replies;  // fixed answer or sequence
    // Index of the next reply to hand out; it keeps counting past the end of the list.
    size_t next = 0;
    Handler handler;
  };

  httplib::Server server;
  std::thread thread;
  int port = 0;
  // Read and written under `mutex`, so a delayed reply can't miss the change.
  bool stopped = false;

  mutable std::mutex mutex;
  mutable std::condition_variable changed;  // a request recorded, or stop()
  std::vector<RecordedRequest> recorded;
  std::map<QString, Script> scripts;
  Handler unrouted;

  void handle(const httplib::Request& req, httplib::Response& res);
  // Records the request and takes its scripted answer in the same step, so that requests take a
  // sequence's answers in the order they were recorded; a handler that answers instead is handed
  // back to be called outside the lock.
  std::optional<CloudReply> record(const RecordedRequest& request, Handler* handler);
};

// An empty result means `*handler` has been set and must produce the reply. A script for the exact
// method and path comes before the unrouted handler, and within a script a handler comes before
// fixed replies. With none of these the answer is a default CloudReply.
std::optional<CloudReply> CloudStandIn::Impl::record(const RecordedRequest& request,
                                                     Handler* handler) {
  std::lock_guard guard(mutex);
  recorded.push_back(request);
  auto it = scripts.find(route_key(request.method, request.path));
  if (it == scripts.end()) {
    if (!unrouted) return CloudReply{};
    *handler = unrouted;
    return std::nullopt;
  }
  Script& script = it->second;
  if (script.handler) {
    *handler = script.handler;
    return std::nullopt;
  }
  if (script.replies.empty()) return CloudReply{};
  // The last reply repeats once the sequence is used up: with two replies, four requests get
  // indexes 0, 1, 1, 1.
  const size_t i = std::min(script.next, script.replies.size() - 1);
  ++script.next;
  return script.replies[i];
}

void CloudStandIn::Impl::handle(const httplib::Request& req, httplib::Response& res) {
  try {
    RecordedRequest r;
    r.method = QString::fromStdString(req.method);
    r.path = QString::fromStdString(req.path);
    r.target = QString::fromStdString(req.target);
    for (const auto& [name, value] : req.headers) {
      if (!is_server_added(name)) {
        r.headers.emplace_back(QString::fromStdString(name), QString::fromStdString(value));
      }
    }
    r.query = parse_query(req.target);
    r.body = QByteArray::fromStdString(req.body);
    r.remote_port = req.remote_port;
    Handler handler;
    const std::optional<CloudReply> scripted = record(r, &handler);
    changed.notify_all();
    // The handler runs without the lock, so it may itself call methods that take it, such as
    // `requests` or `on`. It is a copy, so resetting the scripts meanwhile doesn't destroy it.
    const CloudReply reply = scripted ? *scripted : handler(r);
    if (reply.delay.count() > 0) {
      std::unique_lock lock(mutex);
      // Waiting releases the mutex, so other requests are still recorded during the delay. Their
      // notifications wake this wait too, but the predicate ends it early only on stop.
      changed.wait_for(lock, reply.delay, [this] { return stopped; });
    }
    res.status = reply.status;
    for (const auto& [name, value] : reply.headers) {
      res.set_header(name.toStdString(), value.toStdString());
    }
    res.set_content(reply.body.toStdString(), reply.content_type.toStdString());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Cloud stand-in error: %s\n", e.what());
    // An exception, for instance from a test's handler, reaches the client as a 500 and its text
    // goes to stderr.
    res.status = 500;
  } catch (...) {
    std::fprintf(stderr, "Cloud stand-in error: unknown\n");
    res.status = 500;
  }
}

CloudStandIn::CloudStandIn(int port) : impl_(std::make_unique<Impl>()) {
  // The routes and the thread hold this raw pointer. It stays valid because the destructor stops
  // the server and joins the thread before the Impl is freed.
  Impl* impl = impl_.get();
  auto handler = [impl](const httplib::Request& req, httplib::Response& res) {
    impl->handle(req, res);
  };
  // The patterns match every path; choosing between paths is left to `record`, so scripts can
  // change while the server runs.
  impl->server.Get(".*", handler);
  impl->server.Post(".*", handler);
  impl->server.Put(".*", handler);
  impl->server.Patch(".*", handler);
  impl->server.Delete(".*", handler);
  impl->server.Options(".*", handler);
  // Idle kept-alive connections hold a server thread; a short wait keeps stop() quick.
  impl->server.set_keep_alive_timeout(1);
  // Headers and body go out in separate writes; without this each answer waits for the
  // client's delayed acknowledgement.
  impl->server.set_tcp_nodelay(true);

  if (port == 0) {
    impl->port = impl->server.bind_to_any_port("127.0.0.1");
  } else if (impl->server.bind_to_port("127.0.0.1", port)) {
    impl->port = port;
  } else {
    impl->port = -1;
  }
  if (impl->port <= 0) throw std::runtime_error("cloud stand-in: cannot listen on 127.0.0.1");

  // The port is bound before the thread starts, so a bind failure is thrown to the caller and
  // clients can be given the address straight away.
  impl->thread = std::thread([impl] {
    try {
      impl->server.listen_after_bind();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "Cloud stand-in error: %s\n", e.what());
    } catch (...) {
      std::fprintf(stderr, "Cloud stand-in error: unknown\n");
    }
  });
  // stop() only ends a server that has begun to accept.
  for (int i = 0; i < 5000 && !impl->server.is_running(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

CloudStandIn::~CloudStandIn() { stop(); }

int CloudStandIn::port() const { return impl_->port; }

QString CloudStandIn::base_url() const {
  return QStringLiteral("http://127.0.0.1:%1").arg(impl_->port);
}

// The flag is set and announced before the server is stopped, so that replies still in their delay
// finish early and don't hold up the shutdown. When the destructor calls this again after an
// explicit stop, the thread is no longer joinable and the join is skipped.
void CloudStandIn::stop() {
  {
    std::lock_guard guard(impl_->mutex);
    impl_->stopped = true;
  }
  impl_->changed.notify_all();
  impl_->server.stop();
  if (impl_->thread.joinable()) impl_->thread.join();
}

void CloudStandIn::on(const QString& method, const QString& path, CloudReply reply) {
  // A sequence of one repeats its last reply, so this answer serves every matching request.
  on_sequence(method, path, {std::move(reply)});
}

void CloudStandIn::on_sequence(const QString& method, const QString& path,
                               std::vector<CloudReply> replies) {
  std::lock_guard guard(impl_->mutex);
  // Replaces any earlier script for the route, whether replies or a handler, and starts again from
  // the first reply.
  impl_->scripts[route_key(method, path)] = Impl::Script{std::move(replies), 0, {}};
}

void CloudStandIn::on_request(const QString& method, const QString& path, Handler handler) {
  std::lock_guard guard(impl_->mutex);
  impl_->scripts[route_key(method, path)] = Impl::Script{{}, 0, std::move(handler)};
}

void CloudStandIn::on_unrouted(Handler handler) {
  std::lock_guard guard(impl_->mutex);
  impl_->unrouted = std::move(handler);
}

// Drops the scripts and the unrouted handler but keeps the recorded requests; `clear_requests`
// does the reverse.
void CloudStandIn::reset_replies() {
  std::lock_guard guard(impl_->mutex);
  impl_->scripts.clear();
  impl_->unrouted = nullptr;
}

std::vector<RecordedRequest> CloudStandIn::requests() const {
  std::lock_guard guard(impl_->mutex);
  return impl_->recorded;
}

std::vector<RecordedRequest> CloudStandIn::requests_to(const QString& method,
                                                       const QString& path) const {
  std::vector<RecordedRequest> out;
  std::lock_guard guard(impl_->mutex);
  for (const RecordedRequest& r : impl_->recorded) {
    // Compares the path without its query string, so "/x?a=1" counts as a request to "/x".
    if (r.method.compare(method, Qt::CaseInsensitive) == 0 && r.path == path) out.push_back(r);
  }
  return out;
}

int CloudStandIn::count(const QString& method, const QString& path) const {
  return static_cast<int>(requests_to(method, path).size());
}

std::vector<QString> CloudStandIn::bodies(const QString& method, const QString& path) const {
  std::vector<QString> texts;
  for (const RecordedRequest& r : requests_to(method, path)) texts.push_back(r.text());
  return texts;
}

// Later counts and waits start from zero, while reply sequences carry on from where they were.
void CloudStandIn::clear_requests() {
  std::lock_guard guard(impl_->mutex);
  impl_->recorded.clear();
}

// Counts all requests recorded since the last clear, whatever their route, and returns at once if
// there are already `n`. False means the timeout passed first. A request counts as soon as it is
// recorded, so its answer may not have been sent yet.
bool CloudStandIn::wait_for_requests(int n, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(impl_->mutex);
  return impl_->changed.wait_for(lock, timeout,
                                 [&] { return static_cast<int>(impl_->recorded.size()) >= n; });
}

}  // namespace pos::test
