#include "core/translator.h"

#include <QHash>
#include <atomic>
#include <exception>
#include <mutex>

#include "core/display_translation.h"
#include "core/text.h"

namespace pos {

namespace {

// A function, not a global, so a caller during static start-up never sees it unbuilt.
QString default_language() { return QStringLiteral("ar"); }

struct Table {
  QString code;
  std::once_flag read;
  i18n::TableRows rows;
  QHash<QString, QString> by_key;

  // A key stands once in a table: a repeated row is dropped, so every lookup agrees.
  void fill(i18n::TableRows source) {
    by_key.reserve(static_cast<qsizetype>(source.size()));
    for (auto& row : source) {
      if (by_key.contains(row.first)) continue;
      by_key.insert(row.first, row.second);
      rows.push_back(std::move(row));
    }
  }
};

}  // namespace

struct Languages::Impl {
  // Pointers, so a table's address and its once-flag stay put.
  std::vector<std::unique_ptr<Table>> tables;
  TableReader read_table;
  // Index into `tables`; -1 while the current language is "ar" without an "ar" table. One
  // whole value, so a text formed during a switch is wholly in the old or the new language.
  std::atomic<int> current{-1};

  int index_of(const QString& code) const {
    for (size_t i = 0; i < tables.size(); ++i)
      if (tables[i]->code == code) return static_cast<int>(i);
    return -1;
  }

  // The table at `idx`, read first if it is not yet; throws what the reader throws.
  const Table& loaded(int idx) const {
    Table& t = *tables[static_cast<size_t>(idx)];
    std::call_once(t.read, [&] { t.fill(read_table(t.code)); });
    return t;
  }

  // The same, or null when the table cannot be read now.
  const Table* try_loaded(int idx) const {
    try {
      return &loaded(idx);
    } catch (const std::exception&) {
      return nullptr;
    }
  }
};

Languages::Languages()
    : Languages(QStringList{QStringLiteral("ar"), QStringLiteral("en"), QStringLiteral("fr")},
                &i18n::load_table) {}

Languages::Languages(std::vector<std::pair<QString, i18n::TableRows>> tables)
    : impl_(std::make_shared<Impl>()) {
  for (auto& table : tables) {
    auto t = std::make_unique<Table>();
    t->code = table.first;
    std::call_once(t->read, [&] { t->fill(std::move(table.second)); });
    impl_->tables.push_back(std::move(t));
  }
  impl_->current.store(impl_->index_of(default_language()));
}

Languages::Languages(const QStringList& codes, TableReader read_table)
    : impl_(std::make_shared<Impl>()) {
  impl_->read_table = std::move(read_table);
  for (const QString& code : codes) {
    auto t = std::make_unique<Table>();
    t->code = code;
    impl_->tables.push_back(std::move(t));
  }
  impl_->current.store(impl_->index_of(default_language()));
}

void Languages::load(const QString& lang_code) const {
  const int idx = impl_->index_of(lang_code);
  if (idx >= 0) impl_->loaded(idx);
}

bool Languages::set_language(const QString& lang_code) {
  const int idx = impl_->index_of(lang_code);
  if (idx < 0) return false;
  // Read before the switch, so no text is asked of a table still being read; a failed read is
  // tried again at the first text.
  impl_->try_loaded(idx);
  impl_->current.store(idx);
  return true;
}

QString Languages::current_language() const {
  const int idx = impl_->current.load();
  return idx < 0 ? default_language() : impl_->tables[static_cast<size_t>(idx)]->code;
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
    const Table& table = impl_->loaded(idx);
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
  // Stored labels may come from any language, so every table is read.
  for (size_t i = 0; i < impl_->tables.size(); ++i) {
    const Table* table = impl_->try_loaded(static_cast<int>(i));
    if (!table) continue;
    for (const auto& [key, text] : table->rows)
      if (text == value) return key;
  }
  return std::nullopt;
}

QStringList Languages::get_all_languages() const {
  QStringList codes;
  for (const auto& table : impl_->tables) codes << table->code;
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
  const Table* t = idx < 0 ? nullptr : impl_->try_loaded(idx);
  return t ? t->rows : kEmpty;
}

std::optional<QString> Languages::text(const QString& lang_code, const QString& key) const {
  const int idx = impl_->index_of(lang_code);
  const Table* t = idx < 0 ? nullptr : impl_->try_loaded(idx);
  if (!t) return std::nullopt;
  const auto& by_key = t->by_key;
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

QString count_key(const QString& key, qint64 n) {
  const QString lang = translator().current_language();
  const bool one = lang == QLatin1String("fr") ? (n == 0 || n == 1) : n == 1;
  if (!one) return key;
  const QString singular = key + QStringLiteral("_one");
  return translator().text(lang, singular) ? singular : key;
}

QString counted(const QString& key, qint64 n, const QVariantList& more) {
  QVariantList args{n};
  args.append(more);
  return _(count_key(key, n), args);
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
