/*
 * Lets a background thread send requests without the manager: Background::context() copies the
 * sessions, addresses and store id, and the context builds paths and headers from them and sends
 * through make_request. The key is not copied but looked up on each use, in given_key first and
 * then in the shared identity. Before sending, make_request searches the request for the key and
 * refuses an address that may not receive it. A context without shared can still send, but it logs
 * nothing and never reports a stop.
 */
#include "cloud/request_context.h"

#include <QUrl>
#include <thread>

#include "core/json.h"

namespace pos::cloud {

namespace {

// Whole names only, in any letter case: "x-api-key" and "API_KEY" match, "my_api_key" does not.
bool is_key_name(const QString& name) {
  return name.compare(QLatin1String("X-API-Key"), Qt::CaseInsensitive) == 0 ||
         name.compare(QLatin1String("api_key"), Qt::CaseInsensitive) == 0;
}

// The name alone decides, at any depth and even when its value is empty.
bool json_names_key(const json::Value& value) {
  if (value.is_array()) {
    for (const json::Value& item : value.as_array())
      if (json_names_key(item)) return true;
  } else if (value.is_object()) {
    for (const auto& [name, item] : value.as_object())
      if (is_key_name(name) || json_names_key(item)) return true;
  }
  return false;
}

// The key under its own name anywhere (header, query, JSON at any depth), or its text anywhere
// in the address, a header, a parameter or the body.
bool carries_api_key(const QString& url, const net::RequestOptions& options, const QString& key) {
  // Every text contains the empty text, so without the isEmpty test a missing key would be found
  // in every address.
  const auto holds = [&key](const QString& text) { return !key.isEmpty() && text.contains(key); };
  if (holds(url)) return true;
  for (const net::Pairs* pairs : {&options.headers, &options.params}) {
    for (const auto& [name, value] : *pairs)
      if (is_key_name(name) || holds(name) || holds(value)) return true;
  }
  if (options.json && (json_names_key(*options.json) || holds(json::dump(*options.json))))
    return true;
  return options.body && !key.isEmpty() && options.body->contains(key.toUtf8());
}

// Paths are appended with their own leading "/", so "host//" becomes "host" and no double slash
// arises.
QString without_trailing_slashes(QString url) {
  while (url.endsWith(QLatin1Char('/'))) url.chop(1);
  return url;
}

}  // namespace

// Beside the context it makes, which holds the Background: the background's own file knows
// nothing of contexts.
RequestContext Background::context() {
  RequestContext context;
  context.session = session;
  context.picture_session = picture_session;
  // The Background must already be owned by a shared_ptr, otherwise shared_from_this throws.
  context.shared = shared_from_this();
  context.server_url = without_trailing_slashes(identity.server_url());
  context.website_url = without_trailing_slashes(identity.website_url());
  context.store_id = identity.store_id();
  context.sync_interval = identity.sync_interval;
  return context;
}

QString path_segment(const QString& id) {
  // "." and ".." would be taken as steps up the path, not as a name.
  if (!id.isEmpty() && id.count(QLatin1Char('.')) == id.size())
    return QString::fromLatin1(QUrl::toPercentEncoding(id, QByteArray(), "."));
  // Dots within a longer id stay: "1.5" is unchanged, while "a/b" becomes "a%2Fb" and cannot add a
  // path level.
  return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

std::optional<QString> RequestContext::api_key() const {
  // A given key wins even when it is empty; the identity is then not asked and has_api_key is
  // false.
  if (given_key || !shared) return given_key;
  return shared->identity.api_key();
}

bool RequestContext::has_api_key() const {
  const std::optional<QString> key = api_key();
  return key && !key->isEmpty();
}

bool RequestContext::may_have_api_key() const {
  if (given_key || !shared) return given_key && !given_key->isEmpty();
  return shared->identity.may_have_api_key();
}

QString RequestContext::store_path() const {
  return server_url + QStringLiteral("/stores/") + path_segment(store_id.value_or(QString()));
}

net::Pairs RequestContext::store_headers() const {
  // A missing value becomes an empty header. The name X-API-Key is there either way, so a request
  // with these headers always gets the address check in make_request.
  return {{"X-Store-ID", store_id.value_or(QString())},
          {"X-API-Key", api_key().value_or(QString())}};
}

net::Pairs RequestContext::store_json_headers() const {
  net::Pairs headers = store_headers();
  headers.push_back({QStringLiteral("Content-Type"), QStringLiteral("application/json")});
  return headers;
}

std::optional<net::Response> RequestContext::make_request(
    const QString& method, const QString& url, const net::RequestOptions& options) const {
  const QString m = method.toUpper();
  if (m != QLatin1String("GET") && m != QLatin1String("POST") && m != QLatin1String("PUT") &&
      m != QLatin1String("DELETE")) {
    return std::nullopt;
  }
  // Thrown before the try below, so a refused request is not counted as unreachable.
  if (carries_api_key(url, options, api_key().value_or(QString())) &&
      !net::credentials_allowed(url)) {
    throw net::HttpError(
        net::ErrorKind::InvalidRequest,
        m + QStringLiteral(": the API key is sent only over https or to this computer"));
  }
  try {
    if (shared && shared->timeout_cap.load() > 0 && options.timeout) {
      // The caller's options are const, so the cap goes into a copy; options without a time-out
      // pass unchanged.
      net::RequestOptions capped = options;
      capped.timeout = timeout(*options.timeout);
      return session->request(m, url, capped);
    }
    return session->request(m, url, options);
  } catch (const net::HttpError& e) {
    // Only a failed connection or a time-out is counted; every HttpError still reaches the caller.
    if (shared && (e.is_connection_error() || e.kind() == net::ErrorKind::Timeout))
      ++shared->unreachable;
    throw;
  }
}

void RequestContext::add_log(const LogText& line) const {
  if (shared) shared->add_log(line);
}

void RequestContext::add_log(const LogText& line, std::function<void(db::Connection&)> with) const {
  if (shared) shared->add_log(line, std::move(with));
}

void RequestContext::debts_changed() const {
  if (shared) shared->debts_changed();
}

bool RequestContext::pause(std::chrono::milliseconds duration) const {
  if (shared) return shared->stop.pause(duration);
  std::this_thread::sleep_for(duration);
  return true;
}

double RequestContext::timeout(double seconds) const {
  const double cap = shared ? shared->timeout_cap.load() : 0;
  // With a cap of 5, 30 becomes 5 and 3 stays 3; a cap of 0 means no cap.
  return cap > 0 && cap < seconds ? cap : seconds;
}

bool RequestContext::stopped() const { return shared && shared->stop.stopped(); }

}  // namespace pos::cloud
