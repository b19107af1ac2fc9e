#pragma once
// The name line of the about page, and the check for a newer version: the request to
// the cloud service, its answer and the comparison of dotted versions.

#include <QByteArray>
#include <QString>
#include <stdexcept>

#include "net/http_session.h"
#include "settings/logic/settings_constants.h"

namespace pos::cloud {
struct RequestContext;
}

namespace pos::settings {

// "dorvane_Core v1.0.1".
QString app_name_line();

// True when `latest` is a later dotted version than `current`. Parts that are no whole
// number count as 0; the longer of two versions that agree as far as the shorter goes is the
// later ("1.0.0" after "1.0").
bool _is_newer_version(const QString& latest, const QString& current);

// The published version and its download page; empty texts where the answer has none.
struct VersionReply {
  QString version;
  QString download_url;
};

class VersionCheckError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the answer's body, whatever its status; throws VersionCheckError when it is not a
// JSON object.
VersionReply parse_version_reply(const QByteArray& body);

// GET <server>/app_version: no store headers, 8 s, sent once.
struct AppVersionRequest {
  QString url;
  net::RequestOptions options;
};
AppVersionRequest app_version_request(const QString& server_url);
// Sends the request through the cloud request function and reads the answer. Throws
// net::HttpError (no answer) or VersionCheckError.
VersionReply fetch_app_version(const cloud::RequestContext& context);

}  // namespace pos::settings
