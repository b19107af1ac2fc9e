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

// Place names the French table leaves out (they show as the key itself): every municipality
// but two, every Tunisian governorate and every Libyan district, in table order.
const char kFrenchLacks[] = R"(
tamentit zaouiet_kounta regane aoulef fenoughil oued_fodda boukadir tenes ain_merane chettia
aflou ain_madhi ksar_el_hirane hassi_r_mel ain_beida ain_m_lila ain_fakroun meskiana barika
ain_touta merouana arris ngaous akbou el_kseur sidi_aich aokas kherrata sidi_okba tolga
el_outaya zeribet_el_oued abadla kenadsa taghit beni_ounif boufarik el_affroun larbaa bougara
mouzaia lakhdaria sour_el_ghozlane ain_bessem m_chedallah abalessa ain_amguel idles bir_el_ater
cheria al_ouenza morsott maghnia ghazaouet sebdou ouled_mimoun hennaya sougueur frenda
ksar_chellala mahdia azazga draa_ben_khedda tigzirt larbaa_nath_irathen sidi_m_hamed bab_el_oued
el_harrach cheraga zeralda dar_el_beida hassi_bahbah ain_oussera messad idrissia taher milia
djimla chekfa salah_bey ouled_tebbane el_eulma ain_el_kebira ain_azel bougaa amousha
ain_el_hadjar youb sidi_boubekeur hassasna el_harrouch collo azzaba tamalous sidi_mezghiche
tessala sfisef ben_badis telagh el_bouni el_hadjar berrahal chetaibi bouchegouf heliopolis
oued_zenati hammam_debagh el_khroub hamma_bouziane zighoud_youcef ain_abid berrouaghia
ksar_el_boukhari beni_slimane tablat ain_tedeles hassi_mamache bouguirat sidi_lakhdar bou_saada
magra sidi_aisa ouled_derradj sig mohammadia tighennif ghris hassi_messaoud rouissat
ain_beida_ouargla ngoussa es_senia bir_el_djir ain_el_turck arzew bethioua bougtob
el_abiodh_sidi_cheikh boualem bordj_el_houasse in_amenas ras_el_ouedi bordj_zemoura mansoura
medjana boudouaou dellys thenia bordj_menaiel el_kala drean bouhadjar besbes oum_el_assel
theniet_el_had lardjem khemisti bordj_bounaama guemar reguiba kouinine bayadha kais chechar
ouled_rechache el_hamma sedrata madaourouch taoura haddada cherchell kolea hadjout gouraya
chelghoum_laid ferjioua tadjenanet teleghma khemis_miliana miliana el_attaf djendel mecheria
ain_sefra assela moghrar hammam_bou_hadjar beni_saf el_amria el_malah metlili el_meniaa berriane
guerrara oued_rhiou mazouna ammi_moussa el_matmar djamaa tendla oum_el_tiour hassi_al_fahal
hassi_gara ed_doucen sidi_khaled al_besbes ech_chaiba timiaouine kerzaz el_ouata tabelbala
ouled_khodeir aougrout charouine metarfa temacine megarine taibet foggaret_ez_zoua in_ghar
tin_zaouatine tunis ariana ben_arous manouba nabeul zaghouan bizerte beja_tunis jendouba le_kef
siliana kairouan kasserine sidi_bouzid sousse monastir mahdia_tunis sfax gafsa tozeur kebili
gabes mednine tataouine butnan derna jabal_al_akhdar marj benghazi wahat kufra surt murzuq sabha
wadi_al_hayaa misrata murgub tripoli jafara zawiya nuqat_al_khams jabal_al_gharbi nalut ghat
jufra wadi_al_shatii
)";

constexpr qsizetype kListedKeys = 1757;
constexpr qsizetype kFrenchListedKeys = 1490;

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

TEST(TextTableStructure, ArabicAndEnglishHoldTheSameKeysInTheSameOrder) {
  const QStringList ar = keys_of("ar");
  const QStringList en = keys_of("en");
  EXPECT_EQ(keys_of("ar", true).size(), kListedKeys);
  EXPECT_EQ(keys_of("en", true).size(), kListedKeys);
  const qsizetype d = first_difference(ar, en);
  EXPECT_EQ(d, -1) << "ar " << at(ar, d) << " / en " << at(en, d) << " at row " << d;
}

TEST(TextTableStructure, FrenchLacksExactlyTheOuterPlaceNames) {
  const QStringList lacks =
      QString::fromUtf8(kFrenchLacks).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
  ASSERT_EQ(lacks.size(), 267);
  ASSERT_EQ(QSet<QString>(lacks.begin(), lacks.end()).size(), 267);
  QStringList want = keys_of("ar");
  for (const QString& k : lacks) {
    EXPECT_TRUE(want.contains(k)) << "Arabic lacks " << k.toStdString();
    want.removeAll(k);
  }
  const QStringList fr = keys_of("fr");
  EXPECT_EQ(keys_of("fr", true).size(), kFrenchListedKeys);
  const qsizetype d = first_difference(fr, want);
  EXPECT_EQ(d, -1) << "fr " << at(fr, d) << " / expected " << at(want, d) << " at row " << d;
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
