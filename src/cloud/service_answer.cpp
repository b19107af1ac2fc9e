#include "cloud/service_answer.h"

#include "cloud/answer_reading.h"
#include "core/text.h"

namespace pos::cloud {

bool accepted_status(int status, bool only_200) {
  return status == 200 || (status == 201 && !only_200);
}

std::optional<json::Value> service_answer(const net::Response& answer) {
  if (!accepted_status(answer.status)) return std::nullopt;
  std::optional<json::Value> body = read_answer(answer.body);
  if (!body || !body->is_object()) return std::nullopt;
  return body;
}

namespace {

// The message of a refusal, where the answer is an object that gives one as a text.
QString message_of(const QByteArray& body) {
  const std::optional<json::Value> said = read_answer(body);
  if (!said || !said->is_object()) return {};
  for (const char* key : {"error", "message", "detail"}) {
    const json::Value* text = said->find(QString::fromLatin1(key));
    if (text && text->is_string() && !text->as_string().simplified().isEmpty())
      return text->as_string().simplified();
  }
  return {};
}

}  // namespace

QString refusal_told(const net::Response& answer) {
  constexpr int kToldLength = 200;
  QString said = message_of(answer.body);
  if (said.isEmpty())
    // A line break of a page parts its words as a space does.
    said = without_control_characters(
               utf8_text(std::string_view(answer.body.constData(), size_t(answer.body.size())))
                   .simplified())
               .simplified();
  if (said.size() > kToldLength) said = said.left(kToldLength - 1) + QChar(0x2026);
  const QString status = QString::number(answer.status);
  return said.isEmpty() ? status : status + QStringLiteral(": ") + said;
}

}  // namespace pos::cloud
