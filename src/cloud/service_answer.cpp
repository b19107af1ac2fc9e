#include "cloud/service_answer.h"

#include "cloud/answer_reading.h"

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

}  // namespace pos::cloud
