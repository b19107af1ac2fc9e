// The box of a failed restore: a one-line reason whole, a report of many lines cut to its first
// problem and their count, in every language.
#include "settings/logic/restore_failure.h"

#include <gtest/gtest.h>

#include "support/language_guard.h"
#include "support/widget_test_util.h"

namespace pos::settings {
namespace {

// SQLite's report of a damaged file: its heading, then one line per problem.
QString integrity_report(int problems) {
  QString report = QStringLiteral("*** in database main ***");
  for (int i = 0; i < problems; ++i) {
    report +=
        QStringLiteral("\nOn tree page %1 cell 0: Offset 32639 out of range 192..4092").arg(51 + i);
  }
  return report;
}

TEST(RestoreFailureText, KeepsTheFirstProblemAndCountsTheOthers) {
  struct Case {
    const char* lang;
    QString reason;
    QString shown;
  };
  const QString more =
      QStringLiteral("\nFurther problems: %1. The whole report is in the program's log.");
  const Case cases[] = {
      {"en", "The file is not a database or is incomplete.",
       "Failed to restore data: The file is not a database or is incomplete."},
      {"en", "The file is damaged (database disk image is malformed).",
       "Failed to restore data: The file is damaged (database disk image is malformed)."},
      {"en", "The file is damaged (" + integrity_report(1) + ").",
       "Failed to restore data: The file is damaged (On tree page 51 cell 0: Offset 32639 out of "
       "range 192..4092)."},
      {"en", "The file is damaged (" + integrity_report(100) + ").",
       "Failed to restore data: The file is damaged (On tree page 51 cell 0: Offset 32639 out of "
       "range 192..4092)" +
           more.arg(99)},
      {"en", "first\n\nsecond\nthird\n", "Failed to restore data: first" + more.arg(2)},
      {"fr", "Le fichier est endommagé (" + integrity_report(3) + ").",
       QString::fromUtf8("Échec de la restauration : Le fichier est endommagé (On tree page 51 "
                         "cell 0: Offset 32639 out of range 192..4092)\nAutres problèmes : 2. Le "
                         "rapport complet est dans le journal du programme.")},
      {"ar", QString::fromUtf8("الملف تالف (") + integrity_report(3) + ").",
       QString::fromUtf8("فشل في استعادة البيانات: الملف تالف (On tree page 51 cell 0: Offset "
                         "32639 out of range 192..4092)\nمشكلات أخرى: 2. التقرير الكامل في سجل "
                         "البرنامج.")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang + (": " + c.reason.left(60)).toStdString());
    const test::LanguageGuard lang(QString::fromLatin1(c.lang));
    EXPECT_EQ(restore_failure_text(c.reason), c.shown);
  }
}

// A damaged file can name an index of any length and carry control characters in it: the box
// shows the start of the problem, without them; the log keeps the whole reason.
TEST(RestoreFailureText, CutsALongReasonAndDropsTheFilesControlCharacters) {
  const test::LanguageGuard lang(QStringLiteral("en"));
  const QString lead = QStringLiteral("The file is damaged (row 3 missing from index ");
  const QString name(100000, QLatin1Char('i'));
  const QString cut = lead + name.left(300 - lead.size()) + QChar(0x2026) + QLatin1Char(')');
  struct Case {
    const char* name;
    QString reason;
    QString shown;
  };
  const Case cases[] = {
      {"one line naming a 100 KB index", lead + name + ").", "Failed to restore data: " + cut},
      {"three lines naming it",
       lead + name + "\nrow 4 missing from index " + name + "\nrow 5 missing from index " + name +
           ").",
       "Failed to restore data: " + cut +
           "\nFurther problems: 2. The whole report is in the program's log."},
      {"the file's control characters",
       QString::fromUtf8("The file is damaged (index \x1b[2Jsal\x07"
                         "es\r\t\u202eix)."),
       "Failed to restore data: The file is damaged (index [2Jsalesix)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString shown = restore_failure_text(c.reason);
    EXPECT_EQ(shown, c.shown);
    EXPECT_LT(shown.size(), 500);
  }
}

}  // namespace
}  // namespace pos::settings
