/*
 * Checks how the interface language is picked at start from two sources, the settings row and the
 * text of "install_lang.txt", and what is stored afterwards. Each table case prepares both
 * sources, runs the choice once, then compares the returned language, the translator's language
 * and the row. A usable stored code beats the file, a usable file code is written to the row, and
 * otherwise Arabic applies with the row left as it was.
 */
#include "app/logic/language_choice.h"

#include <gtest/gtest.h>

#include <QFile>
#include <optional>

#include "core/db.h"
#include "core/translator.h"
#include "support/temp_program_dir.h"

namespace pos {
namespace {

struct LanguageCase {
  const char* name;
  std::optional<QString> stored;   // nullopt: no row
  std::optional<QByteArray> file;  // nullopt: no "install_lang.txt"
  QString expected_language;
  std::optional<QString> expected_stored;
};

// GoogleTest finds this overload by argument-dependent lookup and shows the case's name in place
// of the struct's raw bytes.
void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }

class LanguageChoiceTest : public ::testing::TestWithParam<LanguageCase> {
 protected:
  // The translator is shared by the whole process, so it is reset even when an assertion ends the
  // test early.
  void TearDown() override { translator().set_language("ar"); }
};

// Keeps a missing row (nullopt) apart from a row holding an empty text.
std::optional<QString> stored_language() {
  auto conn = connect_db();
  const auto row = conn.fetch_one("SELECT value FROM settings WHERE key='language'");
  if (!row) return std::nullopt;
  return row->text(0);
}

TEST_P(LanguageChoiceTest, PicksAndStores) {
  const LanguageCase& c = GetParam();
  test::TempProgramDir dir;
  {
    auto conn = connect_db();
    // Clears any row the new database already holds, so that nullopt really means no row.
    conn.execute("DELETE FROM settings WHERE key='language'");
    if (c.stored) {
      conn.execute("INSERT INTO settings (key, value) VALUES ('language', ?)", {*c.stored});
    }
    conn.commit();
  }
  if (c.file) {
    // Leaving this block closes the file, so its bytes are on disk before the choice reads them.
    QFile f(dir.file("install_lang.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(*c.file);
  }
  // A language left over from elsewhere must not decide.
  translator().set_language("ar");

  const app::LanguageChoice choice = app::choose_interface_language();

  EXPECT_EQ(choice.language, c.expected_language);
  EXPECT_EQ(translator().current_language(), c.expected_language);
  EXPECT_EQ(stored_language(), c.expected_stored);
}

const QString kArabicWord = QString::fromUtf8("العربية");

// For example, " fr\n" is trimmed to "fr" and replaces the stored word, while "FR" is refused:
// Arabic applies and the word stays. A stored "de" is likewise ignored but kept.
INSTANTIATE_TEST_SUITE_P(
    Table, LanguageChoiceTest,
    ::testing::Values(
        LanguageCase{"StoredCodeWins", QString("en"), QByteArray("fr"), "en", QString("en")},
        LanguageCase{"StoredFrench", QString("fr"), std::nullopt, "fr", QString("fr")},
        LanguageCase{"SeededWordFallsToFile", kArabicWord, QByteArray("fr"), "fr", QString("fr")},
        LanguageCase{"MissingRowFallsToFile", std::nullopt, QByteArray("en"), "en", QString("en")},
        LanguageCase{"EmptyValueFallsToFile", QString(""), QByteArray("en"), "en", QString("en")},
        LanguageCase{"FileCodeWithWhiteSpace", kArabicWord, QByteArray(" fr\n"), "fr",
                     QString("fr")},
        LanguageCase{"UpperCaseRefused", kArabicWord, QByteArray("FR"), "ar", kArabicWord},
        LanguageCase{"WordRefused", kArabicWord, QByteArray("french"), "ar", kArabicWord},
        LanguageCase{"EmptyFileRefused", kArabicWord, QByteArray(""), "ar", kArabicWord},
        LanguageCase{"ByteOrderMarkRefused", kArabicWord,
                     QByteArray("\xEF\xBB\xBF"
                                "fr"),
                     "ar", kArabicWord},
        LanguageCase{"InvalidUtf8Ignored", kArabicWord, QByteArray("f\xC3\x28r"), "ar",
                     kArabicWord},
        LanguageCase{"NoFileArabic", kArabicWord, std::nullopt, "ar", kArabicWord},
        LanguageCase{"OtherStoredTextNoFile", QString("de"), std::nullopt, "ar", QString("de")}),
    [](const ::testing::TestParamInfo<LanguageCase>& info) { return info.param.name; });

// First start: no database yet. The file decides the language, but there is no table to store
// it in, and nothing fails.
TEST(LanguageChoiceFirstStart, FileAppliesWithoutATable) {
  test::TempProgramDir dir(/*init=*/false);
  QFile f(dir.file("install_lang.txt"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("fr");
  // Written out now, because `f` is still in scope when the choice reads the file.
  f.close();

  const app::LanguageChoice choice = app::choose_interface_language();

  EXPECT_EQ(choice.language, "fr");
  EXPECT_EQ(choice.source, app::LanguageSource::InstallerFile);
  EXPECT_FALSE(connect_db().table_exists("settings"));
  translator().set_language("ar");
}

}  // namespace
}  // namespace pos
