/*
 * Holds ordered JSON values, reads them from text, writes them back and converts them to and from
 * Qt's JSON types. One recursive parser serves both UTF-16 and UTF-8 input: the first character
 * chooses the kind of value, containers call back for their members, and a failure at any depth
 * ends the whole parse. Text is written either by a recursive walk into a QString or by a
 * streaming writer into UTF-8, and both take their escapes from one function. The streaming writer
 * tracks separators itself, so its calls must nest properly, with a key before each member's
 * value.
 */
#include "core/json.h"

#include <locale.h>

#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <unordered_map>

#include "core/text.h"

namespace pos::json {

namespace {
// Below this many members a scan is faster than hashing.
constexpr size_t kIndexFrom = 24;
}  // namespace

// Copying, moving and destroying the member list need Value to be complete, which it is not yet
// where the class is declared.
Object::Object() = default;
Object::Object(const Object& other) = default;
Object::Object(Object&& other) noexcept = default;
Object& Object::operator=(const Object& other) = default;
Object& Object::operator=(Object&& other) noexcept = default;
Object::~Object() = default;

// Going through set, not a plain copy of the list, is what merges repeated keys.
Object::Object(std::initializer_list<Member> items) {
  for (const Member& m : items) set(m.first, m.second);
}

// An empty index means a small object, not an empty one, so the members are then scanned. The
// pointer returned lasts until a new member is added, which may move the list.
const Value* Object::find(const QString& key) const {
  if (!index_.isEmpty()) {
    const auto it = index_.constFind(key);
    return it == index_.constEnd() ? nullptr : &members_[size_t(it.value())].second;
  }
  for (const auto& [k, v] : members_)
    if (k == key) return &v;
  return nullptr;
}

Value* Object::find(const QString& key) {
  // Casting const away is allowed here because this overload is called on a non-const object.
  return const_cast<Value*>(static_cast<const Object&>(*this).find(key));
}

void Object::set(const QString& key, Value value) {
  // A replaced value keeps its position, so the index needs no change.
  if (Value* existing = find(key)) {
    *existing = std::move(value);
    return;
  }
  members_.emplace_back(key, std::move(value));
  // The index is either empty or covers every member. The 24th member makes the list long enough
  // and all 24 are indexed at once; the 25th is then added alone, at position 24. Indexing a new
  // member without the earlier ones would make find miss those.
  if (!index_.isEmpty()) {
    index_.insert(key, qsizetype(members_.size() - 1));
  } else if (members_.size() >= kIndexFrom) {
    index_.reserve(qsizetype(members_.size() * 2));
    for (size_t i = 0; i < members_.size(); ++i) index_.insert(members_[i].first, qsizetype(i));
  }
}

void Object::reserve(size_t members) { members_.reserve(members); }

// Order counts: two objects with the same members added in a different order are unequal. The
// index is left out, as it follows from the members.
bool Object::operator==(const Object& other) const { return members_ == other.members_; }

const Value* Value::find(const QString& key) const {
  if (!is_object()) return nullptr;
  return as_object().find(key);
}

void Value::set(const QString& key, Value value) {
  // A value of another kind is replaced by an empty object, so what it held is lost.
  if (!is_object()) v_ = Object{};
  as_object().set(key, std::move(value));
}

namespace {

// The escape dump writes for a character, or an empty view for one written as it is.
std::string_view escape_of(char16_t u, char (&buf)[7]) {
  switch (u) {
    case '"':
      return "\\\"";
    case '\\':
      return "\\\\";
    case '\n':
      return "\\n";
    case '\r':
      return "\\r";
    case '\t':
      return "\\t";
    case '\b':
      return "\\b";
    case '\f':
      return "\\f";
    default:
      if (u >= 0x20) return {};
      std::snprintf(buf, sizeof buf, "\\u%04x", unsigned(u));
      return std::string_view(buf, 6);
  }
}

void write_string(QString& out, const QString& s) {
  out += '"';
  char buf[7];
  for (const QChar c : s) {
    const std::string_view escape = escape_of(c.unicode(), buf);
    if (escape.empty())
      out += c;
    else
      out += QLatin1String(escape.data(), qsizetype(escape.size()));
  }
  out += '"';
}

// The order of the tests does not matter, as a value has exactly one kind; the last branch is the
// object.
void write(QString& out, const Value& v) {
  if (v.is_null()) {
    out += QLatin1String("null");
  } else if (v.is_bool()) {
    out += v.as_bool() ? QLatin1String("true") : QLatin1String("false");
  } else if (v.is_int()) {
    out += QString::number(v.as_int());
  } else if (v.is_double()) {
    const double d = v.as_double();
    // These three words are not standard JSON, but the parser below reads them back.
    if (std::isnan(d))
      out += QLatin1String("NaN");
    else if (std::isinf(d))
      out += d > 0 ? QLatin1String("Infinity") : QLatin1String("-Infinity");
    else
      out += number_text(d);
  } else if (v.is_string()) {
    write_string(out, v.as_string());
  } else if (v.is_array()) {
    out += '[';
    bool first = true;
    for (const Value& item : v.as_array()) {
      if (!first) out += QLatin1String(", ");
      first = false;
      write(out, item);
    }
    out += ']';
  } else {
    out += '{';
    bool first = true;
    for (const auto& [k, item] : v.as_object()) {
      if (!first) out += QLatin1String(", ");
      first = false;
      write_string(out, k);
      out += QLatin1String(": ");
      write(out, item);
    }
    out += '}';
  }
}

// Tab, line feed and carriage return are below U+0020 and so count as controls too.
bool is_control(char16_t u) { return u < 0x20 || (u >= 0x7f && u < 0xa0); }

void drop_controls(QString& text) {
  // Looking first leaves a text without controls untouched, so a shared string is not copied for
  // nothing.
  if (std::any_of(text.cbegin(), text.cend(), [](QChar c) { return is_control(c.unicode()); }))
    text.removeIf([](QChar c) { return is_control(c.unicode()); });
}

// A run of text without escapes as a QString: UTF-8 bytes are decoded (a malformed sequence
// as the replacement character), UTF-16 units taken as they are.
QString run_text(std::basic_string_view<char> run) {
  return utf8_text(std::string_view(run.data(), run.size()));
}
QString run_text(std::basic_string_view<char16_t> run) {
  return QString(reinterpret_cast<const QChar*>(run.data()), qsizetype(run.size()));
}

// Texts up to this length are kept once per parse and shared: keys, and the names, dates and
// codes that repeat from record to record of a long answer.
constexpr size_t kSharedTextMax = 64;

// One parser over UTF-16 (a QString) or UTF-8 (bytes as received). Objects and arrays are built
// in per-depth scratch lists and moved into exactly sized ones, so a large answer holds little
// more than its values.
template <class Char>
class Parser {
 public:
  using View = std::basic_string_view<Char>;

  // Neither the text nor the options are copied; both must outlive the parser.
  Parser(View s, const ParseOptions& options) : s_(s), options_(options) {}

  std::optional<Value> run() {
    auto v = value();
    skip_ws();
    // Anything but white space after the value makes the whole text malformed, as in "1 2".
    if (!v || i_ != s_.size()) return std::nullopt;
    return v;
  }

 private:
  bool at(char c) const { return i_ < s_.size() && s_[i_] == Char(c); }

  void skip_ws() {
    while (i_ < s_.size() && (s_[i_] == Char(' ') || s_[i_] == Char('\n') || s_[i_] == Char('\r') ||
                              s_[i_] == Char('\t')))
      ++i_;
  }
  // Moves on only when the whole word matches, so the next word can be tried from the same place.
  // What follows the word is not looked at: in "trueish" the rest is left over and the caller
  // refuses it.
  bool literal(std::string_view word) {
    if (s_.size() - i_ < word.size()) return false;
    for (size_t k = 0; k < word.size(); ++k)
      if (s_[i_ + k] != Char(word[k])) return false;
    i_ += word.size();
    return true;
  }

  std::optional<Value> value() {
    // Bounds the recursion: 200 nested arrays are read, the 201st is refused. The early returns
    // leave the count raised, which does no harm because a failure ends the parse.
    if (++depth_ > 200) return std::nullopt;
    skip_ws();
    std::optional<Value> result;
    if (i_ >= s_.size()) return std::nullopt;
    const Char c = s_[i_];
    // "-Infinity" has to be tried before number, which would take the minus sign and then fail.
    if (c == Char('{'))
      result = object();
    else if (c == Char('['))
      result = array();
    else if (c == Char('"')) {
      auto str = string();
      if (str) result = Value(*str);
    } else if (literal("true"))
      result = Value(true);
    else if (literal("false"))
      result = Value(false);
    else if (literal("null"))
      result = Value();
    else if (literal("NaN"))
      result = Value(std::nan(""));
    else if (literal("Infinity"))
      result = Value(INFINITY);
    else if (literal("-Infinity"))
      result = Value(-INFINITY);
    else
      result = number();
    --depth_;
    return result;
  }

  // Gathers every character a number could contain, then lets from_chars judge the result. "1-2"
  // is gathered whole, but conversion stops after the 1, so it is refused.
  std::optional<Value> number() {
    const size_t start = i_;
    if (at('-')) ++i_;
    bool is_real = false;
    while (i_ < s_.size()) {
      const Char c = s_[i_];
      if (c >= Char('0') && c <= Char('9')) {
        ++i_;
      } else if (c == Char('.') || c == Char('e') || c == Char('E') || c == Char('+') ||
                 c == Char('-')) {
        is_real = true;
        ++i_;
      } else {
        break;
      }
    }
    // Every character taken is ASCII.
    std::string text(i_ - start, '\0');
    for (size_t k = start; k < i_; ++k) text[k - start] = char(s_[k]);
    // Empty when the character starts no value at all; this is how the closing bracket in "[1,]"
    // is refused.
    if (text.empty() || text == "-") return std::nullopt;
    const char* end = text.data() + text.size();
    // Whole numbers stay integers. One too large for 64 bits, such as 9223372036854775808, falls
    // through and is read as a double.
    if (!is_real) {
      qint64 n = 0;
      const auto r = std::from_chars(text.data(), end, n);
      if (r.ec == std::errc() && r.ptr == end) return Value(n);
    }
    double d = 0;
    const auto r = std::from_chars(text.data(), end, d);
    // On this error from_chars leaves d unchanged, so the zero in it is not the answer.
    if (r.ec == std::errc::result_out_of_range && r.ptr == end) return Value(beyond_range(text));
    if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
    return Value(d);
  }

  // A well-formed number no double holds, as "Infinity" reads: infinite when too large
  // (1e999), zero when too small (1e-999), with its sign; the reader of the value refuses
  // what it cannot take, and the rest of the text is read. The C library rounds it so, in the C
  // locale whatever the process's, whose decimal sign may be a comma.
  static double beyond_range(const std::string& text) {
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return strtod_l(text.c_str(), nullptr, c_locale);
  }

  // Must be called with the position on the opening quote. A string without a backslash is taken
  // as one slice; otherwise it is put together run by run.
  std::optional<QString> string() {
    ++i_;  // opening quote
    const size_t start = i_;
    while (i_ < s_.size() && s_[i_] != Char('"') && s_[i_] != Char('\\')) ++i_;
    if (i_ >= s_.size()) return std::nullopt;
    const View plain = s_.substr(start, i_ - start);
    if (s_[i_] == Char('"')) {
      ++i_;
      if (plain.size() > kSharedTextMax) return clean(run_text(plain));
      // The map is keyed by a view of the input, so a repeated text is found without being decoded
      // again, and the copies returned share one QString's data. Controls are dropped before
      // storing, so later hits need no cleaning.
      auto [it, added] = shared_.try_emplace(plain);
      if (added) it->second = clean(run_text(plain));
      return it->second;
    }
    QString out = run_text(plain);
    while (i_ < s_.size()) {
      const Char c = s_[i_];
      if (c == Char('"')) {
        ++i_;
        return clean(std::move(out));
      }
      if (c != Char('\\')) {
        const size_t from = i_;
        while (i_ < s_.size() && s_[i_] != Char('"') && s_[i_] != Char('\\')) ++i_;
        // A run ends at a quote, a backslash or the end of the text. The first two are ASCII, so a
        // multi-byte UTF-8 sequence is never cut between two runs.
        out += run_text(s_.substr(from, i_ - from));
        continue;
      }
      if (++i_ >= s_.size()) return std::nullopt;
      const Char e = s_[i_++];
      switch (e) {
        case Char('"'):
          out += '"';
          break;
        case Char('\\'):
          out += '\\';
          break;
        case Char('/'):
          out += '/';
          break;
        case Char('b'):
          out += '\b';
          break;
        case Char('f'):
          out += '\f';
          break;
        case Char('n'):
          out += '\n';
          break;
        case Char('r'):
          out += '\r';
          break;
        case Char('t'):
          out += '\t';
          break;
        case Char('u'): {
          if (i_ + 4 > s_.size()) return std::nullopt;
          char hex[4];
          for (int k = 0; k < 4; ++k) {
            const Char h = s_[i_ + size_t(k)];
            // Narrowing would otherwise turn a UTF-16 unit like U+0130 into the digit '0'.
            if (h > Char(0x7f)) return std::nullopt;
            hex[k] = char(h);
          }
          unsigned code = 0;
          const auto r = std::from_chars(hex, hex + 4, code, 16);
          // All four must be hex digits: "12g4" stops after two and is refused.
          if (r.ec != std::errc() || r.ptr != hex + 4) return std::nullopt;
          i_ += 4;
          out += QChar(char16_t(code));
          break;
        }
        default:
          return std::nullopt;
      }
    }
    // The text ended before the closing quote.
    return std::nullopt;
  }

  QString clean(QString text) const {
    if (options_.drop_controls) drop_controls(text);
    return text;
  }

  // The list for the current depth. Growing the outer list may move the inner ones, so a reference
  // must not be kept across a call to value. A value read successfully restores the depth, so the
  // same list is found again afterwards.
  template <class Item>
  std::vector<Item>& scratch(std::vector<std::vector<Item>>& levels) {
    if (levels.size() <= size_t(depth_)) levels.resize(size_t(depth_) + 1);
    return levels[size_t(depth_)];
  }

  std::optional<Value> array() {
    ++i_;
    std::vector<Value>& items = scratch(array_levels_);
    items.clear();
    skip_ws();
    // Checked before the loop, which demands a value on each round.
    if (at(']')) {
      ++i_;
      return Value(Array{});
    }
    for (;;) {
      auto v = value();
      if (!v) return std::nullopt;
      // The scratch list of this depth may have moved while a deeper value was read.
      scratch(array_levels_).push_back(std::move(*v));
      skip_ws();
      if (i_ >= s_.size()) return std::nullopt;
      if (s_[i_] == Char(',')) {
        ++i_;
        continue;
      }
      if (s_[i_] == Char(']')) {
        ++i_;
        std::vector<Value>& done = scratch(array_levels_);
        // Moves the items into a list of the right size; the scratch list keeps its capacity for
        // the next array at this depth.
        Array exact(std::make_move_iterator(done.begin()), std::make_move_iterator(done.end()));
        done.clear();
        return Value(std::move(exact));
      }
      return std::nullopt;
    }
  }

  std::optional<Value> object() {
    ++i_;
    scratch(object_levels_).clear();
    skip_ws();
    if (at('}')) {
      ++i_;
      return Value(Object{});
    }
    for (;;) {
      skip_ws();
      if (!at('"')) return std::nullopt;
      auto key = string();
      if (!key) return std::nullopt;
      skip_ws();
      if (!at(':')) return std::nullopt;
      ++i_;
      auto v = value();
      if (!v) return std::nullopt;
      // Repeated keys are still side by side here; they are merged when the object is closed.
      scratch(object_levels_).emplace_back(std::move(*key), std::move(*v));
      skip_ws();
      if (i_ >= s_.size()) return std::nullopt;
      if (s_[i_] == Char(',')) {
        ++i_;
        continue;
      }
      if (s_[i_] == Char('}')) {
        ++i_;
        std::vector<Object::Member>& done = scratch(object_levels_);
        Object exact;
        exact.reserve(done.size());
        // With {"a": 1, "b": 2, "a": 3} the list holds three members and the object ends up with a
        // = 3, then b = 2.
        for (Object::Member& m : done) exact.set(m.first, std::move(m.second));
        done.clear();
        return Value(std::move(exact));
      }
      return std::nullopt;
    }
  }

  View s_;
  const ParseOptions& options_;
  size_t i_ = 0;
  // Values now being read, the current one included; it also selects the scratch list.
  int depth_ = 0;
  std::vector<std::vector<Value>> array_levels_;
  std::vector<std::vector<Object::Member>> object_levels_;
  // Keys are views into the text being parsed.
  std::unordered_map<View, QString> shared_;
};

}  // namespace

QString dump(const Value& value) {
  QString out;
  write(out, value);
  return out;
}

std::optional<Value> parse(const QString& text, const ParseOptions& options) {
  return Parser<char16_t>(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                              size_t(text.size())),
                          options)
      .run();
}

std::optional<Value> parse_utf8(std::string_view text, const ParseOptions& options) {
  // A body may start with a byte-order mark, which is no part of its value: read as text, Qt
  // drops it too.
  if (text.substr(0, 3) == std::string_view("\xEF\xBB\xBF", 3)) text.remove_prefix(3);
  return Parser<char>(text, options).run();
}

// Called before each key or value to write the separator it needs. In {"a": [1, 2]} the key raises
// after_key_, so the bracket gets no comma; 1 is the first in its list and gets none; 2 gets ", ".
// Outside any container nothing is written.
void Writer::next_item() {
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (first_.empty()) return;
  if (!first_.back()) out_ += ", ";
  first_.back() = false;
}

void Writer::open(char bracket) {
  // The new container is itself an item of the outer one, so its separator comes before its own
  // level is added.
  next_item();
  out_ += bracket;
  first_.push_back(true);
}

void Writer::close(char bracket) {
  out_ += bracket;
  // Needs a matching open. The outer level was already marked as non-empty when this one was
  // opened.
  first_.pop_back();
}

// The name is written without escaping, so it must hold no quote, backslash or control character.
void Writer::key(std::string_view name) {
  next_item();
  out_ += '"';
  out_.append(name);
  out_ += "\": ";
  after_key_ = true;
}

void Writer::null() {
  next_item();
  out_ += "null";
}

void Writer::value(bool b) {
  next_item();
  out_ += b ? "true" : "false";
}

void Writer::value(qint64 i) {
  next_item();
  // The longest value, -9223372036854775808, takes 20 characters, so the conversion cannot run out
  // of room.
  char buf[24];
  const auto end = std::to_chars(buf, buf + sizeof buf, i).ptr;
  out_.append(buf, end);
}

void Writer::value(double d) {
  next_item();
  if (std::isnan(d))
    out_ += "NaN";
  else if (std::isinf(d))
    out_ += d > 0 ? "Infinity" : "-Infinity";
  else
    append_number_text(out_, d);
}

void Writer::value(const QString& s) {
  next_item();
  const QByteArray bytes = s.toUtf8();
  escaped(std::string_view(bytes.constData(), size_t(bytes.size())));
}

// Pure ASCII is written without any decoding; the first byte above it sends the whole text through
// QString instead. The separator is already written by then, which is why both ways end in escaped
// and not in value.
void Writer::utf8(std::string_view text) {
  next_item();
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      // Through QString, so that malformed bytes come out as the replacement character.
      const QByteArray decoded = utf8_text(text).toUtf8();
      escaped(std::string_view(decoded.constData(), size_t(decoded.size())));
      return;
    }
  }
  escaped(text);
}

// Copies the stretches between escapes in one go: for a"b it writes a, then the escape, then b
// from the new run start. Bytes of multi-byte characters need no escape and pass as they are. The
// caller must have called next_item.
void Writer::escaped(std::string_view bytes) {
  out_ += '"';
  char buf[7];
  size_t run = 0;  // start of the bytes not yet written
  for (size_t i = 0; i < bytes.size(); ++i) {
    const std::string_view escape = escape_of(static_cast<unsigned char>(bytes[i]), buf);
    if (escape.empty()) continue;
    out_.append(bytes.data() + run, i - run);
    out_.append(escape);
    run = i + 1;
  }
  out_.append(bytes.data() + run, bytes.size() - run);
  out_ += '"';
}

void Writer::value(const Value& v) {
  if (v.is_null()) {
    null();
  } else if (v.is_bool()) {
    value(v.as_bool());
  } else if (v.is_int()) {
    value(v.as_int());
  } else if (v.is_double()) {
    value(v.as_double());
  } else if (v.is_string()) {
    value(v.as_string());
  } else if (v.is_array()) {
    begin_array();
    for (const Value& item : v.as_array()) value(item);
    end_array();
  } else {
    begin_object();
    for (const auto& [k, item] : v.as_object()) {
      // These keys can hold any text, so they are escaped here and not passed to key; the flag is
      // then raised by hand so that the value gets no comma.
      next_item();
      const QByteArray name = k.toUtf8();
      escaped(std::string_view(name.constData(), size_t(name.size())));
      out_ += ": ";
      after_key_ = true;
      value(item);
    }
    end_object();
  }
}

Value from_qt(const QJsonValue& value) {
  switch (value.type()) {
    case QJsonValue::Bool:
      return Value(value.toBool());
    case QJsonValue::Double: {
      // Qt reports every number as Double; its variant tells whole numbers apart, so 5 stays an
      // integer.
      const QVariant v = value.toVariant();
      if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
        return Value(static_cast<qint64>(v.toLongLong()));
      return Value(value.toDouble());
    }
    case QJsonValue::String:
      return Value(value.toString());
    case QJsonValue::Array: {
      Array items;
      for (const QJsonValue& item : value.toArray()) items.push_back(from_qt(item));
      return Value(std::move(items));
    }
    case QJsonValue::Object: {
      Object members;
      const QJsonObject obj = value.toObject();
      for (auto it = obj.begin(); it != obj.end(); ++it) members.set(it.key(), from_qt(it.value()));
      return Value(std::move(members));
    }
    // Both null and undefined become null.
    default:
      return Value();
  }
}

bool says_yes(const Value* value) {
  if (!value || value->is_null()) return false;
  if (value->is_bool()) return value->as_bool();
  if (value->is_number()) return value->as_double() != 0;
  // The wording is not looked at: the texts "0" and "false" say yes.
  if (value->is_string()) return !value->as_string().isEmpty();
  if (value->is_array()) return !value->as_array().empty();
  return !value->as_object().empty();
}

bool says_yes(const QJsonValue& value) {
  // An undefined value turns into null here and so says no.
  const Value same = from_qt(value);
  return says_yes(&same);
}

QJsonValue to_qt(const Value& value) {
  if (value.is_null()) return QJsonValue(QJsonValue::Null);
  if (value.is_bool()) return QJsonValue(value.as_bool());
  if (value.is_int()) return QJsonValue(value.as_int());
  if (value.is_double()) return QJsonValue(value.as_double());
  if (value.is_string()) return QJsonValue(value.as_string());
  if (value.is_array()) {
    QJsonArray a;
    for (const Value& item : value.as_array()) a.append(to_qt(item));
    return a;
  }
  // QJsonObject keeps its keys sorted, so the order in which members were added is lost.
  QJsonObject o;
  for (const auto& [k, item] : value.as_object()) o.insert(k, to_qt(item));
  return o;
}

}  // namespace pos::json
