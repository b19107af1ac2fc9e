#pragma once
// What reads the service's answers, for the pulls and the pushes alike: the body, and the ids the
// service gives. Below both, so that neither leans on the other for it.

#include <QByteArray>
#include <QString>
#include <optional>
#include <stdexcept>

#include "core/json.h"

namespace pos::cloud {

// A record that cannot be stored (a wrong type, a missing value the table needs): skipped and
// counted, so that one bad record does not block the pull every cycle.
struct BadRecord : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// A record whose id is none the service gives (service_id): refused with the id. A pull that does
// not tell it apart skips and counts it as any bad record.
struct OddId : BadRecord {
  using BadRecord::BadRecord;
};

// The answer's records, parsed straight from its bytes, which go as soon as the records stand,
// so that a pull holds a few times the answer's size at most; every text loses its control
// characters. nullopt when the bytes are not JSON.
std::optional<json::Value> read_answer(QByteArray bytes);

// Whether a text is an id the service gives: a short printable token of ASCII letters, digits,
// "-" and "_", 1 to 64 characters. A record carrying any other is refused with it.
bool is_service_id(const QString& id);
// The member as the service's id: nullopt when absent, null or ""; a whole number in its decimal
// form; a text that is_service_id takes. OddId for anything else (a blank, a path, a direction
// mark, "1e+308", a boolean, a long text, a list).
std::optional<QString> service_id(const json::Value* value);

}  // namespace pos::cloud
