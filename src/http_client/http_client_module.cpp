// The loadable side of HttpSession: libcurl's transfers, connection reuse and error mapping.

#include <curl/curl.h>

#include <array>
#include <atomic>
#include <cmath>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

#include "net/http_client_abi.h"

namespace {

using pos::net::ErrorKind;
using pos::net::Pairs;

// Applies only when the request follows redirects. One hop more ends the transfer with an error
// that kind_of reports as Other.
constexpr long kMaxRedirects = 5;

// Written as !(seconds > 0) so that NaN gives 0 too; libcurl takes 0 as its default for the limit
// in question. A tiny positive value must not turn into that 0: 0.0004 s rounds to 0 ms and is
// raised to 1, while 2.5 s gives 2500.
long to_ms(double seconds) {
  if (!(seconds > 0)) return 0;
  return std::max(1L, static_cast<long>(std::llround(seconds * 1000.0)));
}

QString trimmed_crlf(const char* data, size_t size) {
  QByteArray line(data, static_cast<qsizetype>(size));
  while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
  return QString::fromLatin1(line);
}

// libcurl passes one header line per call and ends the transfer unless the full size is returned.
// The split is at the first colon, so a value may contain more of them. The blank line that closes
// the headers has no colon and is skipped; repeated names stay as separate pairs.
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

// State shared by perform and on_body during one transfer. Both flags exist because libcurl
// reports the same CURLE_WRITE_ERROR for either refusal. A cap of 0 or less means no limit, and
// `body` is filled only when there is no stream function.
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
  // The flag is read through a pointer that is not tested, so it must point to a live atomic for
  // the whole transfer. Stopping here gives CURLE_ABORTED_BY_CALLBACK, which becomes Cancelled.
  return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
}

size_t on_body(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<BodySink*>(user);
  const size_t n = size * count;
  // Tested before the block is stored: with a cap of 1000 and 900 received, a block of 200 is
  // dropped whole, while one of 100 still fits.
  if (sink->cap > 0 && sink->received + static_cast<qint64>(n) > sink->cap) {
    sink->too_large = true;
    return 0;  // makes curl stop with CURLE_WRITE_ERROR
  }
  sink->received += static_cast<qint64>(n);
  if (sink->stream && *sink->stream) {
    // An empty block is not passed on; for it, returning n, which is 0, still means success.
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
    // The total, connect and idle limits set in perform all end with this code.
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

// Lets several threads run perform at once: each takes its own easy handle, while the DNS and TLS
// session caches are shared under `locks`.
struct Client {
  CURLSH* share = nullptr;
  std::array<std::mutex, CURL_LOCK_DATA_LAST> locks;
  // Idle easy handles; each keeps its own connection cache, so reusing one keeps connections
  // alive. Connection caches are not shared between threads (libcurl does not support that).
  std::mutex pool_mutex;
  // Grows to the highest number of transfers that ran at the same time; handles are freed only in
  // the destructor.
  std::vector<CURL*> idle;

  static void lock(CURL*, curl_lock_data data, curl_lock_access, void* user) {
    static_cast<Client*>(user)->locks[data].lock();
  }
  static void unlock(CURL*, curl_lock_data data, void* user) {
    static_cast<Client*>(user)->locks[data].unlock();
  }

  Client() {
    share = curl_share_init();
    // Without a share object the client still works; each handle then keeps its own caches.
    if (share) {
      curl_share_setopt(share, CURLSHOPT_LOCKFUNC, &Client::lock);
      curl_share_setopt(share, CURLSHOPT_UNLOCKFUNC, &Client::unlock);
      curl_share_setopt(share, CURLSHOPT_USERDATA, this);
      curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
      curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    }
  }
  ~Client() {
    // Handles go first, because libcurl refuses to free a share that is still attached to one. No
    // transfer may be running, as a handle in use is not in this list.
    for (CURL* h : idle) curl_easy_cleanup(h);
    if (share) curl_share_cleanup(share);
  }

  // Takes the handle released last, whose connections have been idle for the shortest time. A new
  // one is created outside the lock; the result is null if that fails.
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
    // Clears the options, so the next request inherits no method, body or pointer to this call's
    // locals. Open connections survive the reset.
    curl_easy_reset(h);
    std::lock_guard guard(pool_mutex);
    idle.push_back(h);
  }

  void perform(const pos::net::WireRequest& request, pos::net::WireResult& result);
};

void fail(pos::net::WireResult& result, ErrorKind kind, const QString& message) {
  result.ok = false;
  result.error_kind = kind;
  result.error_message = message;
}

void Client::perform(const pos::net::WireRequest& request, pos::net::WireResult& result) {
  const pos::net::RequestOptions& options = *request.options;
  Slist list;
  for (const QByteArray& line : request.header_lines) {
    curl_slist* next = curl_slist_append(list.get(), line.constData());
    if (next) {
      // For a list that is not empty, curl_slist_append returns the same head. Giving up ownership
      // first keeps reset from freeing the list it is about to hold.
      list.release();
      list.reset(next);
    }
  }

  CURL* h = acquire();
  if (!h) return fail(result, ErrorKind::Other, request.where + ": cannot create a transfer");
  char errbuf[CURL_ERROR_SIZE] = {0};
  pos::net::Response out;
  BodySink sink{&out.body, options.max_body_bytes, &options.body_sink};

  curl_easy_setopt(h, CURLOPT_URL, request.url.constData());
  // The same two schemes hold for redirect targets, so an answer cannot lead the transfer to a
  // file: URL.
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  // Keeps libcurl from using signals for timeouts, which does not work well with several threads.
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
  // Progress is off by default; without this on_progress is not called and a cancel goes
  // unnoticed.
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &on_progress);
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, request.cancelled);
  if (options.follow_redirects) {
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, kMaxRedirects);
  }
  if (options.timeout) curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, to_ms(*options.timeout));
  // With a timeout of 30 s and no connect limit, both are 30000 ms. With neither set, libcurl's
  // own connect default applies.
  const std::optional<double> connect =
      options.connect_timeout ? options.connect_timeout : options.timeout;
  if (connect) curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, to_ms(*connect));
  if (options.idle_timeout && *options.idle_timeout > 0) {
    // Below one byte a second for that long counts as no data at all.
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // This option takes whole seconds and 0 would switch the check off, so 0.3 becomes 1; 2.6
    // becomes 3.
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME,
                     std::max(1L, static_cast<long>(std::lround(*options.idle_timeout))));
  }

  const QByteArray& method = request.method;
  if (method == "HEAD") {
    curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
  } else if (method == "GET" && !request.has_body) {
    curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
  } else {
    // Setting POSTFIELDS below turns the request into a POST, so any other method, including GET
    // with a body, has to be named here.
    if (method != "POST") curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, method.constData());
    // POST and PUT always carry a length, even when empty; other methods only with a body.
    if (request.has_body || method == "POST" || method == "PUT") {
      // libcurl does not copy the payload, which must live until the transfer ends. The size is
      // given because a body may contain zero bytes.
      curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.payload.constData());
      curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE,
                       static_cast<curl_off_t>(request.payload.size()));
    }
  }

  const CURLcode rc = curl_easy_perform(h);
  long status = 0;
  // Must come before release, which resets the handle and lets another thread take it.
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  release(h);

  // Success means that an answer arrived, whatever its status: a 404 or 500 also sets ok, and the
  // caller has to look at the status.
  if (rc == CURLE_OK) {
    out.status = static_cast<int>(status);
    result.ok = true;
    result.response = std::move(out);
    return;
  }
  const QString detail = errbuf[0] ? QString::fromUtf8(errbuf) : curl_easy_strerror(rc);
  // The flags are checked before kind_of, which would report both cases as Other. On failure `out`
  // is dropped with any partial body, but blocks already given to a stream function stay
  // delivered.
  if (rc == CURLE_WRITE_ERROR && sink.too_large) {
    fail(result, ErrorKind::TooLarge,
         request.where + ": answer larger than " + QString::number(options.max_body_bytes) +
             " bytes");
  } else if (rc == CURLE_WRITE_ERROR && sink.refused) {
    fail(result, ErrorKind::Other, request.where + ": the body could not be stored");
  } else {
    fail(result, kind_of(rc), request.where + ": " + detail);
  }
}

}  // namespace

extern "C" {

POS_HTTP_CLIENT_EXPORT void* pos_http_client_new() noexcept {
  // Runs once, even with several threads calling, and the result is kept: after a failed start
  // each later call returns null too.
  static const CURLcode started = curl_global_init(CURL_GLOBAL_DEFAULT);
  if (started != CURLE_OK) return nullptr;
  try {
    return new Client;
  } catch (...) {
    return nullptr;
  }
}

// Null is accepted. Exchanges on this client must have ended before the call.
POS_HTTP_CLIENT_EXPORT void pos_http_client_free(void* client) noexcept {
  delete static_cast<Client*>(client);
}

// An exception leaving a noexcept function would end the program, so those thrown by perform are
// turned into a failed result. None of the three pointers is tested for null.
POS_HTTP_CLIENT_EXPORT void pos_http_exchange(void* client, const pos::net::WireRequest* request,
                                              pos::net::WireResult* result) noexcept {
  try {
    static_cast<Client*>(client)->perform(*request, *result);
  } catch (const std::exception& e) {
    fail(*result, ErrorKind::Other, request->where + ": " + QString::fromUtf8(e.what()));
  } catch (...) {
    fail(*result, ErrorKind::Other, request->where + ": unknown failure");
  }
}
}
