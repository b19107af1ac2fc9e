#include "core/colon_label.h"

#include <gtest/gtest.h>

#include "core/translator.h"
#include "qstring_printer.h"

namespace pos {
namespace {

// Arabic again after each test, as every other test expects.
struct Language {
  explicit Language(const char* code) { translator().set_language(code); }
  ~Language() { translator().set_language("ar"); }
};

// "<" stands for a right-to-left mark, so the Arabic cases stay readable.
QString marked(const char* text) {
  return QString::fromUtf8(text).replace(QLatin1Char('<'), QChar(0x200F));
}

// A label alone, a label a line goes on after, and a label with its value, in each language;
// a name that already ends with its colon, in whatever form, is closed once.
TEST(ColonLabel, ClosesANameAsItsLanguageWritesIt) {
  struct Case {
    const char* lang;
    const char* name;
    const char* label;
    const char* closed;
    const char* line;
  };
  const Case cases[] = {
      {"en", "Paid", "Paid:", "Paid:", "Paid: 5.00"},
      {"fr", "Payé", "Payé :", "Payé :", "Payé : 5.00"},
      {"ar", "المدفوع", "<المدفوع:<", "المدفوع:", "المدفوع: 5.00"},
      {"en", "Paid:", "Paid:", "Paid:", "Paid: 5.00"},
      {"fr", "Payé:", "Payé :", "Payé :", "Payé : 5.00"},
      {"fr", "Payé : ", "Payé :", "Payé :", "Payé : 5.00"},
      {"fr", "Total\xef\xbc\x9a", "Total :", "Total :", "Total : 5.00"},
      {"ar", "<المدفوع:<", "<المدفوع:<", "المدفوع:", "المدفوع: 5.00"},
      // A name that starts in Latin letters keeps its colon at its Arabic end too.
      {"ar", "API مفتاح", "<API مفتاح:<", "API مفتاح:", "API مفتاح: 5.00"},
      {"fr", "", "", "", "5.00"},
      {"ar", "", "", "", "5.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lang) + " " + c.name);
    Language lang(c.lang);
    const QString name = marked(c.name);
    EXPECT_TEXT_EQ(colon_label(name), marked(c.label));
    EXPECT_TEXT_EQ(colon_closed(name), marked(c.closed));
    EXPECT_TEXT_EQ(colon_line(name, QStringLiteral("5.00")), marked(c.line));
  }
}

}  // namespace
}  // namespace pos
