#pragma once
// The one translator of the program: three ordered text tables, the current language, and `_`.
// A language's table is read the first time a text of it is asked for (or it is switched to),
// so a start in one language never reads the other two.

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

#include "core/text_tables.h"

namespace pos {

class Languages {
 public:
  // Loads the built-in tables; current language "ar".
  Languages();
  // Tables given by the caller (tests); codes in the order given.
  explicit Languages(std::vector<std::pair<QString, i18n::TableRows>> tables);
  // Tables read by `read_table` when first needed; codes in the order given. A read that throws
  // is tried again at the next need.
  using TableReader = std::function<i18n::TableRows(const QString& lang_code)>;
  Languages(const QStringList& codes, TableReader read_table);

  // Reads a language's table now rather than at its first text (start-up, on another thread).
  void load(const QString& lang_code) const;

  bool set_language(const QString& lang_code);
  // Safe to call from any thread.
  QString current_language() const;
  // The key's text in the current language, filtered and filled; the key itself on any failure.
  QString get(const QString& key, const QVariantList& args = {},
              const QVariantMap& named = {}) const;
  // Like get, but nullopt where get would fall back to the key (no table for the current
  // language, placeholders that do not fit the arguments); a missing key still gives the key.
  std::optional<QString> try_get(const QString& key, const QVariantList& args = {},
                                 const QVariantMap& named = {}) const;
  std::optional<QString> get_key_by_value(const QString& value) const;
  QStringList get_all_languages() const;
  QString get_language_name(const QString& lang_code) const;
  // One language's table (empty when unknown), for the display translations.
  const i18n::TableRows& table(const QString& lang_code) const;
  // The text stored for `key` in `lang_code`, unfiltered; nullopt when absent.
  std::optional<QString> text(const QString& lang_code, const QString& key) const;

 private:
  // Implementation details are the translator's own; keep the public interface above.
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

// The single instance, made before any window.
Languages& translator();

// `_("key")`, `_("key", {arg0, arg1})`, `_("key", {}, {{"name", v}})`.
QString _(const QString& key, const QVariantList& args = {}, const QVariantMap& named = {});
std::optional<QString> get_key(const QString& value);
// The one way a count is told: the key of its text for `n`, `key` + "_one" where the interface
// language takes the singular for n (1, and 0 too in French) and the tables hold that form,
// `key` otherwise (Arabic keeps the forms its texts already have).
QString count_key(const QString& key, qint64 n);
// That text, `n` in {0} and `more` in the placeholders after it: "1 produit", "2 produits".
QString counted(const QString& key, qint64 n, const QVariantList& more = {});
// True when the interface lays out left to right ("en" and "fr").
bool is_ltr();

}  // namespace pos
