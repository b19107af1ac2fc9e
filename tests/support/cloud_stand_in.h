#pragma once
// A stand-in for the cloud service (and the shop's web-site plug-in) on 127.0.0.1: answers
// every method and path, 200 "{}" unless a test scripts another answer, and records every
// request it receives. Runs its own server thread; stop() or the destructor ends it.
//
//   CloudStandIn cloud;
//   cloud.on("GET", "/stores/s1", {401, R"({"error": "bad key"})"});
//   manager.set_server_url(cloud.base_url());
//   ... cloud.requests_to("GET", "/stores/s1").at(0).header("X-API-Key") ...

#include <QByteArray>
#include <QJsonDocument>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace pos::test {

struct RecordedRequest {
  QString method;  // "GET", "POST", ...
  QString path;    // without the query: "/stores/s1/expenses"
  QString target;  // as sent, with the query: "/parts-catalog?activity=car_parts"
  std::vector<std::pair<QString, QString>> headers;
  std::vector<std::pair<QString, QString>> query;  // decoded, in order
  QByteArray body;
  int remote_port = 0;  // the client's port: equal on two requests = one reused connection

  // First header of that name, compared without regard to case.
  std::optional<QString> header(const QString& name) const;
  bool has_header(const QString& name) const { return header(name).has_value(); }
  std::optional<QString> query_value(const QString& name) const;
  QJsonDocument json() const { return QJsonDocument::fromJson(body); }
  QString text() const { return QString::fromUtf8(body); }
};

struct CloudReply {
  int status = 200;
  QByteArray body = "{}";
  QByteArray content_type = "application/json";
  // Held back this long before answering (cut short by stop()).
  std::chrono::milliseconds delay{0};
  std::vector<std::pair<QString, QString>> headers{};
};

class CloudStandIn {
 public:
  using Handler = std::function<CloudReply(const RecordedRequest&)>;

  // port 0: any free port.
  explicit CloudStandIn(int port = 0);
  ~CloudStandIn();
  CloudStandIn(const CloudStandIn&) = delete;
  CloudStandIn& operator=(const CloudStandIn&) = delete;

  int port() const;
  // "http://127.0.0.1:<port>", no trailing "/".
  QString base_url() const;
  // Ends the server thread; pending delays end at once. Later requests are refused.
  void stop();

  // Every request to method + path (no query) gets this answer.
  void on(const QString& method, const QString& path, CloudReply reply);
  // Successive requests get successive answers; the last one repeats.
  void on_sequence(const QString& method, const QString& path, std::vector<CloudReply> replies);
  // The answer is computed per request (key checks, queues).
  void on_request(const QString& method, const QString& path, Handler handler);
  // Every request no route above answers goes here (a whole service in one handler); without
  // it, such requests get 200 "{}".
  void on_unrouted(Handler handler);
  // Forgets every scripted answer, the fall-back too.
  void reset_replies();

  std::vector<RecordedRequest> requests() const;
  std::vector<RecordedRequest> requests_to(const QString& method, const QString& path) const;
  int count(const QString& method, const QString& path) const;
  // The bodies received there, as UTF-8 text, in order: for byte-for-byte checks.
  std::vector<QString> bodies(const QString& method, const QString& path) const;
  void clear_requests();
  // Waits until at least n requests have been recorded; false after the time-out.
  bool wait_for_requests(int n, std::chrono::milliseconds timeout = std::chrono::seconds(20)) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace pos::test
