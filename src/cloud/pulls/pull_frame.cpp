/*
 * Runs one pull from the cloud service: fetch_pull requests a JSON answer and checks it,
 * apply_pull hands it to an Applier together with a PullWriter, and run_pull joins the two. The
 * writer stores records in short transactions with a savepoint for each, so a bad record drops out
 * alone while a wider database failure ends the run. The readers further down turn JSON values
 * into figures, keys and SQL parameters; they throw BadRecord, or RefusedFigure when the record
 * and its figure are to be named. Log lines reach the context only after the writer's last commit.
 * Claims keeps a row held for one record from going to another.
 */
#include "cloud/pulls/pull_frame.h"

#include <sqlite3.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <exception>
#include <thread>

#include "cloud/device_identity.h"
#include "core/format.h"
#include "core/text.h"
#include "core/translator.h"

namespace pos::cloud::pulls {

namespace {

void console_line(const RequestContext& context, const QString& prefix, const QString& reason) {
  // Prefix and reason are joined before redaction, so both pass through it; with no shared state
  // the line is printed as it stands.
  const QString line = context.shared ? context.shared->redacted(prefix + reason) : prefix + reason;
  std::fprintf(stderr, "%s\n", line.toUtf8().constData());
  std::fflush(stderr);
}

// Constraint and type faults belong to the record; anything else (a busy database, a full
// disk) ends the run.
std::atomic<double> test_timeout{0};

// A number, a boolean, or a text holding a number; nullopt for anything else.
std::optional<double> number_of(const json::Value* v) {
  if (!v) return std::nullopt;
  if (v->is_number()) return v->as_double();
  if (v->is_bool()) return v->as_bool() ? 1.0 : 0.0;
  if (v->is_string()) return figure_of_text(v->as_string());
  return std::nullopt;
}

bool record_fault(const db::DbError& e) {
  // SQLite's extended result codes keep the primary code in the low byte: a unique-index fault,
  // 2067, masks to 19, which is SQLITE_CONSTRAINT. Without the mask the extended forms would end
  // the run instead of skipping the record.
  const int primary = e.code() & 0xff;
  return primary == SQLITE_CONSTRAINT || primary == SQLITE_MISMATCH;
}

}  // namespace

// A first pull inserts each record into indexes ordered by customer and date: each commit then
// dirties a page per customer, several hundred pages that outgrow SQLite's default 2 MB cache,
// and every record read them back from the file (3 page reads per sale at 100,000 sales, none
// with this cache). The connection takes its own size back when the pull ends.
constexpr int kPullCacheKib = 16384;

// The connection's own settings are read in the initialisers, before the body overwrites them, so
// the destructor can put them back. The connection is held by reference and has to outlive the
// writer.
PullWriter::PullWriter(db::Connection& conn, int chunk_records,
                       std::chrono::milliseconds chunk_time)
    : conn_(conn),
      chunk_records_(chunk_records),
      chunk_time_(chunk_time),
      cache_size_(conn.scalar(QStringLiteral("PRAGMA cache_size")).toLongLong()),
      temp_store_(conn.scalar(QStringLiteral("PRAGMA temp_store")).toLongLong()) {
  // A negative cache_size counts KiB and a positive one counts pages. The saved value keeps its
  // sign, so the destructor can write it back unchanged in either form.
  conn_.execute(QStringLiteral("PRAGMA cache_size = -%1").arg(kPullCacheKib));
  // Each record's savepoint keeps the pages it changes that the chunk had changed already; in a
  // file, past 64 KB a chunk, that was two page writes per sale besides the journal's.
  conn_.execute(QStringLiteral("PRAGMA temp_store = MEMORY"));
}

PullWriter::~PullWriter() {
  try {
    conn_.execute(QStringLiteral("PRAGMA cache_size = %1").arg(cache_size_));
    conn_.execute(QStringLiteral("PRAGMA temp_store = %1").arg(temp_store_));
  } catch (...) {
    // A connection that cannot take a PRAGMA is closed by its owner anyway.
  }
}

void PullWriter::begin() {
  txn_.emplace(conn_);
  in_chunk_ = 0;
  // The clock starts once the transaction exists, so time spent opening it does not count against
  // chunk_time_.
  chunk_started_ = std::chrono::steady_clock::now();
}

// Runs one applier step inside a savepoint and returns true only if it ran to its end. A refused
// figure, a bad record or a constraint fault gives false and the pull goes on; other exceptions
// pass to the caller, and chunks committed earlier stay committed.
bool PullWriter::record(const std::function<void()>& apply) {
  // Opened by the first record, so whatever an applier prepares before it holds no lock.
  if (!txn_) begin();
  bool applied = false;
  try {
    db::Savepoint one(conn_, QStringLiteral("pull_record"));
    apply();
    // Reached only when apply returned normally; after an exception the savepoint is left
    // unreleased, so the record's partial writes are not kept.
    one.release();
    applied = true;
  } catch (const RefusedFigure& e) {
    // RefusedFigure is a BadRecord, so its handler has to stand first; otherwise the refusal would
    // only be counted in skipped_ and its record and figure lost.
    refused_.push_back(e.refused);
  } catch (const BadRecord&) {
    ++skipped_;
  } catch (const db::DbError& e) {
    if (!record_fault(e)) throw;
    ++skipped_;
  }
  // A sale or an edit waiting for the lock ends the chunk at once, so it waits for one record
  // and the commit, however long the chunk may last.
  if (++in_chunk_ >= chunk_records_ || db::last_lock_wait() >= chunk_started_ ||
      std::chrono::steady_clock::now() - chunk_started_ >= chunk_time_) {
    // Failed records count towards the chunk too, as the counter rises before the other two tests:
    // with chunk_records_ at 50, the 50th call commits even if some were skipped. Resetting txn_
    // makes the next record open a new transaction, and the pause comes after it so that another
    // writer can take the lock meanwhile.
    txn_->commit();
    txn_.reset();
    std::this_thread::sleep_for(kChunkPause);
  }
  return applied;
}

// Sorts faults as record does but opens no transaction or savepoint, so it suits steps that only
// read the answer. Database errors are not caught here.
bool PullWriter::read(const std::function<void()>& read_one) {
  try {
    read_one();
    return true;
  } catch (const RefusedFigure& e) {
    refused_.push_back(e.refused);
    return false;
  } catch (const BadRecord&) {
    ++skipped_;
    return false;
  }
}

// Stores the last, partly filled chunk. With no transaction open, as when the last record has just
// closed a chunk, it does nothing.
void PullWriter::commit() {
  if (txn_) txn_->commit();
  txn_.reset();
}

namespace {

// A kind as pull_refusals_told keeps it, and the line that tells a refusal of it.
struct KindTexts {
  const char* stored;
  const char* line;
};

// The stored text is part of the key by which tell_refusals recognises a refusal. Changing one
// makes the rows already kept under the old text look unknown: they are deleted and the refusals
// told again.
KindTexts kind_texts(RecordKind kind) {
  switch (kind) {
    case RecordKind::customer:
      return {"customer", "log_refused_customer"};
    case RecordKind::supplier:
      return {"supplier", "log_refused_supplier"};
    case RecordKind::wage_employee:
      return {"wage_employee", "log_refused_wage_employee"};
    case RecordKind::customer_payment:
      return {"customer_payment", "log_refused_customer_payment"};
    case RecordKind::supplier_entry:
      return {"supplier_entry", "log_refused_supplier_entry"};
    case RecordKind::expense:
      return {"expense", "log_refused_expense"};
    case RecordKind::wage_entry:
      return {"wage_entry", "log_refused_wage_entry"};
    case RecordKind::product:
      return {"product", "log_refused_product"};
  }
  // Reached only by a value outside the kinds above, which is then stored and told as a customer.
  return {"customer", "log_refused_customer"};
}

}  // namespace

RefusedFigure::RefusedFigure(RefusedRecord r)
    : BadRecord("a figure no record here may hold"), refused(std::move(r)) {}

// Never returns normally, which is why record_figure and the named figure_or can end their
// handlers with this call and no return value.
void refuse_record(RecordKind kind, const QString& name, const json::Value* figure) {
  throw RefusedFigure({kind, name, figure_text(figure)});
}

std::optional<double> record_amount(const json::Value* value, RecordKind kind,
                                    const QString& name) {
  // Read as a debt, so the value may be below zero and is not rounded to cents; a missing or null
  // value gives nullopt.
  return record_figure(value, Figure::debt, {kind, name});
}

// The result is shown in the log and also stored as part of a refusal's key, so the same figure
// has to give the same text on each pull.
QString figure_text(const json::Value* v) {
  if (!v || v->is_null()) return QStringLiteral("null");
  if (v->is_string()) {
    constexpr qsizetype kLongest = 40;
    const QString& text = v->as_string();
    // A text of 41 characters keeps its first 40 and an ellipsis. Longer texts that agree in those
    // 40 therefore count as the same figure.
    return text.size() > kLongest ? text.left(kLongest) + QChar(0x2026) : text;
  }
  if (v->is_bool()) return v->as_bool() ? QStringLiteral("true") : QStringLiteral("false");
  if (v->is_number()) {
    const double d = v->as_double();
    if (std::isnan(d)) return QStringLiteral("NaN");
    if (std::isinf(d)) return d > 0 ? QStringLiteral("∞") : QStringLiteral("-∞");
    // Fifteen significant digits show 0.1 as 0.1, where seventeen would give 0.10000000000000001.
    return QString::number(d, 'g', 15);
  }
  // A list or an object is shown as a bare ellipsis.
  return QString(QChar(0x2026));
}

// Compares this run's refusals with those already told for the same pull. A new one queues a line,
// a known one stays silent, and a row whose refusal did not come back is deleted, so it is told
// again if it returns. It has to run after the records and before commit, which stores the
// deletions.
void PullWriter::tell_refusals(const QString& pull) {
  if (!txn_) begin();
  const auto key = [](const QString& kind, const QString& record, const QString& figure) {
    // The null character keeps the fields apart: without it, record "ab" with figure "c" and
    // record "a" with figure "bc" would share a key.
    return kind + QChar(0) + record + QChar(0) + figure;
  };
  QHash<QString, qint64> told;  // the row of each refusal told
  for (const db::Row& r : conn_.execute(
           QStringLiteral("SELECT id, kind, record, figure FROM pull_refusals_told WHERE pull = ?"),
           {pull}))
    told.insert(key(r.text(1), r.text(2), r.text(3)), r.integer(0));
  QSet<QString> refused;
  for (const RefusedRecord& r : refused_) {
    const KindTexts texts = kind_texts(r.kind);
    const QString kind = QString::fromLatin1(texts.stored);
    const QString k = key(kind, r.name, r.figure);
    // The same record can be refused more than once in a run; only its first refusal queues a
    // line.
    if (refused.contains(k)) continue;
    refused.insert(k);
    if (told.contains(k)) continue;
    // The row is not inserted here but travels with its line. The lambda copies what it needs
    // because it outlives this writer, and NOT EXISTS keeps a second run of the insert from adding
    // a duplicate row.
    tell_once_stored(log_text(QString::fromLatin1(texts.line), {r.name, r.figure}),
                     [pull, kind, r](db::Connection& conn) {
                       conn.execute(
                           QStringLiteral("INSERT INTO pull_refusals_told (pull, kind, record, "
                                          "figure) SELECT ?1, ?2, ?3, ?4 WHERE NOT EXISTS (SELECT "
                                          "1 FROM pull_refusals_told WHERE pull = ?1 AND kind = "
                                          "?2 AND record = ?3 AND figure = ?4)"),
                           {pull, kind, r.name, r.figure});
                     });
  }
  for (auto it = told.cbegin(); it != told.cend(); ++it)
    if (!refused.contains(it.key()))
      conn_.execute(QStringLiteral("DELETE FROM pull_refusals_told WHERE id = ?"), {it.value()});
}

void PullWriter::tell_once_stored(const LogText& line, std::function<void(db::Connection&)> with) {
  // Only queues the pair; apply_pull collects it after the commit and passes both parts to the
  // context.
  stored_with_.push_back({line, std::move(with)});
}

namespace {

// Tells a failure of the run: in the sync log where the pull reports there, else on the console.
void tell_failure(const RequestContext& context, const PullSpec& spec, const QString& reason) {
  // The reason is redacted here for the sync log, while console_line does its own redaction and so
  // gets the raw text.
  if (spec.reports_in_sync_log)
    context.add_log(log_text(QStringLiteral("log_pull_error"),
                             {context.shared ? context.shared->redacted(reason) : reason}));
  else
    console_line(context, spec.console_prefix, reason);
}

}  // namespace

// Returns nullopt for each way the request can come to nothing: a missing store id or key, no
// answer, a status other than 200, a body that is not JSON, or success not being true where the
// spec demands it. Exceptions are told through tell_failure and do not leave the function.
std::optional<json::Value> fetch_pull(const RequestContext& context, const PullSpec& spec) {
  if (!context.has_store_id() || !context.has_api_key()) return std::nullopt;
  if (spec.reports_in_sync_log) context.add_log(log_text(QStringLiteral("log_pull_starting")));
  try {
    // Declared outside the block so that the connection goes out of scope before the request, and
    // none is held while the network is waited for.
    QString device;
    {
      // The service gives this computer's own sales back under the ids they have here.
      auto conn = connect_db();
      device = device_id(conn);
    }
    net::RequestOptions options;
    options.headers = with_device(context.store_headers(), device);
    const double override_timeout = test_timeout.load();
    // Zero stands for no override, so the spec's own timeout applies unless a test has set a
    // positive one.
    options.timeout = override_timeout > 0 ? override_timeout : spec.timeout;
    options.max_body_bytes = kAnswerCap;
    std::optional<net::Response> answer =
        context.make_request(QStringLiteral("GET"), context.store_path() + spec.path, options);
    if (!answer) throw std::runtime_error("no answer");
    if (answer->status != 200) {
      if (spec.reports_in_sync_log)
        context.add_log(log_text(QStringLiteral("log_pull_failed"), {answer->status}));
      return std::nullopt;
    }
    std::optional<json::Value> body = read_answer(std::move(answer->body));
    if (!body) throw std::runtime_error("the answer is not JSON");
    if (spec.needs_success) {
      const json::Value* success = member(*body, QStringLiteral("success"));
      // An answer whose success is missing, false or not a boolean ends the pull without a log
      // line.
      if (!success || !success->is_bool() || !success->as_bool()) return std::nullopt;
    }
    return body;
  } catch (const std::exception& e) {
    tell_failure(context, spec, QString::fromUtf8(e.what()));
  } catch (...) {
    tell_failure(context, spec, QStringLiteral("unknown error"));
  }
  return std::nullopt;
}

// Returns true once the records are committed and the lines handed on. On an exception the
// applier's lines are not logged, though chunks already committed remain.
bool apply_pull(const RequestContext& context, const PullSpec& spec, const Applier& apply,
                const json::Value& answer) {
  try {
    LogLines lines;
    std::vector<PullWriter::LineStoredWith> stored_with;
    int skipped = 0;
    {
      auto conn = connect_db();
      // Declared after the connection and so destroyed before it, which lets the writer's
      // destructor restore the connection's settings. What is needed later is taken out before the
      // block closes.
      PullWriter writer(conn);
      lines = apply(writer, answer);
      if (spec.tells_refusals) writer.tell_refusals(spec.name);
      writer.commit();
      skipped = writer.skipped();
      stored_with = writer.take_lines_stored_with();
    }
    // The lines are added when the writer and its connection are gone, so this function holds no
    // transaction of its own while logging.
    for (const LogText& line : lines) context.add_log(line);
    for (PullWriter::LineStoredWith& told : stored_with)
      context.add_log(told.line, std::move(told.with));
    if (skipped > 0)
      context.add_log(log_text(QStringLiteral("log_pull_records_skipped"), {spec.name, skipped}));
    return true;
  } catch (const std::exception& e) {
    tell_failure(context, spec, QString::fromUtf8(e.what()));
  } catch (...) {
    tell_failure(context, spec, QStringLiteral("unknown error"));
  }
  return false;
}

bool run_pull(const RequestContext& context, const PullSpec& spec, const Applier& apply) {
  const std::optional<json::Value> answer = fetch_pull(context, spec);
  return answer && apply_pull(context, spec, apply, *answer);
}

void set_pull_timeout_for_tests(std::optional<double> seconds) {
  // Passing nullopt stores 0, which gives each pull its own timeout again.
  test_timeout.store(seconds.value_or(0));
}

const json::Value* member(const json::Value& item, const QString& key) { return item.find(key); }

bool unsynced(const db::Row& row, int i) { return row.is_null(i) || row.integer(i) == 0; }

// Missing, null, false, 0 and the empty text are blank. The text "0" is not, and neither is a list
// or object, even an empty one.
bool is_blank(const json::Value* v) {
  if (!v || v->is_null()) return true;
  if (v->is_bool()) return !v->as_bool();
  if (v->is_number()) return v->as_double() == 0;
  if (v->is_string()) return v->as_string().isEmpty();
  return false;
}

// The reference points into the answer, or to a shared empty list, so the answer has to outlive
// it. Faults here are runtime errors and not BadRecord, since a malformed list spoils the whole
// pull rather than one record.
const json::Array& list_member(const json::Value& answer, const QString& key, bool null_is_error) {
  static const json::Array none;
  if (!answer.is_object()) throw std::runtime_error("the answer is not an object");
  const json::Value* v = answer.find(key);
  if (!v) return none;
  if (v->is_null()) {
    if (null_is_error) throw std::runtime_error(("\"" + key + "\" is null").toStdString());
    return none;
  }
  if (!v->is_array()) throw std::runtime_error(("\"" + key + "\" is not a list").toStdString());
  return v->as_array();
}

// Booleans become 1 or 0 and integers stay integers, so SQLite stores them as such. A list or
// object throws BadRecord, which costs only the record being applied.
QVariant param(const json::Value* v) {
  if (!v || v->is_null()) return QVariant();
  if (v->is_bool()) return QVariant(qint64(v->as_bool() ? 1 : 0));
  if (v->is_int()) return QVariant(v->as_int());
  if (v->is_double()) return QVariant(v->as_double());
  if (v->is_string()) return QVariant(v->as_string());
  throw BadRecord("a list or object where a value belongs");
}

QVariant param_or(const json::Value& item, const QString& key, const QVariant& fallback) {
  const json::Value* v = item.find(key);
  // A sent 0, false or empty text counts as blank and takes the fallback too.
  return is_blank(v) ? fallback : param(v);
}

// Gives a key one textual form whichever way it was sent: the integer 7 and the text "7" both give
// "7". Missing and null give nullopt, which is distinct from an empty key.
std::optional<QString> key_text(const json::Value* v) {
  if (!v || v->is_null()) return std::nullopt;
  if (v->is_string()) return v->as_string();
  if (v->is_int()) return QString::number(v->as_int());
  if (v->is_double()) return number_text(v->as_double());
  if (v->is_bool()) return QString(v->as_bool() ? "True" : "False");
  throw BadRecord("a key that is a list or object");
}

const json::Value& object_record(const json::Value& item) {
  if (!item.is_object()) throw BadRecord("a record that is not an object");
  return item;
}

// Shared reading of figures. Missing or null gives nullopt, while a value that is no number, is
// out of range, or is negative where the kind forbids it throws BadRecord. Callers that must name
// the record go through record_figure.
std::optional<double> service_figure(const json::Value* v, Figure kind) {
  if (!v || v->is_null()) return std::nullopt;
  const std::optional<double> d = number_of(v);
  if (!d) throw BadRecord("a figure that is not a number");
  // Amounts, debts and stock may fall below zero; other kinds are refused when negative.
  const bool signed_figure =
      kind == Figure::amount || kind == Figure::debt || kind == Figure::stock;
  switch (figure_fault(*d, signed_figure)) {
    case FigureFault::out_of_range:
      throw BadRecord("a figure beyond any the program holds");
    case FigureFault::negative:
      throw BadRecord("a figure below zero");
    case FigureFault::none:
      break;
  }
  // Adding 0 makes a -0 figure 0.
  return kind == Figure::amount ? to_cents(*d) : *d + 0.0;
}

std::optional<double> service_amount(const json::Value* v) {
  return service_figure(v, Figure::debt);
}

double figure_or(const json::Value& item, const QString& key, Figure kind, double blank) {
  const json::Value* v = item.find(key);
  // Blankness is tested first, so an empty text or false gives the caller's default instead of
  // being read as a figure.
  return is_blank(v) ? blank : service_figure(v, kind).value_or(blank);
}

// Builds an SQL expression that rounds only real values: 10.129 becomes 10.13, while integers,
// texts and NULL pass unchanged. The column name goes into the SQL as text, so it has to be a
// fixed name from the code.
QString cents_of(const char* column) {
  return QStringLiteral("(CASE WHEN typeof(%1) = 'real' THEN round(%1, 2) ELSE %1 END)")
      .arg(QLatin1String(column));
}

// Reads as service_figure does but turns a BadRecord into a RefusedFigure carrying the record's
// name and the value as sent, so PullWriter keeps it for tell_refusals instead of just counting
// it.
std::optional<double> record_figure(const json::Value* value, Figure kind,
                                    const RecordName& record) {
  try {
    return service_figure(value, kind);
  } catch (const BadRecord&) {
    refuse_record(record.kind, record.name, value);
  }
}

double figure_or(const json::Value& item, const QString& key, Figure kind, double blank,
                 const RecordName& record) {
  try {
    return figure_or(item, key, kind, blank);
  } catch (const BadRecord&) {
    refuse_record(record.kind, record.name, item.find(key));
  }
}

// Keeps two cases apart: a missing member gives 0, while a member sent as null gives a null
// QVariant and so an SQL NULL.
QVariant listed_amount(const json::Value* value, const RecordName& record) {
  if (!value) return 0.0;
  const std::optional<double> figure = record_figure(value, Figure::amount, record);
  return figure ? QVariant(*figure) : QVariant();
}

// More lenient than service_figure about shape: a missing value, a list, an object or an
// unreadable text gives 0. A readable number still has to pass the range and sign checks and can
// throw BadRecord.
double product_figure(const json::Value* v, Figure kind) {
  if (!v || v->is_array() || v->is_object()) return 0;
  if (v->is_string() && !figure_of_text(v->as_string())) return 0;
  return service_figure(v, kind).value_or(0);
}

qint64 service_flag(const json::Value* v) {
  const double d = number_of(v).value_or(0);
  // The range is checked before the cast because converting a double too large for qint64 is
  // undefined behaviour. Fractions are cut towards zero, so 2.7 gives 2.
  return amount_in_range(d) ? qint64(std::trunc(d)) : 0;
}

// A value that is no number gives nullopt and no exception; only a number out of range throws.
std::optional<double> line_text_number(const json::Value* v) {
  const std::optional<double> d = number_of(v);
  if (d && !amount_in_range(*d)) throw BadRecord("a line figure beyond any the program holds");
  return d;
}

double debt_with_opening(const json::Value& item, const QVariant& opening) {
  const json::Value* debt = item.find(QStringLiteral("debt"));
  const double server_debt = is_blank(debt) ? 0.0 : service_amount(debt).value_or(0);
  // Rounding follows the addition, so binary remainders of the sum do not reach the stored debt:
  // 0.1 and 0.2 give 0.3. A null opening counts as 0.
  return to_cents(server_debt + opening.toDouble());
}

// Null equals only null, not 0 or an empty text. Two numbers compare by value, so a stored integer
// 5 equals a sent 5.0; otherwise the texts are compared, so "5" also equals 5.
bool same_value(const QVariant& stored, const QVariant& sent) {
  if (stored.isNull() || sent.isNull()) return stored.isNull() && sent.isNull();
  const auto numeric = [](const QVariant& v) {
    const int t = v.typeId();
    return t == QMetaType::LongLong || t == QMetaType::Int || t == QMetaType::Double;
  };
  if (numeric(stored) && numeric(sent)) return stored.toDouble() == sent.toDouble();
  return stored.toString() == sent.toString();
}

void write_details(db::Connection& conn, const QString& table, qint64 id, DetailWrites writes) {
  // With nothing to set, the UPDATE would have an empty SET list and fail as SQL.
  if (writes.sets.isEmpty()) return;
  // The id is bound last because the placeholder in WHERE follows those in SET.
  writes.params << id;
  conn.execute(QStringLiteral("UPDATE %1 SET %2 WHERE id = ?")
                   .arg(table, writes.sets.join(QStringLiteral(", "))),
               writes.params);
}

// Collects the columns whose sent value differs from the stored one, for write_details to write. A
// missing or null member leaves its column alone, a missing row gives no writes, and an unreadable
// detail throws, which rejects the whole record.
DetailWrites details_taken(db::Connection& conn, const QString& table, qint64 id,
                           std::span<const DetailColumn> details, const json::Value& item) {
  DetailWrites out;
  QStringList columns;
  for (const DetailColumn& d : details) columns << QString::fromLatin1(d.column);
  const auto row = conn.fetch_one(QStringLiteral("SELECT %1 FROM %2 WHERE id = ?")
                                      .arg(columns.join(QStringLiteral(", ")), table),
                                  {id});
  if (!row) return out;
  int at = 0;
  for (const DetailColumn& d : details) {
    const json::Value* v = item.find(QString::fromLatin1(d.key));
    // The index advances before any continue, keeping each stored value paired with its own column
    // when a detail is skipped.
    const QVariant here = (*row)[at++];
    if (!v || v->is_null()) continue;
    // Null was skipped above, so service_figure either returns a value here or throws, and the
    // dereference never meets nullopt.
    const QVariant value = d.figure ? QVariant(*service_figure(v, *d.figure)) : param(v);
    if (same_value(here, value)) continue;
    out.sets << QString::fromLatin1(d.column) + QStringLiteral(" = ?");
    out.params << value;
  }
  return out;
}

LogText count_line(const char* key, int n) { return log_count(QString::fromLatin1(key), n); }

// Finds rows whose push mark holds a body with all the given members, in ascending row id. Without
// the marks table or its body column the result is empty.
std::vector<qint64> pushed_rows(db::Connection& conn, const QString& table,
                                const std::vector<std::pair<QString, QVariant>>& members,
                                const QString& still, const db::Params& still_params) {
  std::vector<qint64> ids;
  if (!conn.table_exists(QStringLiteral("cloud_push_marks")) ||
      !conn.table_columns(QStringLiteral("cloud_push_marks")).contains(QStringLiteral("body")))
    return ids;
  QString sql = QStringLiteral("SELECT m.row_id FROM cloud_push_marks m WHERE m.table_name = ?");
  db::Params params{table};
  for (const auto& [name, value] : members) {
    // IS lets a null value match a member that is absent or null in the body, where = would match
    // nothing. The member name becomes part of the SQL text; only the value is bound.
    sql += QStringLiteral(" AND json_extract(m.body, '$.%1') IS ?").arg(name);
    params << value;
  }
  if (!still.isEmpty()) {
    // The extra condition refers to the live row as t. Its parameters are appended last because
    // its placeholders follow those of the table and the members.
    sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM %1 t WHERE t.id = m.row_id AND %2)")
               .arg(table, still);
    params << still_params;
  }
  for (const db::Row& r : conn.execute(sql + QStringLiteral(" ORDER BY m.row_id"), params))
    ids.push_back(r.integer(0));
  return ids;
}

bool acknowledged(db::Connection& conn, const QString& table, qint64 row_id) {
  return conn.table_exists(QStringLiteral("cloud_push_marks")) &&
         conn.fetch_one(QStringLiteral("SELECT 1 FROM cloud_push_marks WHERE table_name = ? AND "
                                       "row_id = ?"),
                        {table, row_id})
             .has_value();
}

std::optional<qint64> first_unclaimed(const std::vector<qint64>& ids, const QSet<qint64>& claimed) {
  for (const qint64 id : ids)
    if (!claimed.contains(id)) return id;
  return std::nullopt;
}

// The first column of the query has to be the id, and its ORDER BY decides which free row is
// preferred.
std::optional<qint64> first_unclaimed(db::Connection& conn, const QString& sql,
                                      const db::Params& params, const QSet<qint64>& claimed) {
  std::vector<qint64> ids;
  for (const db::Row& r : conn.execute(sql, params)) ids.push_back(r.integer(0));
  return first_unclaimed(ids, claimed);
}

// Reserves the first free row for one record ahead of the ordinary matching. If record 3 holds row
// 41, lookups for record 3 return 41 while those for other records pass over it. When no row is
// free, nothing is held.
void Claims::hold_whole(size_t record, db::Connection& conn, const QString& sql,
                        const db::Params& params) {
  if (const auto row = pulls::first_unclaimed(conn, sql, params, claimed_)) {
    claimed_.insert(*row);
    whole_.insert(record, *row);
  }
}

std::optional<qint64> Claims::first_unclaimed(size_t record, const std::vector<qint64>& ids) const {
  // The held row is already in claimed_, so the general search would skip it; it has to be looked
  // up first. It is returned even if ids does not list it, and the lookup itself claims nothing.
  if (const auto held = whole_.constFind(record); held != whole_.cend()) return *held;
  return pulls::first_unclaimed(ids, claimed_);
}

std::optional<qint64> Claims::first_unclaimed(size_t record, db::Connection& conn,
                                              const QString& sql, const db::Params& params) const {
  if (const auto held = whole_.constFind(record); held != whole_.cend()) return *held;
  // The namespace is spelled out because inside the class the member functions hide the free
  // functions of the same name.
  return pulls::first_unclaimed(conn, sql, params, claimed_);
}

qint64 last_id_before(db::Connection& conn, const QString& table) {
  // MAX over an empty table is NULL; COALESCE turns it into 0, so a comparison such as id > result
  // also works there.
  return conn.scalar(QStringLiteral("SELECT COALESCE(MAX(id), 0) FROM ") + table).toLongLong();
}

bool deletion_pending(db::Connection& conn, const QString& table, const QString& id) {
  if (id.isEmpty() || !conn.table_exists(QStringLiteral("deleted_records"))) return false;
  // A row whose kept is NULL counts as 0 and so as pending; any other kept value means the
  // deletion no longer counts.
  return conn
      .fetch_one(QStringLiteral("SELECT 1 FROM deleted_records WHERE table_name = ? AND "
                                "remote_id = ? AND COALESCE(kept, 0) = 0 LIMIT 1"),
                 {table, id})
      .has_value();
}

}  // namespace pos::cloud::pulls
