/*
 * Polls the cloud for pending top-up requests on a worker thread, or on the caller's through
 * poll_now, and carries them out one after another. Each request goes from its stored outcome, if
 * there is one, through validation, the port lock and a committed "sending" row to the modem, then
 * to the log and the posted result. The mutex guards the thread, session and cloud pointers and is
 * never held during a network call or a modem exchange. Failures stay inside the request or the
 * poll they occur in, so the thread lives until it is told to stop.
 */
#include "topup/logic/flexy_poll_service.h"

#include <cmath>
#include <exception>
#include <iostream>

#include "cloud/request_context.h"
#include "core/db.h"
#include "core/plugins.h"
#include "core/text.h"
#include "net/http_session.h"
#include "topup/logic/topup_codes.h"
#include "topup/logic/ussd.h"

namespace pos::topup {

namespace {

constexpr double kCallTimeout = 10;
const QString kEmployee = QStringLiteral("موظف");
// The state of a row between its commit and the recorded outcome. Found at a later poll, it means
// the modem may already have been used.
const QString kSending = QStringLiteral("sending");
const QString kCompleted = QStringLiteral("completed");
const QString kFailed = QStringLiteral("failed");

void print_error(const char* what) { std::cerr << "Flexy poll error: " << what << std::endl; }

// The id as it goes into the result's path: a number by its decimal digits, a text unchanged.
std::optional<QString> request_id_text(const json::Value* id) {
  if (!id) return std::nullopt;
  if (id->is_int()) return QString::number(id->as_int());
  if (id->is_double()) {
    const double v = id->as_double();
    // Whole values below 1e15 fit a qint64 exactly, so 42.0 becomes "42", the same id as the
    // integer 42. Something like 42.5 goes to number_text.
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e15)
      return QString::number(static_cast<qint64>(v));
    return number_text(v);
  }
  // An empty text counts as no id, since it could not name a result's path.
  if (id->is_string() && !id->as_string().isEmpty()) return id->as_string();
  return std::nullopt;
}

// A missing member, or one that is neither a text nor an integer, reads as empty, so the caller
// has a single case to test.
QString text_member(const json::Value& request, const char* key) {
  const json::Value* v = request.find(QString::fromLatin1(key));
  if (!v) return QString();
  if (v->is_string()) return v->as_string();
  if (v->is_int()) return QString::number(v->as_int());
  return QString();
}

struct StoredOutcome {
  QString status;
  QString response_text;
};

// Nullopt means this id has never been taken up, the only case in which the modem may be used for
// it.
std::optional<StoredOutcome> stored_outcome(const QString& request_id) {
  auto conn = connect_db();
  const auto row = conn.fetch_one(
      QStringLiteral("SELECT status, response_text FROM flexy_remote_requests WHERE request_id=?"),
      {request_id});
  if (!row) return std::nullopt;
  return StoredOutcome{row->text(0), row->text(1)};
}

// The guard row; throws (a second row for one id included) and then nothing is sent.
void insert_guard(const QString& request_id, const QString& phone, double amount,
                  const QString& logged_code, const QString& status, const QString& text) {
  auto conn = connect_db();
  conn.execute(
      QStringLiteral("INSERT INTO flexy_remote_requests (request_id, phone_number, "
                     "amount, ussd_code, status, response_text) VALUES (?, ?, ?, ?, ?, ?)"),
      {request_id, phone, amount, logged_code, status, text});
  // Committed before returning, so the row outlives a program that ends during the modem exchange.
  conn.commit();
}

void update_guard(db::Connection& conn, const QString& request_id, const QString& status,
                  const QString& text) {
  conn.execute(QStringLiteral("UPDATE flexy_remote_requests SET status=?, response_text=? "
                              "WHERE request_id=?"),
               {status, text, request_id});
  // Exactly one row must change. The throw comes before the caller's commit, so an outcome is not
  // committed without its request row.
  if (conn.changes() != 1) throw db::DbError("top-up request row missing", 0);
}

}  // namespace

FlexyPollService::FlexyPollService(Options options) : options_(options) {}

FlexyPollService::~FlexyPollService() { stop_and_wait(); }

void FlexyPollService::set_cloud(const cloud::RequestContext& cloud) {
  std::lock_guard guard(mutex_);
  cloud_ = cloud.shared;
}

void FlexyPollService::start() {
  std::lock_guard guard(mutex_);
  stop_flag = false;
  if (_thread && _thread->isRunning()) return;
  // A finished thread is joined before its object is replaced below.
  if (_thread) _thread->wait();
  // A new session for each thread, because stop_and_wait cancels the one before it.
  session_ = std::make_shared<net::HttpSession>(net::RetryPolicy::none());
  std::shared_ptr<net::HttpSession> session = session_;
  _thread.reset(QThread::create([this, session] { _loop(session); }));
  _thread->start();
}

void FlexyPollService::stop() {
  {
    // Set under the mutex so that the loop cannot test the flag, miss the notification and then
    // sleep a whole interval.
    std::lock_guard guard(mutex_);
    stop_flag = true;
  }
  wake_.notify_all();
}

void FlexyPollService::stop_and_wait() {
  std::unique_ptr<QThread> thread;
  {
    std::lock_guard guard(mutex_);
    stop_flag = true;
    if (session_) session_->cancel();
    // The thread is taken out under the lock but waited for outside it: the loop locks the same
    // mutex on its way to the end, so waiting with it held would deadlock.
    thread = std::move(_thread);
  }
  wake_.notify_all();
  if (thread) thread->wait();
}

bool FlexyPollService::running() const {
  std::lock_guard guard(mutex_);
  return _thread && _thread->isRunning();
}

// Polls first and pauses afterwards, so a started service asks at once. Exceptions are caught here
// because one leaving the thread's function would end the program.
void FlexyPollService::_loop(std::shared_ptr<net::HttpSession> session) {
  while (!stop_flag) {
    try {
      _poll_with(session);
    } catch (const std::exception& e) {
      print_error(e.what());
    } catch (...) {
      print_error("unknown failure");
    }
    std::unique_lock lock(mutex_);
    // The mutex is released during the pause, and the predicate ends the wait early on a stop and
    // ignores spurious wakeups.
    wake_.wait_for(lock, options_.interval, [this] { return stop_flag.load(); });
  }
}

void FlexyPollService::_poll_once() {
  std::shared_ptr<net::HttpSession> session;
  {
    std::lock_guard guard(mutex_);
    if (!session_) session_ = std::make_shared<net::HttpSession>(net::RetryPolicy::none());
    session = session_;
  }
  _poll_with(session);
}

void FlexyPollService::_poll_with(const std::shared_ptr<net::HttpSession>& session) {
  if (!is_plugin_enabled_for_background(QStringLiteral("flexy"))) return;
  std::shared_ptr<cloud::Background> shared;
  {
    std::lock_guard guard(mutex_);
    // Holding the shared pointer keeps the cloud manager alive until this poll is over, even if
    // its owner lets it go meanwhile.
    shared = cloud_.lock();
  }
  if (!shared) return;
  const cloud::RequestContext identity = shared->context();
  // A context of its own: its session is the one stop_and_wait cuts, and a failed poll does not
  // count against the sync's requests.
  cloud::RequestContext context;
  context.session = session;
  context.server_url = identity.server_url;
  context.store_id = identity.store_id;
  if (!context.has_store_id()) return;
  // On this thread: until the credential store first answers, reading the key waits.
  context.given_key = identity.api_key();
  if (!context.given_key || context.given_key->isEmpty()) return;

  net::RequestOptions options;
  options.headers = context.store_json_headers();
  options.params = {{QStringLiteral("status"), QStringLiteral("pending")}};
  options.timeout = kCallTimeout;
  // The loop's next round serves as the retry.
  options.retry = false;
  std::optional<net::Response> answer;
  try {
    answer = context.make_request(
        QStringLiteral("GET"), context.store_path() + QStringLiteral("/flexy-requests"), options);
  } catch (const net::HttpError&) {
    return;  // the next poll asks again
  }
  if (!answer || answer->status != 200) return;
  const auto body = json::parse(answer->text());
  if (!body || !body->is_object()) return;
  const json::Value* list = body->find(QStringLiteral("requests"));
  if (!list || !list->is_array()) return;
  for (const json::Value& request : list->as_array()) {
    // Requests not reached yet have no row, so they are handled as new ones when listed again.
    if (stop_flag) return;
    // One request that cannot be handled leaves the others to be carried out.
    try {
      _process_request(request, context);
    } catch (const std::exception& e) {
      print_error(e.what());
    } catch (...) {
      print_error("unknown failure");
    }
  }
}

void FlexyPollService::_process_request(const json::Value& request,
                                        const cloud::RequestContext& context) {
  if (!request.is_object()) return;
  const auto request_id = request_id_text(request.find(QStringLiteral("id")));
  if (!request_id) return;  // nowhere to post an outcome

  // Looked up before any validation or sending, so a repeated id never gets past this block.
  if (const auto stored = stored_outcome(*request_id)) {
    if (stored->status == kSending) {
      // The last try ended between the modem and its record: whether it topped up is unknown.
      auto conn = connect_db();
      update_guard(conn, *request_id, kFailed, remote_text::kOutcomeUnknown);
      conn.commit();
      _submit_result(context, *request_id, kFailed, remote_text::kOutcomeUnknown);
    } else {
      _submit_result(context, *request_id, stored->status, stored->response_text);
    }
    return;
  }

  const QString raw_phone = text_member(request, "phone_number");
  // The refusal is recorded before it is posted, so the id gets the same answer when listed again,
  // even if the settings have changed since. An amount that was not read is stored as 0.
  auto refuse = [&](const QString& message, double amount) {
    insert_guard(*request_id, raw_phone, amount, QString(), kFailed, message);
    _submit_result(context, *request_id, kFailed, message);
  };
  const auto phone = topup_phone(raw_phone);
  if (!phone) return refuse(remote_text::kNoOperator, 0);
  // Relies on topup_phone accepting only numbers whose operator detect_operator can tell; the
  // result is dereferenced without a test.
  const QString op = *detect_operator(*phone);
  const auto amount = topup_amount(request.find(QStringLiteral("amount")));
  if (!amount) return refuse(remote_text::kBadAmount, 0);
  const OperatorSettings settings = operator_settings(op);
  if (settings.port.isEmpty() || settings.ussd_template.isEmpty())
    return refuse(remote_text::kNotSetUp, *amount);

  // A port in use by the counter keeps the request for the next poll, nothing written.
  const auto lock = PortLock::try_lock(settings.port);
  // The lock lives until this function returns, so the port stays taken through the exchange, the
  // record and the post.
  if (!lock) return;
  const QString code = build_ussd_code(settings.ussd_template, *phone, *amount);
  // The masked form goes into the row and the log; the full code goes only to the modem.
  const QString logged = masked_ussd_code(settings.ussd_template, *phone, *amount);
  // Must stay between taking the lock and sending. If it throws, the modem is not used; if it were
  // written before the lock, a busy port would leave a "sending" row for a request that was never
  // sent.
  insert_guard(*request_id, *phone, *amount, logged, kSending, QString());

  const SendResult sent =
      send_ussd_locked(*lock, settings.baud, code, options_.modem_timeout, options_.clock);
  QString employee = text_member(request, "requested_by").trimmed();
  // A blank name becomes the general word for an employee, and the suffix marks the entry as a
  // request from the phone.
  if (employee.isEmpty()) employee = kEmployee;
  employee += remote_text::kFromPhone;
  const QString status = sent.success ? kCompleted : kFailed;
  try {
    auto conn = connect_db();
    // The log entry and the row's final status share one transaction, so neither is committed
    // without the other.
    db::WriteTransaction txn(conn);
    record_flexy_transaction(conn, {*phone, *amount, logged, sent.message,
                                    sent.success ? QStringLiteral("success") : kFailed, employee});
    update_guard(conn, *request_id, status, sent.message);
    txn.commit();
  } catch (const std::exception& e) {
    // The phone still hears the outcome; the row left "sending" is never sent again.
    print_error(e.what());
  }
  _submit_result(context, *request_id, status, sent.message);
}

// Never throws: the outcome is already decided, and a failed post must not disturb the requests
// after it.
void FlexyPollService::_submit_result(const cloud::RequestContext& context,
                                      const QString& request_id, const QString& status,
                                      const QString& message) {
  net::RequestOptions options;
  options.headers = context.store_json_headers();
  options.json = json::Value::object(
      {{QStringLiteral("status"), status}, {QStringLiteral("response_text"), message}});
  options.timeout = kCallTimeout;
  options.retry = false;
  try {
    context.make_request(QStringLiteral("POST"),
                         context.store_path() + QStringLiteral("/flexy-requests/") +
                             cloud::path_segment(request_id) + QStringLiteral("/result"),
                         options);
  } catch (...) {
    // Posted again when the id is listed again.
  }
}

FlexyPollService& flexy_poll_service() {
  // Built once even if several threads call first; its destructor at program exit stops the thread
  // and waits for it.
  static FlexyPollService service;
  return service;
}

}  // namespace pos::topup
