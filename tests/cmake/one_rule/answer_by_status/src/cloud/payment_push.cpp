// A 2xx taken as the service's answer, whatever its body.
bool taken(const net::Response& answer) {
  return answer.status == 200 || answer.status == 201;
}
