#include "core/translator.h"

#include <QHash>
#include <atomic>
#include <exception>

#include "core/display_translation.h"
#include "core/text.h"

namespace pos {

namespace {

// A function, not a global, so a caller during static start-up never sees it unbuilt.
QString default_language() { return QStringLiteral("ar"); }

struct Table {
  QString code;
  i18n::TableRows rows;
  QHash<QString, QString> by_key;
};

std::vector<std::pair<QString, i18n::TableRows>> built_in_tables() {
  std::vector<std::pair<QString, i18n::TableRows>> tables;
  for (const char* code : {"ar", "en", "fr"}) {
    const QString c = QString::fromLatin1(code);
    tables.emplace_back(c, i18n::load_table(c));
  }
  return tables;
}

}  // namespace

struct Languages::Impl {
  std::vector<Table> tables;
  // Index into `tables`; -1 while the current language is "ar" without an "ar" table. One
  // whole value, so a text formed during a switch is wholly in the old or the new language.
  std::atomic<int> current{-1};

  int index_of(const QString& code) const {
    for (size_t i = 0; i < tables.size(); ++i)
      if (tables[i].code == code) return static_cast<int>(i);
    return -1;
  }
};

Languages::Languages() : Languages(built_in_tables()) {}

Languages::Languages(std::vector<std::pair<QString, i18n::TableRows>> tables)
    : impl_(std::make_shared<Impl>()) {
  // A key stands once in a table: a repeated row is dropped, so every lookup agrees.
  for (auto& [code, rows] : tables) {
    Table t;
    t.code = code;
    t.by_key.reserve(static_cast<qsizetype>(rows.size()));
    for (auto& row : rows) {
      if (t.by_key.contains(row.first)) continue;
      t.by_key.insert(row.first, row.second);
      t.rows.push_back(std::move(row));
    }
    impl_->tables.push_back(std::move(t));
  }
  impl_->current.store(impl_->index_of(default_language()));
}

bool Languages::set_language(const QString& lang_code) {
  const int idx = impl_->index_of(lang_code);
  if (idx < 0) return false;
  impl_->current.store(idx);
  return true;
}

QString Languages::current_language() const {
  const int idx = impl_->current.load();
  return idx < 0 ? default_language() : impl_->tables[idx].code;
}

QString Languages::get(const QString& key, const QVariantList& args,
                       const QVariantMap& named) const {
  return try_get(key, args, named).value_or(key);
}

std::optional<QString> Languages::try_get(const QString& key, const QVariantList& args,
                                          const QVariantMap& named) const {
  try {
    const int idx = impl_->current.load();
    if (idx < 0) return std::nullopt;
    const Table& table = impl_->tables[idx];
    const auto it = table.by_key.constFind(key);
    // Filtered before filling, so emoji inside the arguments stay.
    const QString text = strip_unsupported_emoji(it == table.by_key.constEnd() ? key : *it);
    if (args.isEmpty() && named.isEmpty()) return text;
    return format_braces(text, args, named);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<QString> Languages::get_key_by_value(const QString& value) const {
  if (value.isEmpty()) return std::nullopt;
  for (const Table& table : impl_->tables)
    for (const auto& [key, text] : table.rows)
      if (text == value) return key;
  return std::nullopt;
}

QStringList Languages::get_all_languages() const {
  QStringList codes;
  for (const Table& table : impl_->tables) codes << table.code;
  return codes;
}

QString Languages::get_language_name(const QString& lang_code) const {
  if (lang_code == QLatin1String("ar")) return get(QStringLiteral("arabic"));
  if (lang_code == QLatin1String("en")) return get(QStringLiteral("english"));
  if (lang_code == QLatin1String("fr")) return get(QStringLiteral("french"));
  return lang_code;
}

const i18n::TableRows& Languages::table(const QString& lang_code) const {
  static const i18n::TableRows kEmpty;
  const int idx = impl_->index_of(lang_code);
  return idx < 0 ? kEmpty : impl_->tables[idx].rows;
}

std::optional<QString> Languages::text(const QString& lang_code, const QString& key) const {
  const int idx = impl_->index_of(lang_code);
  if (idx < 0) return std::nullopt;
  const auto& by_key = impl_->tables[idx].by_key;
  const auto it = by_key.constFind(key);
  if (it == by_key.constEnd()) return std::nullopt;
  return *it;
}

Languages& translator() {
  // The emoji switch is settled before the first table text is filtered.
  static Languages* instance = [] {
    emoji_filter_active();
    return new Languages();  // lives until the program ends; background threads may still ask
  }();
  return *instance;
}

QString _(const QString& key, const QVariantList& args, const QVariantMap& named) {
  return translator().get(key, args, named);
}

std::optional<QString> get_key(const QString& value) {
  return translator().get_key_by_value(value);
}

bool is_ltr() {
  const QString lang = translator().current_language();
  return lang == QLatin1String("en") || lang == QLatin1String("fr");
}

}  // namespace pos
