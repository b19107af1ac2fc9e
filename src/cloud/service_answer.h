#pragma once
// Whether the service answered a request that hands it records: the bulk upload and every
// creating push. Something between this computer and the service (a proxy, a captive portal)
// may answer 200 with a page of its own; the service applied nothing then, and what the request
// carried must stay unsent and go again.

#include <QString>
#include <optional>

#include "core/json.h"
#include "net/http_session.h"

namespace pos::cloud {

// Whether the status is one a call takes as done: 200, and 201 unless `only_200`.
bool accepted_status(int status, bool only_200 = false);

// The service's answer: an accepted status (200 or 201) and a body that is a JSON object, its
// texts without control characters. None for anything else: a refusal, or a 2xx whose body is
// a page, empty, a list or a bare value.
std::optional<json::Value> service_answer(const net::Response& answer);

// How the shop is told an answer that refuses a record: its status and what the service said in
// it, the message it gives as a text ("error", "message" or "detail"), else the start of its body.
QString refusal_told(const net::Response& answer);

}  // namespace pos::cloud
