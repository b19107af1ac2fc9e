/*
 * Builds the program's name line and asks the cloud service for the published version.
 * fetch_app_version prepares the request, sends it through the context and hands the body to the
 * JSON reader; problems on that path surface as exceptions. The version comparison is separate and
 * works on plain texts, so the caller joins the two.
 */
#include "settings/logic/app_version.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QStringList>
#include <algorithm>
#include <vector>

#include "cloud/cloud_sync_manager.h"

namespace pos::settings {
namespace {

// One part of a version: a whole decimal number with blanks and a sign allowed, else 0.
qlonglong version_part(const QString& part) {
  QString text = part.trimmed();
  if (text.startsWith(QLatin1Char('+'))) text.remove(0, 1);
  bool ok = false;
  const qlonglong value = text.toLongLong(&ok, 10);
  return ok ? value : 0;
}

std::vector<qlonglong> parse(const QString& v) {
  std::vector<qlonglong> out;
  for (const QString& part : v.trimmed().split(QLatin1Char('.'))) out.push_back(version_part(part));
  return out;
}

}  // namespace

QString app_name_line() {
  return QStringLiteral("dorvane_Core v") + QString::fromLatin1(APP_VERSION);
}

bool _is_newer_version(const QString& latest, const QString& current) {
  const auto a = parse(latest);
  const auto b = parse(current);
  // Current goes first, so true means that current sorts before latest. Parts compare as numbers:
  // for 1.10 against 1.9 the second parts are 10 and 9, so 1.10 is newer, and equal versions give
  // false.
  return std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end());
}

VersionReply parse_version_reply(const QByteArray& body) {
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
  if (error.error != QJsonParseError::NoError) {
    throw VersionCheckError("the answer is not JSON: " + error.errorString().toStdString());
  }
  if (!doc.isObject()) throw VersionCheckError("the answer is not a JSON object");
  const QJsonObject object = doc.object();
  // toString gives an empty text for a missing key and also for a value that is not a string, such
  // as a bare number.
  return {object.value(QStringLiteral("version")).toString(),
          object.value(QStringLiteral("download_url")).toString()};
}

AppVersionRequest app_version_request(const QString& server_url) {
  QString base = server_url;
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  AppVersionRequest request;
  // With the trailing slashes cut, the join has exactly one slash.
  request.url = base + QStringLiteral("/app_version");
  request.options.timeout = 8.0;
  request.options.retry = false;
  return request;
}

VersionReply fetch_app_version(const cloud::RequestContext& context) {
  const AppVersionRequest request = app_version_request(context.server_url);
  const auto response = context.make_request(QStringLiteral("GET"), request.url, request.options);
  if (!response) throw VersionCheckError("the request was not sent");
  return parse_version_reply(response->body);
}

}  // namespace pos::settings
