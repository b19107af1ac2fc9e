/*
 * Checks read_csv on whole byte strings, through tables of named cases and one list of line
 * numbers. Well-formed input must give records of fields and no error; refused input must give the
 * kind of error and its line, and no records. Each failed check in the tables prints the case's
 * name, so a new rule can be pinned by adding a row.
 */
#include "core/csv.h"

#include <gtest/gtest.h>

#include "qstring_printer.h"

namespace pos {
namespace {

using Fields = std::vector<QStringList>;

// Leaves out the line numbers, so the cases below compare the fields alone.
Fields fields_of(const CsvReadResult& r) {
  Fields out;
  for (const CsvRecord& rec : r.records) out.push_back(rec.fields);
  return out;
}

TEST(ReadCsv, RecordsFromQuotingAndLineEnds) {
  struct Case {
    const char* name;
    QByteArray bytes;
    Fields want;
  };
  // A line with nothing on it makes no record, but ",," makes one of three empty fields and a line
  // of two spaces makes one of a single field. LF, CRLF and a lone CR each end a record outside
  // quotes and are kept as they are inside them.
  const Case cases[] = {
      {"plain LF", "a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}},
      {"CRLF", "a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}},
      {"CR alone", "a,b\r1,2\r", {{"a", "b"}, {"1", "2"}}},
      {"no final break", "a,b\n1,2", {{"a", "b"}, {"1", "2"}}},
      {"comma in quotes", "a\n\"x,y\"\n", {{"a"}, {"x,y"}}},
      {"doubled quote", "a\n\"say \"\"hi\"\"\"\n", {{"a"}, {"say \"hi\""}}},
      {"LF in quotes", "a,b\n\"one\ntwo\",3\n", {{"a", "b"}, {"one\ntwo", "3"}}},
      {"CRLF in quotes", "a\n\"one\r\ntwo\"\n", {{"a"}, {"one\r\ntwo"}}},
      {"empty quoted field", "a,b\n\"\",2\n", {{"a", "b"}, {"", "2"}}},
      {"empty fields kept", "a,b,c\n,,\n", {{"a", "b", "c"}, {"", "", ""}}},
      {"trailing comma", "a,b\n1,\n", {{"a", "b"}, {"1", ""}}},
      {"blank lines skipped", "a\n\n1\r\n\r\n\r2\n", {{"a"}, {"1"}, {"2"}}},
      {"spaces are content", "a\n  \n", {{"a"}, {"  "}}},
      {"quote inside unquoted kept", "a\n12\" pipe\n", {{"a"}, {"12\" pipe"}}},
      {"byte-order mark skipped",
       "\xEF\xBB\xBF"
       "barcode,name\n1,x\n",
       {{"barcode", "name"}, {"1", "x"}}},
      // Only the mark at the very start is the file's; a U+FEFF inside a field is content.
      {"byte-order mark at the start of a field kept",
       "a,b\n\xEF\xBB\xBFx,\xEF\xBB\xBF\n",
       {{"a", "b"}, {QString(QChar(0xFEFF)) + "x", QString(QChar(0xFEFF))}}},
      {"byte-order mark at the start of a quoted field kept",
       "a\n\"\xEF\xBB\xBF\xEF\xBB\xBFy\"\n",
       {{"a"}, {QString(QChar(0xFEFF)) + QChar(0xFEFF) + "y"}}},
      {"second byte-order mark after the file's kept",
       "\xEF\xBB\xBF\xEF\xBB\xBF"
       "a\n1\n",
       {{QString(QChar(0xFEFF)) + "a"}, {"1"}}},
      {"Arabic text",
       "name\n\xD8\xB9\xD8\xB5\xD9\x8A\xD8\xB1\n",
       {{"name"}, {QString::fromUtf8("عصير")}}},
      {"empty file", "", {}},
  };
  for (const Case& c : cases) {
    const CsvReadResult r = read_csv(c.bytes);
    EXPECT_FALSE(r.error) << c.name;
    EXPECT_EQ(fields_of(r), c.want) << c.name;
  }
}

TEST(ReadCsv, RecordsKnowTheLineTheyStartOn) {
  const CsvReadResult r = read_csv("h\n\"a\nb\nc\"\n\nx\r\ny\r");
  ASSERT_FALSE(r.error);
  std::vector<int> lines;
  for (const CsvRecord& rec : r.records) lines.push_back(rec.line);
  EXPECT_EQ(lines, (std::vector<int>{1, 2, 6, 7}));
}

TEST(ReadCsv, RefusesWhatIsNotWellFormedTextNamingTheLine) {
  struct Case {
    const char* name;
    QByteArray bytes;
    CsvError::Kind kind;
    int line;
  };
  const Case cases[] = {
      {"Latin-1 byte", "a\nok\nd\xE9j\xE0\n", CsvError::Kind::not_text, 3},
      {"truncated sequence at the end", "a\n\xD8", CsvError::Kind::not_text, 2},
      {"overlong slash", "a\r\n\xC0\xAF\r\n", CsvError::Kind::not_text, 2},
      {"surrogate", "a\n\xED\xA0\x80\n", CsvError::Kind::not_text, 2},
      {"past U+10FFFF", "a\n\xF4\x90\x80\x80\n", CsvError::Kind::not_text, 2},
      {"NUL byte", QByteArray("a\nb\0c\n", 6), CsvError::Kind::not_text, 2},
      {"workbook", QByteArray("PK\x03\x04\x14\x00\x06\x00", 8), CsvError::Kind::not_text, 1},
      {"unclosed quote names its opening line", "a\n1\n\"open\nstill\n",
       CsvError::Kind::unclosed_quote, 3},
      {"text after closing quote", "a,b\n\"x\"y,2\n", CsvError::Kind::text_after_quote, 2},
  };
  for (const Case& c : cases) {
    const CsvReadResult r = read_csv(c.bytes);
    // Must stop the test on failure, because the next checks dereference the error.
    ASSERT_TRUE(r.error) << c.name;
    EXPECT_EQ(r.error->kind, c.kind) << c.name;
    EXPECT_EQ(r.error->line, c.line) << c.name;
    // Records read before the error are not handed back either, so a caller never gets part of a
    // file.
    EXPECT_TRUE(r.records.empty()) << c.name;
  }
}

}  // namespace
}  // namespace pos
