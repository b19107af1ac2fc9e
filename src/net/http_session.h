#pragma once
// One HTTP client session over libcurl: reused connections, JSON or raw bodies, query
// parameters, per-request time-outs, certificates always verified, and a retry policy that
// repeats only what is safe to repeat. Safe to use from several threads at once.

#include <QByteArray>
#include <QJsonDocument>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/json.h"

namespace pos::net {

// Ordered name/value pairs (headers, query parameters): sent in the order given.
using Pairs = std::vector<std::pair<QString, QString>>;

enum class ErrorKind {
  Timeout,            // no complete answer within the time-out
  ConnectionRefused,  // could not connect (refused, unreachable, unknown host): nothing was sent
  ConnectionLost,     // connected, then the exchange broke before a whole answer came
  Tls,                // TLS handshake or certificate check failed (before anything was sent)
  RetriesExhausted,   // a retried status (429/5xx) was still the answer after the last retry
  InvalidRequest,     // bad address or scheme, unsafe header text, credentials over plain http
  TooLarge,           // the answer's body passed the caller's size cap
  Cancelled,          // the session was cancelled (its owner is going away)
  Other,
};

class HttpError : public std::runtime_error {
 public:
  HttpError(ErrorKind kind, const QString& message, int status = 0);
  ErrorKind kind() const { return kind_; }
  // The last status for RetriesExhausted, else 0.
  int status() const { return status_; }
  // Refused or lost connections: the kinds a caller may treat as "connection error".
  bool is_connection_error() const;

 private:
  ErrorKind kind_;
  int status_;
};

struct RequestOptions {
  Pairs headers{};
  // JSON body, written by the ordered writer; adds "Content-Type: application/json" unless
  // the headers name a Content-Type.
  std::optional<json::Value> json{};
  // Raw body bytes, sent as they are (ignored when `json` is set).
  std::optional<QByteArray> body{};
  // Appended to the address, percent-encoded, in the order given.
  Pairs params{};
  // Seconds for the whole exchange; none waits as long as it takes.
  std::optional<double> timeout{};
  // Seconds to establish the connection; defaults to `timeout`.
  std::optional<double> connect_timeout{};
  // Off by default so that store headers never follow a redirect to another host.
  bool follow_redirects = false;
  // 0 = no cap.
  qint64 max_body_bytes = 0;
  // Streams the body: each piece (never empty) goes here as it arrives instead of into
  // Response::body. Returning false ends the transfer with ErrorKind::Other.
  std::function<bool(const char* data, qint64 size)> body_sink{};
  // Seconds without any byte received after which the transfer fails with Timeout, for a
  // transfer of unknown length that must not be cut by a limit on its whole duration.
  std::optional<double> idle_timeout{};
  // False: sent once, neither failed connections nor retried statuses repeated, whatever the
  // session's policy (a check the user asked for reports at once).
  bool retry = true;
};

struct Response {
  int status = 0;
  Pairs headers{};  // as received, in order
  QByteArray body{};

  QString text() const { return QString::fromUtf8(body); }
  // The body as JSON; a null document when it is not a JSON object or array.
  QJsonDocument json(QJsonParseError* error = nullptr) const;
  // First header of that name, compared without regard to case.
  std::optional<QString> header(const QString& name) const;
};

// The one retry layer of a request: callers above a session never add retries of their own.
struct RetryPolicy {
  int max_retries = 0;
  // Pause before retry n: none for the first, then factor x 2^(n-1) seconds; with
  // `first_retry_waits`, factor x 2^n from the first on.
  double backoff_factor = 0.0;
  bool first_retry_waits = false;
  std::set<int> retry_statuses{};
  // Methods whose answers with a retried status, and whose lost connections, are repeated.
  // Failures to connect are repeated for every method: nothing was sent. TLS and certificate
  // failures, bad addresses and time-outs are never repeated: another try fails the same way.
  QStringList idempotent_methods{};
  // Told before each repeat of a failed connection (attempt that failed, attempts in all).
  std::function<void(int failed_attempt, int attempts)> on_connection_retry{};

  static RetryPolicy none() { return {}; }
  // 3 retries, factor 1 s, 429/500/502/503/504, GET HEAD OPTIONS PUT DELETE (never POST).
  static RetryPolicy standard();

  std::chrono::milliseconds backoff(int retry_number) const;
};

using SleepFn = std::function<void(std::chrono::milliseconds)>;

// Must outlive every request in flight on it.
class HttpSession {
 public:
  explicit HttpSession(RetryPolicy policy = RetryPolicy::none());
  ~HttpSession();
  HttpSession(const HttpSession&) = delete;
  HttpSession& operator=(const HttpSession&) = delete;

  // Sends one request (method upper-cased), applying the retry policy. Returns the answer of
  // any status that the policy does not retry; throws HttpError otherwise.
  Response request(const QString& method, const QString& url,
                   const RequestOptions& options = {}) const;
  Response get(const QString& url, const RequestOptions& options = {}) const;
  Response post(const QString& url, const RequestOptions& options = {}) const;
  Response put(const QString& url, const RequestOptions& options = {}) const;
  Response del(const QString& url, const RequestOptions& options = {}) const;

  const RetryPolicy& policy() const { return policy_; }
  // Test seam for the back-off pauses; the default sleeps on the calling thread.
  void set_sleep_function(SleepFn sleep);
  // Ends every transfer and pause in flight within a fraction of a second and fails every later
  // request with ErrorKind::Cancelled. For an owner that is going away.
  void cancel();
  bool cancelled() const;

 private:
  struct Impl;
  RetryPolicy policy_;
  std::unique_ptr<Impl> impl_;
};

// The address with the query parameters appended ("?" or "&"), each name and value
// percent-encoded.
QString url_with_params(const QString& url, const Pairs& params);
// True for https addresses and for plain http to this computer (localhost, 127.0.0.0/8, ::1):
// the only places a credential may be sent.
bool credentials_allowed(const QString& url);
// True when the address is plain http to a host other than this computer.
bool is_plain_http_to_remote_host(const QString& url);

}  // namespace pos::net
