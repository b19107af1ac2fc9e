// A name from outside that holds direction controls it never closes, or closing marks of
// nothing it opened, stays inside its fence in every document: the text after it keeps its
// place and the name reads as one.
#include <gtest/gtest.h>

#include "core/translator.h"
#include "printing/logic/print_primitives.h"
#include "printing_fixture.h"
#include "support/reading_order.h"

namespace pos::test {
namespace {

class FencedNamesTest : public PrintingTest {};

const QString kFsi(QChar(0x2068)), kPdi(QChar(0x2069));

std::string codes(const QString& text) {
  std::string out;
  for (const QChar c : text)
    out += " U+" + QString::number(c.unicode(), 16).toUpper().toStdString();
  return out;
}

TEST_F(FencedNamesTest, ControlsLeftOpenOrClosingNothingEndInsideTheFence) {
  const struct {
    const char* control;  // between the name and " 12"
    QString inside;       // what the fence holds, the name being "N"
  } cases[] = {
      {"\u2067", QString::fromUtf8("N\u2067 12") + kPdi},  // isolate left open
      {"\u2066", QString::fromUtf8("N\u2066 12") + kPdi},
      {"\u2068", QString::fromUtf8("N\u2068 12") + kPdi},
      {"\u2069", QString::fromUtf8("N 12")},        // closes the fence
      {"\u202E", QString::fromUtf8("N\u202E 12")},  // an override ends with the fence
      {"\u202C", QString::fromUtf8("N 12")},        // closes nothing
      {"\u2066\u202B", QString::fromUtf8("N\u2066\u202B 12") + kPdi},
      {"\u202B\u2067\u202C", QString::fromUtf8("N\u202B\u2067 12") + kPdi},  // not past an isolate
      {"\u2067\u202A\u2069\u2069", QString::fromUtf8("N\u2067\u202A\u2069 12")},
  };
  const struct {
    const char* lang;
    const char* name;
    const char* before;
    const char* after;
    bool rtl;
  } documents[] = {
      {"ar", "Karim", "العميل", "مدين", true},
      {"en", "كريم", "Customer", "owes", false},
      {"fr", "كريم", "Client", "doit", false},
  };
  for (const auto& d : documents) {
    set_language(d.lang);
    const QString name = QString::fromUtf8(d.name);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(d.lang) + codes(QString::fromUtf8(c.control)));
      const QString fenced = printing::isolated(name + QString::fromUtf8(c.control) + " 12");
      QString inside = c.inside;
      inside.replace('N', name);
      EXPECT_EQ(fenced, kFsi + inside + kPdi);
      const QString line =
          QString::fromUtf8(d.before) + ": " + fenced + " " + QString::fromUtf8(d.after);
      // The line's words around the name, in the document's direction; the name whole, in its
      // own.
      EXPECT_TRUE(reads_in_order(
          line, {QString::fromUtf8(d.before), name, QString::fromUtf8(d.after)}, d.rtl));
      EXPECT_TRUE(reads_in_order(line, {name, "12"}, !d.rtl));
    }
  }
}

}  // namespace
}  // namespace pos::test
