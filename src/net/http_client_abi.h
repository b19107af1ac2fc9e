#pragma once
// The calls the HTTP client module (libcurl) offers, shared by the module and HttpSession: one
// exchange at a time, no retries, nothing thrown across the module's edge. The module calls no
// function of the program, only inline code of these headers.

#include <QByteArray>
#include <QString>
#include <atomic>
#include <vector>

#include "net/http_session.h"

#if defined(_WIN32)
#define POS_HTTP_CLIENT_EXPORT __declspec(dllexport)
#else
#define POS_HTTP_CLIENT_EXPORT __attribute__((visibility("default")))
#endif

namespace pos::net {

// One request as it goes out, checked and written by the session.
struct WireRequest {
  QString where;                         // "METHOD address", the start of every error text
  QByteArray method;                     // upper-case
  QByteArray url;                        // with its query
  std::vector<QByteArray> header_lines;  // "Name: value", "Name;" (empty) or "Name:" (none)
  QByteArray payload;
  bool has_body = false;
  const RequestOptions* options = nullptr;  // time-outs, redirects, cap and body sink
  const std::atomic<bool>* cancelled = nullptr;
};

// `response` when `ok`, else `error_kind` and `error_message`.
struct WireResult {
  bool ok = false;
  Response response;
  ErrorKind error_kind = ErrorKind::Other;
  QString error_message;
};

}  // namespace pos::net

extern "C" {
// A client keeps connections and TLS sessions for reuse; safe to use from several threads.
// nullptr when libcurl cannot start.
using PosHttpClientNew = void* (*)() noexcept;
using PosHttpClientFree = void (*)(void* client) noexcept;
using PosHttpExchange = void (*)(void* client, const pos::net::WireRequest* request,
                                 pos::net::WireResult* result) noexcept;
}
