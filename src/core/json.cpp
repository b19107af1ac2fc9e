#include "core/json.h"

#include <QJsonArray>
#include <QJsonObject>
#include <cmath>

#include "core/text.h"

namespace pos::json {

namespace {
// Below this many members a scan is faster than hashing.
constexpr size_t kIndexFrom = 8;
}  // namespace

Object::Object() = default;
Object::Object(const Object& other) = default;
Object::Object(Object&& other) noexcept = default;
Object& Object::operator=(const Object& other) = default;
Object& Object::operator=(Object&& other) noexcept = default;
Object::~Object() = default;

Object::Object(std::initializer_list<Member> items) {
  for (const Member& m : items) set(m.first, m.second);
}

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
  return const_cast<Value*>(static_cast<const Object&>(*this).find(key));
}

void Object::set(const QString& key, Value value) {
  if (Value* existing = find(key)) {
    *existing = std::move(value);
    return;
  }
  members_.emplace_back(key, std::move(value));
  if (!index_.isEmpty()) {
    index_.insert(key, qsizetype(members_.size() - 1));
  } else if (members_.size() >= kIndexFrom) {
    index_.reserve(qsizetype(members_.size() * 2));
    for (size_t i = 0; i < members_.size(); ++i) index_.insert(members_[i].first, qsizetype(i));
  }
}

bool Object::operator==(const Object& other) const { return members_ == other.members_; }

const Value* Value::find(const QString& key) const {
  if (!is_object()) return nullptr;
  return as_object().find(key);
}

void Value::set(const QString& key, Value value) {
  if (!is_object()) v_ = Object{};
  as_object().set(key, std::move(value));
}

namespace {

void write_string(QString& out, const QString& s) {
  out += '"';
  for (const QChar c : s) {
    const char16_t u = c.unicode();
    switch (u) {
      case '"':
        out += QLatin1String("\\\"");
        break;
      case '\\':
        out += QLatin1String("\\\\");
        break;
      case '\n':
        out += QLatin1String("\\n");
        break;
      case '\r':
        out += QLatin1String("\\r");
        break;
      case '\t':
        out += QLatin1String("\\t");
        break;
      case '\b':
        out += QLatin1String("\\b");
        break;
      case '\f':
        out += QLatin1String("\\f");
        break;
      default:
        if (u < 0x20) {
          out += QStringLiteral("\\u%1").arg(int(u), 4, 16, QChar('0'));
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

void write(QString& out, const Value& v) {
  if (v.is_null()) {
    out += QLatin1String("null");
  } else if (v.is_bool()) {
    out += v.as_bool() ? QLatin1String("true") : QLatin1String("false");
  } else if (v.is_int()) {
    out += QString::number(v.as_int());
  } else if (v.is_double()) {
    const double d = v.as_double();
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

class Parser {
 public:
  explicit Parser(const QString& s) : s_(s) {}

  std::optional<Value> run() {
    auto v = value();
    skip_ws();
    if (!v || i_ != s_.size()) return std::nullopt;
    return v;
  }

 private:
  void skip_ws() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\n' || s_[i_] == '\r' || s_[i_] == '\t'))
      ++i_;
  }
  bool literal(const char* word) {
    const QLatin1String w(word);
    if (s_.mid(i_, w.size()) == w) {
      i_ += w.size();
      return true;
    }
    return false;
  }

  std::optional<Value> value() {
    if (++depth_ > 200) return std::nullopt;
    skip_ws();
    std::optional<Value> result;
    if (i_ >= s_.size()) return std::nullopt;
    const QChar c = s_[i_];
    if (c == '{')
      result = object();
    else if (c == '[')
      result = array();
    else if (c == '"') {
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

  std::optional<Value> number() {
    const int start = i_;
    if (i_ < s_.size() && s_[i_] == '-') ++i_;
    bool is_real = false;
    while (i_ < s_.size()) {
      const QChar c = s_[i_];
      if (c.isDigit() && c.unicode() < 128) {
        ++i_;
      } else if (c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-') {
        is_real = true;
        ++i_;
      } else {
        break;
      }
    }
    const QString text = s_.mid(start, i_ - start);
    if (text.isEmpty() || text == "-") return std::nullopt;
    bool ok = false;
    if (!is_real) {
      const qint64 n = text.toLongLong(&ok);
      if (ok) return Value(n);
    }
    const double d = text.toDouble(&ok);
    if (!ok) return std::nullopt;
    return Value(d);
  }

  std::optional<QString> string() {
    ++i_;  // opening quote
    QString out;
    while (i_ < s_.size()) {
      const QChar c = s_[i_++];
      if (c == '"') return out;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (i_ >= s_.size()) return std::nullopt;
      const QChar e = s_[i_++];
      switch (e.unicode()) {
        case '"':
          out += '"';
          break;
        case '\\':
          out += '\\';
          break;
        case '/':
          out += '/';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          if (i_ + 4 > s_.size()) return std::nullopt;
          bool ok = false;
          const uint code = s_.mid(i_, 4).toUInt(&ok, 16);
          if (!ok) return std::nullopt;
          i_ += 4;
          out += QChar(char16_t(code));
          break;
        }
        default:
          return std::nullopt;
      }
    }
    return std::nullopt;
  }

  std::optional<Value> array() {
    ++i_;
    Array items;
    skip_ws();
    if (i_ < s_.size() && s_[i_] == ']') {
      ++i_;
      return Value(std::move(items));
    }
    for (;;) {
      auto v = value();
      if (!v) return std::nullopt;
      items.push_back(std::move(*v));
      skip_ws();
      if (i_ >= s_.size()) return std::nullopt;
      if (s_[i_] == ',') {
        ++i_;
        continue;
      }
      if (s_[i_] == ']') {
        ++i_;
        return Value(std::move(items));
      }
      return std::nullopt;
    }
  }

  std::optional<Value> object() {
    ++i_;
    Value obj{Object{}};
    skip_ws();
    if (i_ < s_.size() && s_[i_] == '}') {
      ++i_;
      return obj;
    }
    for (;;) {
      skip_ws();
      if (i_ >= s_.size() || s_[i_] != '"') return std::nullopt;
      auto key = string();
      if (!key) return std::nullopt;
      skip_ws();
      if (i_ >= s_.size() || s_[i_] != ':') return std::nullopt;
      ++i_;
      auto v = value();
      if (!v) return std::nullopt;
      obj.set(*key, std::move(*v));
      skip_ws();
      if (i_ >= s_.size()) return std::nullopt;
      if (s_[i_] == ',') {
        ++i_;
        continue;
      }
      if (s_[i_] == '}') {
        ++i_;
        return obj;
      }
      return std::nullopt;
    }
  }

  const QString& s_;
  int i_ = 0;
  int depth_ = 0;
};

}  // namespace

QString dump(const Value& value) {
  QString out;
  write(out, value);
  return out;
}

std::optional<Value> parse(const QString& text) { return Parser(text).run(); }

Value from_qt(const QJsonValue& value) {
  switch (value.type()) {
    case QJsonValue::Bool:
      return Value(value.toBool());
    case QJsonValue::Double: {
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
    default:
      return Value();
  }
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
  QJsonObject o;
  for (const auto& [k, item] : value.as_object()) o.insert(k, to_qt(item));
  return o;
}

}  // namespace pos::json
