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
#include <utility>
#include <vector>

#include "cloud/answer_reading.h"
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

// The answer's reader and the service's ids, which the pushes read too (cloud/answer_reading.h).
using cloud::BadRecord;
using cloud::is_service_id;
using cloud::OddId;
using cloud::read_answer;
using cloud::service_id;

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
// The record a figure belongs to, as a refusal of it names it.
struct RecordName {
  RecordKind kind = RecordKind::customer;
  QString name;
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
// A figure of a sale's line as the line text keeps it, any number, a boolean or a text holding a
// number; nullopt for anything else, which the text keeps as it came; BadRecord for a number not
// finite or beyond the bound. Only that text reads so: a figure a pull stores as a number is read
// by service_figure.
std::optional<double> line_text_number(const json::Value* value);
// What a figure of a record stands for, and so what it may be.
enum class Figure {
  amount,    // a payment, expense, wage entry or opening debt: either side of zero, to the cent
  debt,      // a debt or balance the service counts: either side of zero, to the cent once the
             // pull has added the opening debt entered here
  price,     // a price, cost, limit or salary: not below zero, as given, as the forms keep it
  quantity,  // a quantity made, a count of points: not below zero, as given
  stock,     // a stock count: either side of zero, as given
};
// The one reader of a figure any pull takes: none when absent or null; BadRecord for one that is
// no number (a list, an object, a text that figure_of_text does not read), not finite, beyond the
// bound the program's amount entries keep (1e308, 1e12 + 0.01, or 1e999, which reads as
// infinite), or below zero where `kind` may not be. A boolean counts as 1 or 0. A record with
// such a figure is refused whole, the rest of the answer taken.
std::optional<double> service_figure(const json::Value* value, Figure kind);
// A debt or balance the service gives: service_figure as a debt.
std::optional<double> service_amount(const json::Value* value);
// The member `key` of `item` read so; `blank` when it is absent, null, false, 0 or "".
double figure_or(const json::Value& item, const QString& key, Figure kind, double blank);
// A stored amount as the pulls compare it with a listed one, which they read to the cent: a row
// pulled before they did so keeps its figure as the service gave it (40.004), and must still
// stand for that record rather than let it in a second time.
QString cents_of(const char* column);
// service_figure and figure_or naming the record: a figure they refuse refuses it by
// refuse_record.
std::optional<double> record_figure(const json::Value* value, Figure kind, const RecordName& record);
double figure_or(const json::Value& item, const QString& key, Figure kind, double blank,
                 const RecordName& record);
// An amount of a listed entry (a payment, an expense, a wage entry) as its row stores it:
// record_figure as an amount; 0 when the list leaves it out, null when it sends null, which the
// tables refuse.
QVariant listed_amount(const json::Value* value, const RecordName& record);
// A product's figure: service_figure, but 0 for what is no number (absent, null, a list, an
// object, a text figure_of_text does not read), as the products pull has always stored it. A
// figure it refuses refuses the record: the product keeps what it had.
double product_figure(const json::Value* value, Figure kind);
// A yes-or-no given as a number (a product's carton sale): the whole part of a finite number
// within the bound, else 0.
qint64 service_flag(const json::Value* value);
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
// A member of a record and the column that holds it here; a figure is read by service_figure
// as what it stands for.
struct DetailColumn {
  const char* key;
  const char* column;
  std::optional<Figure> figure = std::nullopt;
};
// The writes that bring row `id` of `table` to the details `item` carries: "column = ?" and its
// value for each one that differs here. A detail the item lacks or sends as null stays; a figure
// service_figure refuses refuses the record.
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
