#include "net/http_session.h"

#include <QUrl>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/translator.h"
#include "net/http_client_abi.h"
#include "platform/logic/loadable_module.h"

namespace pos::net {

namespace {

bool is_token(const QString& text) {
  if (text.isEmpty()) return false;
  for (const QChar c : text) {
    const ushort u = c.unicode();
    if (u <= 0x20 || u >= 0x7f || QStringLiteral("()<>@,;:\\\"/[]?={}").contains(c)) return false;
  }
  return true;
}

bool is_safe_header_value(const QString& value) {
  for (const QChar c : value) {
    if (c == '\r' || c == '\n' || c == QChar(0)) return false;
  }
  return true;
}

bool has_header(const Pairs& headers, const QString& name) {
  for (const auto& [key, value] : headers) {
    if (key.compare(name, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

bool is_loopback_host(const QString& host) {
  const QString h = host.toLower();
  if (h == QLatin1String("localhost") || h == QLatin1String("::1")) return true;
  const QStringList parts = h.split('.');
  if (parts.size() != 4 || parts[0] != QLatin1String("127")) return false;
  for (const QString& part : parts) {
    bool ok = false;
    const int n = part.toInt(&ok);
    if (!ok || n < 0 || n > 255 || part.isEmpty() || part.size() > 3) return false;
    for (const QChar c : part) {
      if (!c.isDigit() || c.unicode() > 0x7f) return false;
    }
  }
  return true;
}

// Scheme ("http"/"https") and host of an address, or nullopt when it is neither.
std::optional<std::pair<QString, QString>> scheme_and_host(const QString& url) {
  const QUrl u(url.trimmed(), QUrl::StrictMode);
  if (!u.isValid()) return std::nullopt;
  const QString scheme = u.scheme().toLower();
  if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return std::nullopt;
  if (u.host().isEmpty()) return std::nullopt;
  return std::make_pair(scheme, u.host());
}

// libcurl and its many libraries come from the HTTP client module, loaded by the first request
// so that starting the program never pays for them.
struct HttpClientModule {
  PosHttpClientNew create = nullptr;
  PosHttpClientFree free = nullptr;
  PosHttpExchange exchange = nullptr;
  QString failure;
};

const HttpClientModule& http_client_module() {
  static const HttpClientModule loaded = [] {
    HttpClientModule m;
    const platform::LoadedModule module =
        platform::load_module(QStringLiteral("pos_http_client"),
                              {"pos_http_client_new", "pos_http_client_free", "pos_http_exchange"});
    if (!module.loaded()) {
      m.failure = module.failure;
      return m;
    }
    m.create = reinterpret_cast<PosHttpClientNew>(module.symbols[0]);
    m.free = reinterpret_cast<PosHttpClientFree>(module.symbols[1]);
    m.exchange = reinterpret_cast<PosHttpExchange>(module.symbols[2]);
    return m;
  }();
  return loaded;
}

}  // namespace

HttpError::HttpError(ErrorKind kind, const QString& message, int status)
    : std::runtime_error(message.toStdString()), kind_(kind), status_(status) {}

bool HttpError::is_connection_error() const {
  return kind_ == ErrorKind::ConnectionRefused || kind_ == ErrorKind::ConnectionLost;
}

QJsonDocument Response::json(QJsonParseError* error) const {
  return QJsonDocument::fromJson(body, error);
}

std::optional<QString> Response::header(const QString& name) const {
  for (const auto& [key, value] : headers) {
    if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
  }
  return std::nullopt;
}

RetryPolicy RetryPolicy::standard() {
  RetryPolicy p;
  p.max_retries = 3;
  p.backoff_factor = 1.0;
  p.retry_statuses = {429, 500, 502, 503, 504};
  p.idempotent_methods = {"GET", "HEAD", "OPTIONS", "PUT", "DELETE"};
  return p;
}

std::chrono::milliseconds RetryPolicy::backoff(int retry_number) const {
  if (retry_number < 1 || (retry_number == 1 && !first_retry_waits)) {
    return std::chrono::milliseconds(0);
  }
  const double seconds =
      backoff_factor * std::pow(2.0, first_retry_waits ? retry_number : retry_number - 1);
  return std::chrono::milliseconds(std::llround(seconds * 1000.0));
}

QString url_with_params(const QString& url, const Pairs& params) {
  if (params.empty()) return url;
  QString out = url;
  const int hash = out.indexOf('#');
  const QString fragment = hash >= 0 ? out.mid(hash) : QString();
  if (hash >= 0) out.truncate(hash);
  QString query;
  for (const auto& [name, value] : params) {
    if (!query.isEmpty()) query += '&';
    query += QString::fromLatin1(QUrl::toPercentEncoding(name)) + '=' +
             QString::fromLatin1(QUrl::toPercentEncoding(value));
  }
  if (!out.contains('?')) {
    out += '?';
  } else if (!out.endsWith('?') && !out.endsWith('&')) {
    out += '&';
  }
  return out + query + fragment;
}

bool credentials_allowed(const QString& url) {
  const auto sh = scheme_and_host(url);
  if (!sh) return false;
  return sh->first == QLatin1String("https") || is_loopback_host(sh->second);
}

bool is_plain_http_to_remote_host(const QString& url) {
  const auto sh = scheme_and_host(url);
  if (sh) return sh->first == QLatin1String("http") && !is_loopback_host(sh->second);
  // An address QUrl cannot read still must not slip through when it starts as plain http.
  return url.trimmed().startsWith(QLatin1String("http:"), Qt::CaseInsensitive);
}

struct HttpSession::Impl {
  // The module's client, made by the first request.
  std::mutex client_mutex;
  void* client = nullptr;
  std::mutex sleep_mutex;
  SleepFn sleep;
  std::atomic<bool> cancelled{false};
  std::condition_variable cancel_signal;

  ~Impl() {
    if (client) http_client_module().free(client);
  }

  // The module's client, or nullptr with `failure` set.
  void* client_or_failure(QString& failure) {
    const HttpClientModule& module = http_client_module();
    if (!module.failure.isEmpty()) {
      failure = _(QStringLiteral("net_module_missing"), {module.failure});
      return nullptr;
    }
    std::lock_guard guard(client_mutex);
    if (!client) client = module.create();
    if (!client) failure = _(QStringLiteral("net_module_missing"), {QStringLiteral("libcurl")});
    return client;
  }

  void pause(std::chrono::milliseconds ms) {
    if (ms.count() <= 0) return;
    SleepFn fn;
    {
      std::lock_guard guard(sleep_mutex);
      fn = sleep;
    }
    if (fn) {
      fn(ms);
    } else {
      std::unique_lock lock(sleep_mutex);
      cancel_signal.wait_for(lock, ms, [this] { return cancelled.load(); });
    }
  }

  // One exchange, no retries. Exactly one of the two results is set.
  void perform(const QString& method, const QString& url, const RequestOptions& options,
               std::optional<Response>& response, std::optional<HttpError>& error);
};

void HttpSession::Impl::perform(const QString& method, const QString& url,
                                const RequestOptions& options, std::optional<Response>& response,
                                std::optional<HttpError>& error) {
  WireRequest wire;
  wire.where = method + ' ' + url;
  if (cancelled) {
    error.emplace(ErrorKind::Cancelled, wire.where + ": cancelled");
    return;
  }
  if (!scheme_and_host(url)) {
    error.emplace(ErrorKind::InvalidRequest, wire.where + ": not an http or https address");
    return;
  }

  // Headers: the caller's, then what keeps libcurl from adding its own defaults.
  for (const auto& [name, value] : options.headers) {
    if (!is_token(name) || !is_safe_header_value(value)) {
      error.emplace(ErrorKind::InvalidRequest, wire.where + ": unsafe header " + name);
      return;
    }
    // libcurl drops a header written "Name:"; "Name;" sends it with an empty value.
    wire.header_lines.push_back(value.isEmpty() ? name.toUtf8() + ';'
                                                : name.toUtf8() + ": " + value.toUtf8());
  }
  const bool typed = has_header(options.headers, "Content-Type");
  if (options.json) {
    wire.payload = json::dump(*options.json).toUtf8();
    wire.has_body = true;
    if (!typed) wire.header_lines.push_back("Content-Type: application/json");
  } else if (options.body) {
    wire.payload = *options.body;
    wire.has_body = true;
  }
  // A raw body sent without a named type carries none, rather than libcurl's form type.
  if (!typed && !options.json) wire.header_lines.push_back("Content-Type:");
  wire.header_lines.push_back("Expect:");

  QString failure;
  void* transfer_client = client_or_failure(failure);
  if (!transfer_client) {
    error.emplace(ErrorKind::Other, failure);
    return;
  }
  wire.method = method.toLatin1();
  wire.url = url_with_params(url, options.params).toUtf8();
  wire.options = &options;
  wire.cancelled = &cancelled;
  WireResult result;
  http_client_module().exchange(transfer_client, &wire, &result);
  if (result.ok) {
    response = std::move(result.response);
  } else {
    error.emplace(result.error_kind, result.error_message);
  }
}

HttpSession::HttpSession(RetryPolicy policy)
    : policy_(std::move(policy)), impl_(std::make_unique<Impl>()) {}

HttpSession::~HttpSession() = default;

void HttpSession::set_sleep_function(SleepFn sleep) {
  std::lock_guard guard(impl_->sleep_mutex);
  impl_->sleep = std::move(sleep);
}

void HttpSession::cancel() {
  {
    std::lock_guard guard(impl_->sleep_mutex);
    impl_->cancelled = true;
  }
  impl_->cancel_signal.notify_all();
}

bool HttpSession::cancelled() const { return impl_->cancelled; }

Response HttpSession::request(const QString& method_in, const QString& url,
                              const RequestOptions& options) const {
  const QString method = method_in.trimmed().toUpper();
  if (!is_token(method)) {
    throw HttpError(ErrorKind::InvalidRequest, "not an HTTP method: " + method_in);
  }
  const bool idempotent = policy_.idempotent_methods.contains(method);
  // A streamed body has gone to its sink already: a repeat would hand it over twice.
  const bool repeatable = options.retry && !options.body_sink;
  const int max_retries = repeatable ? policy_.max_retries : 0;
  int retries = 0;
  for (;;) {
    std::optional<Response> response;
    std::optional<HttpError> error;
    impl_->perform(method, url, options, response, error);

    if (response) {
      if (!repeatable || !idempotent || !policy_.retry_statuses.count(response->status)) {
        return *response;
      }
      if (retries >= max_retries) {
        throw HttpError(
            ErrorKind::RetriesExhausted,
            method + ' ' + url + ": too many " + QString::number(response->status) + " answers",
            response->status);
      }
    } else {
      const ErrorKind kind = error->kind();
      // Nothing reached the server when the connection failed, so any method may go again; a
      // broken exchange is repeated only where repeating is harmless.
      const bool safe =
          kind == ErrorKind::ConnectionRefused || (kind == ErrorKind::ConnectionLost && idempotent);
      if (!safe || retries >= max_retries) throw *error;
    }
    ++retries;
    impl_->pause(policy_.backoff(retries));
    if (impl_->cancelled) throw HttpError(ErrorKind::Cancelled, method + ' ' + url + ": cancelled");
    if (error && policy_.on_connection_retry) {
      policy_.on_connection_retry(retries, policy_.max_retries + 1);
    }
  }
}

Response HttpSession::get(const QString& url, const RequestOptions& options) const {
  return request("GET", url, options);
}
Response HttpSession::post(const QString& url, const RequestOptions& options) const {
  return request("POST", url, options);
}
Response HttpSession::put(const QString& url, const RequestOptions& options) const {
  return request("PUT", url, options);
}
Response HttpSession::del(const QString& url, const RequestOptions& options) const {
  return request("DELETE", url, options);
}

}  // namespace pos::net
