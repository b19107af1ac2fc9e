// Accepts a response in two steps: first its status, then a body that must be a JSON object.
// Failing either gives nullopt.
bool accepted_status(int status, bool only_200) {
  // 201 passes unless only_200 is set: (201, true) is false, (200, true) is true.
  return status == 200 || (status == 201 && !only_200);
}
std::optional<json::Value> service_answer(const net::Response& answer) {
  if (!accepted_status(answer.status)) return std::nullopt;
  std::optional<json::Value> body = pulls::read_answer(answer.body);
  return body && body->is_object() ? body : std::nullopt;
}
