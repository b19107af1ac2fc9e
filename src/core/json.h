#pragma once
// Ordered JSON for stored texts and request bodies: keys keep the order they were added in,
// written with ", " and ": " separators and non-ASCII characters as they are.

#include <QHash>
#include <QJsonValue>
#include <QString>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace pos::json {

class Value;
using Array = std::vector<Value>;

// Members in the order they were added; past a few members a hash index keeps each look-up
// constant, so parsing an object stays linear in its size.
class Object {
 public:
  using Member = std::pair<QString, Value>;
  using const_iterator = std::vector<Member>::const_iterator;

  Object();
  // A repeated key keeps its first place and its last value.
  Object(std::initializer_list<Member> items);
  Object(const Object& other);
  Object(Object&& other) noexcept;
  Object& operator=(const Object& other);
  Object& operator=(Object&& other) noexcept;
  ~Object();

  const_iterator begin() const;
  const_iterator end() const;
  size_t size() const;
  bool empty() const;

  const Value* find(const QString& key) const;
  Value* find(const QString& key);
  // Replaces the value of an existing key in its place; appends a new key.
  void set(const QString& key, Value value);
  void reserve(size_t members);

  bool operator==(const Object& other) const;

 private:
  std::vector<Member> members_;
  // Key to position; left empty while the object is small enough to scan.
  QHash<QString, qsizetype> index_;
};

class Value {
 public:
  Value() : v_(std::monostate{}) {}
  Value(std::nullptr_t) : v_(std::monostate{}) {}
  Value(bool b) : v_(b) {}
  Value(int i) : v_(static_cast<qint64>(i)) {}
  Value(qint64 i) : v_(i) {}
  Value(double d) : v_(d) {}
  Value(const QString& s) : v_(s) {}
  Value(const char* s) : v_(QString::fromUtf8(s)) {}
  Value(Array a) : v_(std::move(a)) {}
  Value(Object o) : v_(std::move(o)) {}

  static Value object(std::initializer_list<std::pair<QString, Value>> items = {}) {
    return Value(Object(items));
  }
  static Value array(std::initializer_list<Value> items = {}) { return Value(Array(items)); }

  bool is_null() const { return std::holds_alternative<std::monostate>(v_); }
  bool is_bool() const { return std::holds_alternative<bool>(v_); }
  bool is_int() const { return std::holds_alternative<qint64>(v_); }
  bool is_double() const { return std::holds_alternative<double>(v_); }
  bool is_number() const { return is_int() || is_double(); }
  bool is_string() const { return std::holds_alternative<QString>(v_); }
  bool is_array() const { return std::holds_alternative<Array>(v_); }
  bool is_object() const { return std::holds_alternative<Object>(v_); }

  bool as_bool() const { return std::get<bool>(v_); }
  qint64 as_int() const { return is_int() ? std::get<qint64>(v_) : qint64(std::get<double>(v_)); }
  double as_double() const {
    return is_int() ? double(std::get<qint64>(v_)) : std::get<double>(v_);
  }
  const QString& as_string() const { return std::get<QString>(v_); }
  const Array& as_array() const { return std::get<Array>(v_); }
  Array& as_array() { return std::get<Array>(v_); }
  const Object& as_object() const { return std::get<Object>(v_); }
  Object& as_object() { return std::get<Object>(v_); }

  // Object access: the member's value, or nullptr when absent or not an object.
  const Value* find(const QString& key) const;
  // Sets a member, keeping its place when it exists, appending it otherwise.
  void set(const QString& key, Value value);
  void append(Value value) { as_array().push_back(std::move(value)); }

  bool operator==(const Value& other) const { return v_ == other.v_; }

 private:
  std::variant<std::monostate, bool, qint64, double, QString, Array, Object> v_;
};

// Defined here, where Value is complete.
inline Object::const_iterator Object::begin() const { return members_.begin(); }
inline Object::const_iterator Object::end() const { return members_.end(); }
inline size_t Object::size() const { return members_.size(); }
inline bool Object::empty() const { return members_.empty(); }

// `{"a": 1, "b": [1, 2]}`; reals through pos::number_text.
QString dump(const Value& value);

// Writes the text dump would give, as UTF-8, while the values are produced: a large request
// body goes out without first being built as values. Keys are plain ASCII names.
class Writer {
 public:
  void begin_object() { open('{'); }
  void end_object() { close('}'); }
  void begin_array() { open('['); }
  void end_array() { close(']'); }
  void key(std::string_view name);

  void null();
  void value(bool b);
  void value(qint64 i);
  void value(int i) { value(qint64(i)); }
  void value(double d);
  void value(const QString& s);
  // Text stored as UTF-8; a malformed sequence is written as QString would decode it.
  void utf8(std::string_view text);
  void value(const Value& v);
  // A literal would otherwise be taken as a bool.
  void value(const char*) = delete;

  QByteArray take() const { return QByteArray(out_.data(), qsizetype(out_.size())); }

 private:
  void next_item();
  void open(char bracket);
  void close(char bracket);
  void escaped(std::string_view bytes);

  std::string out_;
  std::vector<bool> first_;  // per open object or array: nothing written in it yet
  bool after_key_ = false;
};
struct ParseOptions {
  // For texts received from outside: every string loses its control characters (U+0000 to
  // U+001F, U+007F to U+009F), which no entry of the program lets a user type.
  bool drop_controls = false;
};

// Parses JSON text keeping object key order; nullopt on malformed input.
std::optional<Value> parse(const QString& text, const ParseOptions& options = {});
// The same over UTF-8 bytes as received, without first decoding the whole text; a leading
// byte-order mark is skipped, as decoding drops it, and a malformed sequence reads as the
// replacement character.
std::optional<Value> parse_utf8(std::string_view text, const ParseOptions& options = {});

// Bridges to Qt's JSON types (order follows Qt's when converting from QJsonObject).
Value from_qt(const QJsonValue& value);
QJsonValue to_qt(const Value& value);

// Whether a member of an answer says yes, as the service means its flags and optional parts:
// absent (nullptr), null, false, 0, empty text, an empty list and an empty object all say no.
bool says_yes(const Value* value);
// The same rule over a value read with Qt's JSON types (absent is QJsonValue::Undefined).
bool says_yes(const QJsonValue& value);

}  // namespace pos::json
