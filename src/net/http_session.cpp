#include "net/http_session.h"

#include <curl/curl.h>

#include <QUrl>
#include <array>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace pos::net {

namespace {

constexpr long kMaxRedirects = 5;

void global_init() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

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

long to_ms(double seconds) {
  if (!(seconds > 0)) return 0;
  return std::max(1L, static_cast<long>(std::llround(seconds * 1000.0)));
}

QString trimmed_crlf(const char* data, size_t size) {
  QByteArray line(data, static_cast<qsizetype>(size));
  while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
  return QString::fromLatin1(line);
}

size_t on_header(char* data, size_t size, size_t count, void* user) {
  auto* headers = static_cast<Pairs*>(user);
  const size_t n = size * count;
  const QString line = trimmed_crlf(data, n);
  // A new status line (after "100 Continue" or a redirect) starts a new set of headers.
  if (line.startsWith(QLatin1String("HTTP/"))) {
    headers->clear();
  } else if (const int colon = line.indexOf(':'); colon > 0) {
    headers->emplace_back(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
  }
  return n;
}

struct BodySink {
  QByteArray* body;
  qint64 cap;
  const std::function<bool(const char*, qint64)>* stream = nullptr;
  qint64 received = 0;
  bool too_large = false;
  bool refused = false;
};

// libcurl calls this several times a second during a transfer; non-zero ends it.
int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
}

size_t on_body(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<BodySink*>(user);
  const size_t n = size * count;
  if (sink->cap > 0 && sink->received + static_cast<qint64>(n) > sink->cap) {
    sink->too_large = true;
    return 0;  // makes curl stop with CURLE_WRITE_ERROR
  }
  sink->received += static_cast<qint64>(n);
  if (sink->stream && *sink->stream) {
    if (n > 0 && !(*sink->stream)(data, static_cast<qint64>(n))) {
      sink->refused = true;
      return 0;
    }
    return n;
  }
  sink->body->append(data, static_cast<qsizetype>(n));
  return n;
}

ErrorKind kind_of(CURLcode rc) {
  switch (rc) {
    case CURLE_OPERATION_TIMEDOUT:
      return ErrorKind::Timeout;
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return ErrorKind::ConnectionRefused;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
      return ErrorKind::ConnectionLost;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_USE_SSL_FAILED:
      return ErrorKind::Tls;
    case CURLE_ABORTED_BY_CALLBACK:
      return ErrorKind::Cancelled;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_BAD_FUNCTION_ARGUMENT:
      return ErrorKind::InvalidRequest;
    default:
      return ErrorKind::Other;
  }
}

struct SlistDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using Slist = std::unique_ptr<curl_slist, SlistDeleter>;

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
  CURLSH* share = nullptr;
  std::array<std::mutex, CURL_LOCK_DATA_LAST> locks;
  // Idle easy handles; each keeps its own connection cache, so reusing one keeps connections
  // alive. Connection caches are not shared between threads (libcurl does not support that).
  std::mutex pool_mutex;
  std::vector<CURL*> idle;
  std::mutex sleep_mutex;
  SleepFn sleep;
  std::atomic<bool> cancelled{false};
  std::condition_variable cancel_signal;

  static void lock(CURL*, curl_lock_data data, curl_lock_access, void* user) {
    static_cast<Impl*>(user)->locks[data].lock();
  }
  static void unlock(CURL*, curl_lock_data data, void* user) {
    static_cast<Impl*>(user)->locks[data].unlock();
  }

  CURL* acquire() {
    {
      std::lock_guard guard(pool_mutex);
      if (!idle.empty()) {
        CURL* h = idle.back();
        idle.pop_back();
        return h;
      }
    }
    return curl_easy_init();
  }
  void release(CURL* h) {
    curl_easy_reset(h);
    std::lock_guard guard(pool_mutex);
    idle.push_back(h);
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
  const QString full_url = url_with_params(url, options.params);
  const QString where = method + ' ' + url;
  if (cancelled) {
    error.emplace(ErrorKind::Cancelled, where + ": cancelled");
    return;
  }
  if (!scheme_and_host(url)) {
    error.emplace(ErrorKind::InvalidRequest, where + ": not an http or https address");
    return;
  }

  // Headers: the caller's, then what keeps libcurl from adding its own defaults.
  Slist list;
  auto add = [&list](const QByteArray& line) {
    curl_slist* next = curl_slist_append(list.get(), line.constData());
    if (next) {
      list.release();
      list.reset(next);
    }
  };
  for (const auto& [name, value] : options.headers) {
    if (!is_token(name) || !is_safe_header_value(value)) {
      error.emplace(ErrorKind::InvalidRequest, where + ": unsafe header " + name);
      return;
    }
    // libcurl drops a header written "Name:"; "Name;" sends it with an empty value.
    add(value.isEmpty() ? name.toUtf8() + ';' : name.toUtf8() + ": " + value.toUtf8());
  }

  QByteArray payload;
  bool has_body = false;
  const bool typed = has_header(options.headers, "Content-Type");
  if (options.json) {
    payload = json::dump(*options.json).toUtf8();
    has_body = true;
    if (!typed) add("Content-Type: application/json");
  } else if (options.body) {
    payload = *options.body;
    has_body = true;
  }
  // A raw body sent without a named type carries none, rather than libcurl's form type.
  if (!typed && !options.json) add("Content-Type:");
  add("Expect:");

  CURL* h = acquire();
  if (!h) {
    error.emplace(ErrorKind::Other, where + ": cannot create a transfer");
    return;
  }
  char errbuf[CURL_ERROR_SIZE] = {0};
  const QByteArray url_bytes = full_url.toUtf8();
  const QByteArray method_bytes = method.toLatin1();
  Response out;
  BodySink sink{&out.body, options.max_body_bytes, &options.body_sink};

  curl_easy_setopt(h, CURLOPT_URL, url_bytes.constData());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_SHARE, share);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errbuf);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(h, CURLOPT_TCP_KEEPALIVE, 1L);
  curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(h, CURLOPT_USERAGENT, "dorvane_Core");
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, list.get());
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &on_header);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, &out.headers);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &on_body);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &on_progress);
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, &cancelled);
  if (options.follow_redirects) {
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, kMaxRedirects);
  }
  if (options.timeout) curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, to_ms(*options.timeout));
  const std::optional<double> connect =
      options.connect_timeout ? options.connect_timeout : options.timeout;
  if (connect) curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, to_ms(*connect));
  if (options.idle_timeout && *options.idle_timeout > 0) {
    // Below one byte a second for that long counts as no data at all.
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME,
                     std::max(1L, static_cast<long>(std::lround(*options.idle_timeout))));
  }

  if (method == QLatin1String("HEAD")) {
    curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
  } else if (method == QLatin1String("GET") && !has_body) {
    curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
  } else {
    if (method != QLatin1String("POST")) {
      curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, method_bytes.constData());
    }
    // POST and PUT always carry a length, even when empty; other methods only with a body.
    if (has_body || method == QLatin1String("POST") || method == QLatin1String("PUT")) {
      curl_easy_setopt(h, CURLOPT_POSTFIELDS, payload.constData());
      curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(payload.size()));
    }
  }

  const CURLcode rc = curl_easy_perform(h);
  long status = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  release(h);

  if (rc == CURLE_OK) {
    out.status = static_cast<int>(status);
    response = std::move(out);
    return;
  }
  const QString detail = errbuf[0] ? QString::fromUtf8(errbuf) : curl_easy_strerror(rc);
  if (rc == CURLE_WRITE_ERROR && sink.too_large) {
    error.emplace(ErrorKind::TooLarge, where + ": answer larger than " +
                                           QString::number(options.max_body_bytes) + " bytes");
  } else if (rc == CURLE_WRITE_ERROR && sink.refused) {
    error.emplace(ErrorKind::Other, where + ": the body could not be stored");
  } else {
    error.emplace(kind_of(rc), where + ": " + detail);
  }
}

HttpSession::HttpSession(RetryPolicy policy)
    : policy_(std::move(policy)), impl_(std::make_unique<Impl>()) {
  global_init();
  impl_->share = curl_share_init();
  if (impl_->share) {
    curl_share_setopt(impl_->share, CURLSHOPT_LOCKFUNC, &Impl::lock);
    curl_share_setopt(impl_->share, CURLSHOPT_UNLOCKFUNC, &Impl::unlock);
    curl_share_setopt(impl_->share, CURLSHOPT_USERDATA, impl_.get());
    curl_share_setopt(impl_->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    curl_share_setopt(impl_->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
  }
}

HttpSession::~HttpSession() {
  for (CURL* h : impl_->idle) curl_easy_cleanup(h);
  if (impl_->share) curl_share_cleanup(impl_->share);
}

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
