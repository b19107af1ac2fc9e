// The shortage workbook read back from the file: sheet name, direction, the merged title, the
// heading fill, widths, string cells for every text, and the file name.
#include "manufacturing/logic/requirements_sheet.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "support/language_guard.h"
#include "support/temp_program_dir.h"
#include "support/zip_read.h"

namespace pos::manufacturing {
namespace {

TEST(RequirementsSheet, TheWorkbookHoldsTheListAsTheShopReadsIt) {
  pos::test::TempProgramDir dir;
  for (const char* lang : {"ar", "fr"}) {
    pos::test::LanguageGuard guard(lang);
    const std::vector<ShortageItem> items = {{"=1+1", 7.0, 2.0, 5.0}, {"Sucre", 12.5, 0, 12.5}};
    const RequirementsSheet sheet = requirements_sheet("Gâteau", 5, items);
    const QString path = dir.file(QStringLiteral("req_%1.xlsx").arg(lang));
    write_requirements_xlsx(sheet, path);
    const QString book = pos::test::unzip_member(path, "xl/workbook.xml");
    const QString xml = pos::test::unzip_member(path, "xl/worksheets/sheet1.xml");
    const QString styles = pos::test::unzip_member(path, "xl/styles.xml");
    const QString strings = pos::test::unzip_member(path, "xl/sharedStrings.xml");
    if (QString::fromLatin1(lang) == "fr") {
      // "Liste des besoins de fabrication" has 32 characters: the sheet keeps 31.
      EXPECT_TRUE(book.contains("name=\"Liste des besoins de fabricatio\"")) << book.toStdString();
      EXPECT_FALSE(xml.contains("rightToLeft=\"1\""));
    } else {
      EXPECT_TRUE(xml.contains("rightToLeft=\"1\""));
    }
    EXPECT_TRUE(xml.contains("<mergeCell ref=\"A1:D1\"/>"));
    EXPECT_TRUE(styles.contains("FF720EEC"));
    EXPECT_TRUE(strings.contains("=1+1"));  // a text, never a formula
    EXPECT_FALSE(xml.contains("<f>"));
    EXPECT_TRUE(xml.contains("<v>12.5</v>"));
    // Widths: the title line plus 4 in A; "12.5"/headings in the others.
    EXPECT_EQ(sheet.widths[0], sheet.title_line.size() + 4);
    EXPECT_TRUE(xml.contains(QStringLiteral("width=\"%1").arg(sheet.widths[0])))
        << xml.toStdString();
  }
}

TEST(RequirementsSheet, FileNamesDropTheCharactersPathsCannotHold) {
  pos::test::LanguageGuard en("en");
  const QDateTime at(QDate(2026, 3, 4), QTime(5, 6, 7));
  EXPECT_EQ(requirements_file_name("Jar 1/2", at),
            "Production Requirements List_Jar 12_20260304_050607.xlsx");
  EXPECT_EQ(requirements_file_name("\\/:*?\"<>|", at),
            "Production Requirements List__20260304_050607.xlsx");
  EXPECT_EQ(requirements_file_name("../../x", at),
            "Production Requirements List_....x_20260304_050607.xlsx");
}

TEST(RequirementsSheet, AnUnwritablePathIsAnError) {
  EXPECT_THROW(write_requirements_xlsx(requirements_sheet("A", 1, {}), "/nonexistent/dir/x.xlsx"),
               std::runtime_error);
}

}  // namespace
}  // namespace pos::manufacturing
