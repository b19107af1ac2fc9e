#pragma once
// What every pull of remote changes shares: the request, the answer's tests, the write chunks
// and the lines it leaves. The network and any slow preparation happen before the first write;
// the writes go in short transactions so that a sale saved at the till meanwhile waits for one
// chunk at most.

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

#include "cloud/request_context.h"
#include "core/db.h"
#include "core/json.h"
#include "core/log_text.h"

namespace pos::cloud::pulls {

// An answer larger than this is refused before it is read further.
inline constexpr qint64 kAnswerCap = 64LL * 1024 * 1024;
// A write transaction ends after this many records, after this long, or as soon as another
// connection of the program waits for the lock, whichever comes first; the lock then stays free
// a moment for the one waiting. A commit writes every page its chunk changed, and a first pull's
// rows land in a few hundred places of each index: chunks of 4 ms wrote the same pages again
// every hundred-odd sales, 2.2 pages per sale at 100,000 sales against 0.7 at 10,000 (0.2 and
// 0.07 in chunks of 5,000). Only another program's writer waits out a whole chunk.
inline constexpr int kChunkRecords = 5000;
inline constexpr std::chrono::milliseconds kChunkTime{500};
inline constexpr std::chrono::milliseconds kChunkPause{2};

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

// What a record refused for a figure is, as the line that tells it names it.
enum class RecordKind {
  customer,
  supplier,
  wage_employee,
  customer_payment,  // named by its customer
  supplier_entry,    // a purchase or payment in a supplier's ledger, named by its supplier
  expense,           // named by its title
  wage_entry,        // named by its employee
  product,
};
// A record refused for a figure no record here may hold: its kind, its name as the shop knows it
// and the figure as the answer gives it (figure_text).
struct RefusedRecord {
  RecordKind kind = RecordKind::customer;
  QString name;
  QString figure;
};
// What refuse_record throws: a BadRecord, so that the record is left out as any other, but told
// by its name and figure instead of counted.
struct RefusedFigure : BadRecord {
  explicit RefusedFigure(RefusedRecord r);
  RefusedRecord refused;
};
// The one way a pull refuses a record for an absurd figure, inside PullWriter::record or read.
// The run tells it in one sync-log line naming the record and the figure, once while the service
// keeps giving that figure (pull_refusals_told keeps what was told, each row written with its
// line); a refusal the run no longer makes is forgotten, so a record taken and refused again
// later, or refused for another figure, is told again.
[[noreturn]] void refuse_record(RecordKind kind, const QString& name, const json::Value* figure);
// service_amount naming its record: a figure it refuses refuses the record by refuse_record.
std::optional<double> record_amount(const json::Value* value, RecordKind kind, const QString& name);
// A figure of an answer as a line shows it: a text as it came (cut at 40 characters), a number
// to 15 digits, infinity as "∞".
QString figure_text(const json::Value* value);

// The write side of one run: one open write transaction at a time, begun by the first record
// and committed at the end of each chunk and at the end.
class PullWriter {
 public:
  explicit PullWriter(db::Connection& conn, int chunk_records = kChunkRecords,
                      std::chrono::milliseconds chunk_time = kChunkTime);
  ~PullWriter();
  PullWriter(const PullWriter&) = delete;
  PullWriter& operator=(const PullWriter&) = delete;

  db::Connection& conn() { return conn_; }
  // Applies one record; a BadRecord or database error inside it undoes that record only and
  // counts it as skipped. Commits the chunk once it is full. True when the record was applied.
  bool record(const std::function<void()>& apply);
  // Reads one record of the answer into what the steps after it take: a BadRecord inside it
  // counts the record as skipped, and the steps never see it. It writes nothing, so it opens no
  // transaction and takes no room in a chunk. True when the record was read.
  bool read(const std::function<void()>& read_one);
  void commit();
  int skipped() const { return skipped_; }
  // In the run's last transaction: a line for each record refused in this run that `pull` has not
  // told with that figure yet (told once stored, tell_once_stored), and those it told that this
  // run refuses no more forgotten.
  void tell_refusals(const QString& pull);

  // A line whose news counts as told only once the line is stored, with what then marks it told:
  // the pull hands it to the sync log after its last commit, the mark written in the transaction
  // that stores the line (Background::add_log), so a stop between the two never loses it.
  struct LineStoredWith {
    LogText line;
    std::function<void(db::Connection&)> with;
  };
  void tell_once_stored(const LogText& line, std::function<void(db::Connection&)> with);
  std::vector<LineStoredWith> take_lines_stored_with() { return std::move(stored_with_); }

 private:
  void begin();
  db::Connection& conn_;
  std::optional<db::WriteTransaction> txn_;
  int chunk_records_;
  std::chrono::milliseconds chunk_time_;
  int in_chunk_ = 0;
  std::chrono::steady_clock::time_point chunk_started_;
  int skipped_ = 0;
  std::vector<RefusedRecord> refused_;  // by refuse_record, not counted as skipped
  std::vector<LineStoredWith> stored_with_;
  // The connection's page cache before the pull (PRAGMA cache_size), given back at the end.
  qint64 cache_size_ = 0;
  qint64 temp_store_ = 0;  // PRAGMA temp_store, likewise
};

struct PullSpec {
  QString path;         // after the store path: "/suppliers"
  double timeout = 60;  // seconds
  bool needs_success = false;
  QString console_prefix;  // "Error pulling suppliers: "
  QString name;            // in the line on skipped records: "suppliers"
  // The products pull tells its start, a refused status and its failures in the sync log.
  bool reports_in_sync_log = false;
  // Whether the run tells the records it refuses for a figure (refuse_record); a run before the
  // upload leaves them to the cycle's own run of the pull after it, and neither tells nor forgets.
  bool tells_refusals = true;
};

// Applies the decoded answer and returns the sync-log lines of its counts. Throws on an answer
// of the wrong shape: the run then ends and keeps nothing of its own shape checks.
using Applier = std::function<LogLines(PullWriter&, const json::Value& answer)>;

// One run: nothing without a store id and a key; nothing written for a status other than 200,
// a missing or false "success" when needed, an answer over the cap, past its time-out or not
// JSON. A failure prints one console line, the prefix and the reason, and returns normally.
// Returns true when the answer was applied.
bool run_pull(const RequestContext& context, const PullSpec& spec, const Applier& apply);
// The same run in two steps: the answer fetched (none on a failure, told as above), then
// applied; each step true when it succeeded.
std::optional<json::Value> fetch_pull(const RequestContext& context, const PullSpec& spec);
bool apply_pull(const RequestContext& context, const PullSpec& spec, const Applier& apply,
                const json::Value& answer);

// The answer's records, parsed straight from its bytes, which go as soon as the records stand,
// so that a pull holds a few times the answer's size at most; every text loses its control
// characters. nullopt when the bytes are not JSON.
std::optional<json::Value> read_answer(QByteArray bytes);

// Test seam: every pull waits this long instead of its own time-out (none: back to them).
void set_pull_timeout_for_tests(std::optional<double> seconds);

// Read helpers for answer members.
// The member's value, nullptr when absent.
const json::Value* member(const json::Value& item, const QString& key);
// Absent, null, false, 0 or "": the fallback "K or D" form.
bool is_blank(const json::Value* value);
// The list under `key`: absent is empty; null is empty unless `null_is_error`; not a list throws.
const json::Array& list_member(const json::Value& answer, const QString& key, bool null_is_error);
// A JSON value as a stored parameter: null, 0/1, a number or a text; a list or object throws
// BadRecord.
QVariant param(const json::Value* value);
// The member as a parameter, or `fallback` when blank.
QVariant param_or(const json::Value& item, const QString& key, const QVariant& fallback);
// The text form of a key a record carries that is no id the service gives (a barcode, an
// activity row's service_key): "42" for 42, the text itself, nullopt for absent or null. An id the
// service gives is read by service_id alone, which takes no other form.
std::optional<QString> key_text(const json::Value* value);
// Whether a text is an id the service gives: a short printable token of ASCII letters, digits,
// "-" and "_", 1 to 64 characters. A record carrying any other is refused with it.
bool is_service_id(const QString& id);
// The member as the service's id: nullopt when absent, null or ""; a whole number in its decimal
// form; a text that is_service_id takes. OddId for anything else (a blank, a path, a direction
// mark, "1e+308", a boolean, a long text, a list).
std::optional<QString> service_id(const json::Value* value);
// A number, a boolean, or a text holding a number; nullopt for anything else.
std::optional<double> number_of(const json::Value* value);
// A debt or balance the service gives: none when absent or null; BadRecord for one that is no
// number, or beyond the bound the program's amount entries keep (amount_in_range): 1e308, or
// 1e999, which reads as infinite. Stored to the cent (to_cents).
std::optional<double> service_amount(const json::Value* value);
// Whether the sync mark in column `i` of a stored row says the row waits to be sent (0 or NULL).
bool unsynced(const db::Row& row, int i);
// The record itself; BadRecord when it is not an object.
const json::Value& object_record(const json::Value& item);

// The debt a new record's item brings: its "debt" (blank counting 0) plus `opening`, the opening
// debt entered where the record was made, which no sale, purchase or payment at the service holds;
// to the cent. BadRecord for a debt service_amount refuses.
double debt_with_opening(const json::Value& item, const QVariant& opening);

// Whether a stored value and a sent one are the same: numbers by value, the rest as texts.
bool same_value(const QVariant& stored, const QVariant& sent);
// A member of a record and the column that holds it here.
using DetailColumn = std::pair<const char*, const char*>;
// The writes that bring row `id` of `table` to the details `item` carries: "column = ?" and its
// value for each one that differs here. A detail the item lacks or sends as null stays.
struct DetailWrites {
  QStringList sets;
  db::Params params;
};
DetailWrites details_taken(db::Connection& conn, const QString& table, qint64 id,
                           std::span<const DetailColumn> details, const json::Value& item);
// Writes them to row `id` of `table`; nothing when there are none.
void write_details(db::Connection& conn, const QString& table, qint64 id, DetailWrites writes);
// The translated count line of `key` with one count.
LogText count_line(const char* key, int n);
// The local rows of `table` whose acknowledged push carried these members (names from the
// caller's fixed list; compared with SQL IS, numbers by value), lowest first: the service's copy
// of a row this computer sent, also after the row changed or went here. With `still`, only rows
// that are still there and meet it (a condition on the row `t`, the caller's fixed text).
std::vector<qint64> pushed_rows(db::Connection& conn, const QString& table,
                                const std::vector<std::pair<QString, QVariant>>& members,
                                const QString& still = {}, const db::Params& still_params = {});
// Whether the service has acknowledged a push of that row.
bool acknowledged(db::Connection& conn, const QString& table, qint64 row_id);
// A record without an id of its own is known by its values only, and two equal records are two
// records: each local row stands for one record of an answer at most. The first of `ids` that
// no record of this answer has claimed yet.
std::optional<qint64> first_unclaimed(const std::vector<qint64>& ids, const QSet<qint64>& claimed);
// The same over the rows a query returns, the row id first.
std::optional<qint64> first_unclaimed(db::Connection& conn, const QString& sql,
                                      const db::Params& params, const QSet<qint64>& claimed);
// The rows here that the records of one answer without an id of their own stand for, each row
// for one record at most. A row that holds a record in every member the answer gives (its note
// too) is that record's before any other's: the pull holds such rows for their records
// (hold_whole) before it takes the first, so that a look-alike listed earlier never takes
// another record's own row and leaves that record to come in again as a copy.
class Claims {
 public:
  // Record `record` (its place in the answer) held by the first of the rows the query returns
  // (the row id first) that no record holds yet.
  void hold_whole(size_t record, db::Connection& conn, const QString& sql,
                  const db::Params& params);
  // The row record `record` holds whole, else the first of `ids` no record holds or took.
  std::optional<qint64> first_unclaimed(size_t record, const std::vector<qint64>& ids) const;
  // The same over the rows a query returns, the row id first; the query is not run for a record
  // that holds its row.
  std::optional<qint64> first_unclaimed(size_t record, db::Connection& conn, const QString& sql,
                                        const db::Params& params) const;
  // Row `row` taken by a record: its own, or one it inserted.
  void claim(qint64 row) { claimed_.insert(row); }

 private:
  QSet<qint64> claimed_;
  QHash<size_t, qint64> whole_;
};
// The largest id `table` (a name from the caller's fixed list) holds now, 0 when empty. A pull
// reads it before its first record and bounds its look-alike searches by it ("id <= ?"): the
// rows it inserts itself are taken by their own records already, and many twins are then not
// walked again for each record.
qint64 last_id_before(db::Connection& conn, const QString& table);
// Whether a local deletion of (table, id) still waits to reach the cloud (a customer's the
// service kept waits no more).
bool deletion_pending(db::Connection& conn, const QString& table, const QString& id);

}  // namespace pos::cloud::pulls
