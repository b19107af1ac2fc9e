#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <algorithm>

#include "core/text_tables.h"
#include "support/text_table_util.h"

namespace pos {
namespace {

constexpr qsizetype kListedKeys = 1785;

// Keys of one language in table order. The listed keys live in the files numbered 0x; texts
// the program adds of its own (numbered 90 and up) follow them.
QStringList keys_of(const QString& lang, bool listed_files_only = false) {
  QStringList keys;
  const QDir dir(":/i18n/" + lang);
  for (const QString& name : dir.entryList({"*.tsv"}, QDir::Files, QDir::Name)) {
    if (listed_files_only && !name.startsWith('0')) continue;
    QFile f(dir.filePath(name));
    if (!f.open(QIODevice::ReadOnly)) continue;
    for (const auto& row : i18n::parse_table_text(QString::fromUtf8(f.readAll())))
      keys << row.first;
  }
  return keys;
}

// Index of the first difference, or -1 when equal.
qsizetype first_difference(const QStringList& a, const QStringList& b) {
  for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
    if (a[i] != b[i]) return i;
  return a.size() == b.size() ? -1 : std::min(a.size(), b.size());
}

std::string at(const QStringList& l, qsizetype i) {
  return i >= 0 && i < l.size() ? l[i].toStdString() : std::string("(end)");
}

using test::placeholders;

// Every language names every key, the place names included: a key without a text shows as the key.
TEST(TextTableStructure, EveryLanguageHoldsTheSameKeysInTheSameOrder) {
  const QStringList ar = keys_of("ar");
  EXPECT_EQ(keys_of("ar", true).size(), kListedKeys);
  for (const char* lang : {"en", "fr"}) {
    const QStringList other = keys_of(lang);
    EXPECT_EQ(keys_of(lang, true).size(), kListedKeys) << lang;
    const qsizetype d = first_difference(ar, other);
    EXPECT_EQ(d, -1) << "ar " << at(ar, d) << " / " << lang << " " << at(other, d) << " at row "
                     << d;
  }
}

TEST(TextTableStructure, KeysAreUniqueLowerCaseWords) {
  static const QRegularExpression form("^[a-z0-9_]+$");
  for (const char* lang : {"ar", "en", "fr"}) {
    QSet<QString> seen;
    for (const QString& k : keys_of(lang)) {
      EXPECT_TRUE(form.match(k).hasMatch()) << lang << " " << k.toStdString();
      EXPECT_FALSE(seen.contains(k)) << lang << " repeats " << k.toStdString();
      seen.insert(k);
    }
  }
}

TEST(TextTableStructure, PlaceholdersAgreeAcrossLanguages) {
  static const QRegularExpression allowed("^\\{([0-5]?|phone|amount)\\}$");
  QHash<QString, QString> en, fr;
  for (const auto& [k, v] : i18n::load_table("en")) en.insert(k, v);
  for (const auto& [k, v] : i18n::load_table("fr")) fr.insert(k, v);
  for (const auto& [key, ar] : i18n::load_table("ar")) {
    const QStringList want = placeholders(ar);
    const std::string k = key.toStdString();
    EXPECT_EQ(placeholders(en.value(key)), want) << "en " << k;
    if (fr.contains(key)) {
      EXPECT_EQ(placeholders(fr.value(key)), want) << "fr " << k;
    }
    for (const QString& p : want)
      EXPECT_TRUE(allowed.match(p).hasMatch()) << k << " " << p.toStdString();
    // Positional "{}" and numbered placeholders never share one text.
    if (want.contains("{}")) {
      EXPECT_EQ(want.count("{}"), want.size()) << k;
    }
  }
}

TEST(TextTableStructure, TextsAreFilledAndCarryNoDirectionMarks) {
  const QSet<char16_t> marks = {0x200E, 0x200F, 0x061C, 0x202A, 0x202B, 0x202C,
                                0x202D, 0x202E, 0x2066, 0x2067, 0x2068, 0x2069};
  for (const char* lang : {"ar", "en", "fr"}) {
    for (const auto& [key, text] : i18n::load_table(lang)) {
      const std::string k = key.toStdString();
      EXPECT_FALSE(text.trimmed().isEmpty()) << lang << " " << k;
      EXPECT_NE(text, key) << lang << " " << k;
      for (const QChar c : text) EXPECT_FALSE(marks.contains(c.unicode())) << lang << " " << k;
    }
  }
}

TEST(TextTableStructure, PaymentLabelsMapBackToTheirKeys) {
  // A sale stores its payment label in the language of the sale; the reverse lookup scans
  // Arabic, then English, then French, each in table order, and takes the first match.
  const std::pair<const char*, const char*> labels[] = {
      {"نقد", "cash"},         {"Cash", "cash"},     {"Espèces", "cash"},
      {"بطاقة", "card"},       {"Card", "card"},     {"Carte", "card"},
      {"(دين) أجل", "credit"}, {"Credit", "credit"}, {"Crédit", "credit"},
  };
  for (const auto& [label, key] : labels) {
    QString found;
    for (const char* lang : {"ar", "en", "fr"}) {
      for (const auto& [k, v] : i18n::load_table(lang)) {
        if (v == QString::fromUtf8(label)) {
          found = k;
          break;
        }
      }
      if (!found.isEmpty()) break;
    }
    EXPECT_EQ(found, QString(key)) << label;
  }
}

}  // namespace
}  // namespace pos
