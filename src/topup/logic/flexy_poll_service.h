#pragma once
// Carries out top-up requests sent from the shop's phone app: every few seconds it asks the
// cloud service for the store's pending requests, sends each one's code through the modem,
// logs it and posts the outcome back. A request id is sent at most once: its row in
// `flexy_remote_requests` is committed before the modem is used, and an id listed again only
// has its stored outcome posted again.

#include <QString>
#include <QThread>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "core/json.h"

namespace pos::net {
class HttpSession;
}
namespace pos::cloud {
class Background;
struct RequestContext;
}  // namespace pos::cloud

namespace pos::topup {

class ModemClock;

namespace remote_text {
inline const QString kNoOperator = QStringLiteral("تعذّر التعرّف على مشغّل الاتصالات من رقم الهاتف");
inline const QString kNotSetUp =
    QStringLiteral("المودم/القالب غير مضبوطين لهذا المشغّل في إعدادات فليكسي");
inline const QString kBadAmount = QStringLiteral("مبلغ الشحن غير صالح");
inline const QString kOutcomeUnknown = QStringLiteral(
    "توقّفت العملية قبل تسجيل نتيجتها - قد يكون الشحن قد تمّ، تحقّق من الرصيد قبل إعادة الطلب");
inline const QString kFromPhone = QStringLiteral(" (طلب من الهاتف)");
}  // namespace remote_text

// The pause between two polls of the phone app's requests.
inline constexpr std::chrono::seconds kPollInterval{4};

struct PollOptions {
  std::chrono::milliseconds interval{kPollInterval};
  const ModemClock* clock = nullptr;  // the modem exchanges' waits
  std::chrono::seconds modem_timeout{20};
};

class FlexyPollService {
 public:
  using Options = PollOptions;

  explicit FlexyPollService(Options options = {});
  // stop_and_wait.
  ~FlexyPollService();
  FlexyPollService(const FlexyPollService&) = delete;
  FlexyPollService& operator=(const FlexyPollService&) = delete;

  // Where the poll finds the store: the cloud manager's identity (addresses, store id and the
  // API key as the credential store gave it), read afresh at each poll. Not owned: once that
  // manager is gone, nothing is asked until another is given.
  void set_cloud(const cloud::RequestContext& cloud);
  // Starts the polling thread unless it runs; clears a stop asked for before.
  void start();
  // Asks the thread to end after the request in hand; does not wait.
  void stop();
  // Stops and waits for the thread: a cloud call in flight is cut at once, a modem exchange in
  // hand is finished and logged (its outcome is posted when the id is listed again).
  void stop_and_wait();
  bool running() const;

  // One poll on the calling thread.
  void poll_now() { _poll_once(); }

 private:
  void _poll_once();
  void _loop(std::shared_ptr<net::HttpSession> session);
  void _poll_with(const std::shared_ptr<net::HttpSession>& session);
  void _process_request(const json::Value& request, const cloud::RequestContext& context);
  void _submit_result(const cloud::RequestContext& context, const QString& request_id,
                      const QString& status, const QString& message);

  Options options_;
  std::atomic<bool> stop_flag{false};
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::unique_ptr<QThread> _thread;
  std::shared_ptr<net::HttpSession> session_;
  std::weak_ptr<cloud::Background> cloud_;
};

// The program's one service; created on first use, not started.
FlexyPollService& flexy_poll_service();

}  // namespace pos::topup
