// Tables written as a workbook and as CSV and read back: text cells never become formulas,
// numbers stay numbers, and a failed write leaves the target as it was.
#include "sheets/logic/sheet_writer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>

#include "support/zip_read.h"

namespace pos::sheets {
namespace {

// Writes one small table as a workbook, as CSV and through the replacing writer, then checks the
// bytes that reach the disk. The workbook test reads the zipped XML parts directly; the CSV test
// cuts off the byte order mark and splits the rest with parse_csv; the replacing test compares
// file contents and folder listings. The first three tests share this sample, so another title
// line, row or cell shifts their cell references and expected lists. The last test checks file
// names alone.
SheetTable sample() {
  SheetTable t;
  t.sheet_name = QStringLiteral("Sales by Customer");
  t.title_lines = {QStringLiteral("Sales by Customer"), QStringLiteral("2024-03-01 - 2024-03-10")};
  t.headings = {QStringLiteral("Customer"), QStringLiteral("Sale Amount")};
  t.rows = {{SheetCell::of_text("=1+1"), SheetCell::of_number(1500.25)},
            {SheetCell::of_text("Ali, \"the\" baker"), SheetCell::of_number(-3)},
            {SheetCell::of_text("العميل النقدي"), SheetCell::of_number(0)}};
  return t;
}

// The fields of a CSV text, quotes undone; enough for what csv_bytes writes.
QList<QStringList> parse_csv(const QString& text) {
  QList<QStringList> lines;
  QStringList fields;
  QString field;
  bool quoted = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (quoted) {
      // Inside quotes a doubled quote stands for one: the first is kept and the index skips the
      // second, so ""the"" comes back as "the". A single quote ends the quoted part instead.
      if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
        field += c;
        ++i;
      } else if (c == u'"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == u'"') {
      quoted = true;
    } else if (c == u',') {
      fields << field;
      field.clear();
    } else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
      // A line ends at CR LF together; a lone CR or LF is taken as part of the field.
      fields << field;
      lines << fields;
      fields.clear();
      field.clear();
      ++i;
    } else {
      field += c;
    }
  }
  // Text after the last CR LF is dropped, so a writer that left out the final line break would
  // show up as a missing last row.
  return lines;
}

TEST(SheetWriter, WorkbookHoldsTextsAsStringsAndAmountsAsNumbers) {
  QTemporaryDir dir;
  const QString path = dir.filePath("r.xlsx");
  SheetTable t = sample();
  t.right_to_left = true;
  write_xlsx(t, path);
  const QString xml = pos::test::unzip_member(path, "xl/worksheets/sheet1.xml");
  const QString strings = pos::test::unzip_member(path, "xl/sharedStrings.xml");
  EXPECT_TRUE(xml.contains("rightToLeft=\"1\""));
  // Two title lines, each merged over the two columns, and the headings in row 3 put the first
  // data row at 4; that is why 1500.25 is looked for in B4.
  EXPECT_TRUE(xml.contains("<mergeCell ref=\"A1:B1\"/>")) << xml.toStdString();
  EXPECT_TRUE(xml.contains("<mergeCell ref=\"A2:B2\"/>"));
  // No formula element may exist in the sheet, while the text =1+1 must appear unchanged among the
  // shared strings.
  EXPECT_FALSE(xml.contains("<f>"));
  EXPECT_TRUE(strings.contains("<t>=1+1</t>"));
  EXPECT_TRUE(strings.contains("العميل النقدي"));
  EXPECT_TRUE(xml.contains("<c r=\"B4\" s=\"3\"><v>1500.25</v></c>")) << xml.toStdString();
  EXPECT_TRUE(xml.contains("<v>-3</v>"));
}

TEST(SheetWriter, CsvHasBomQuotingAndFormulaGuard) {
  const QByteArray bytes = csv_bytes(sample());
  // Must hold before the next line, which cuts three bytes without looking at them.
  ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
  const QList<QStringList> lines = parse_csv(QString::fromUtf8(bytes.mid(3)));
  // The guard puts an apostrophe before the text =1+1 but leaves the number -3 bare; whole numbers
  // are written with ".0".
  const QList<QStringList> expected = {{"Sales by Customer"},          {"2024-03-01 - 2024-03-10"},
                                       {"Customer", "Sale Amount"},    {"'=1+1", "1500.25"},
                                       {"Ali, \"the\" baker", "-3.0"}, {"العميل النقدي", "0.0"}};
  EXPECT_EQ(lines, expected);
  for (const char* lead : {"+1", "-x", "@SUM", "\tx", "\rx"}) {
    SheetTable t;
    t.rows = {{SheetCell::of_text(QString::fromLatin1(lead))}};
    const QString text = QString::fromUtf8(csv_bytes(t).mid(3));
    // A field that has to be quoted starts with the quote mark, and the apostrophe then comes
    // second, so both openings count as guarded.
    EXPECT_TRUE(text.startsWith("'") || text.startsWith("\"'")) << lead;
  }
}

TEST(SheetWriter, ReplacingWritesWholeFileOrLeavesTheOldOne) {
  QTemporaryDir dir;
  const QString path = dir.filePath("out.csv");
  {
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
  }
  EXPECT_THROW(write_replacing(path,
                               [](const QString& temp) {
                                 // The temporary file is written in full before the throw, so the
                                 // test covers a failure with finished content waiting to replace
                                 // the old file.
                                 write_csv(sample(), temp);
                                 throw std::runtime_error("disk full");
                               }),
               std::runtime_error);
  QFile kept(path);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), "old");
  kept.close();
  // Hidden files are listed too, so a leftover temporary file with a dotted name would be noticed.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"out.csv"});

  write_replacing(path, [](const QString& temp) { write_csv(sample(), temp); });
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), csv_bytes(sample()));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"out.csv"});

  // A folder that does not exist: an error, no file.
  EXPECT_THROW(write_replacing(dir.filePath("missing/out.csv"),
                               [](const QString& temp) { write_csv(sample(), temp); }),
               std::runtime_error);
}

TEST(SheetWriter, SafeFileNames) {
  EXPECT_EQ(safe_file_name("sales_by_customer_20240310.xlsx"), "sales_by_customer_20240310.xlsx");
  // The run of Arabic letters and the space shrink to one underscore, and the slash becomes
  // another.
  EXPECT_EQ(safe_file_name("مبيعات 2024/03.csv"), "_2024_03.csv");
  EXPECT_EQ(safe_file_name("../x"), ".._x");
  EXPECT_EQ(safe_file_name(""), "report");
}

}  // namespace
}  // namespace pos::sheets
