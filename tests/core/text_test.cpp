/*
 * Pins down the exact results of the text helpers: numbers written and read, placeholders filled,
 * lines and records split, control characters dropped, JSON written and parsed, and dates checked.
 * Many tests walk a table of inputs with the wanted result beside each. Where two routes lead to
 * one result, such as QString and UTF-8 bytes, or json::Writer and json::dump, the tests hold them
 * against each other. The line record tests build on one another: split_line_records is first
 * checked against plain splitting, then serves as the measure for the byte reader called through
 * byte_records, which reports in the same list form. Random inputs come from generators with fixed
 * seeds.
 */
#include "core/text.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <random>

#include "core/clock.h"
#include "core/json.h"
#include "support/test_clock.h"

namespace pos {
namespace {

TEST(NumberText, ShortestRoundTripWithPointAndExponentBounds) {
  // The pairs sit on both sides of the switch to exponent form: 0.0001 is still written out while
  // 1e-5 becomes "1e-05", and 9999999999999998.0 is written out while 1e16 becomes "1e+16". A
  // whole value keeps its ".0" and an exponent has at least two digits, so any stored or compared
  // text depends on these exact forms.
  const std::pair<double, const char*> cases[] = {
      {150.0, "150.0"},
      {2.0, "2.0"},
      {2295000.0, "2295000.0"},
      {0.1, "0.1"},
      {0.1 + 0.2, "0.30000000000000004"},
      {-2.5, "-2.5"},
      {1e-4, "0.0001"},
      {1e-5, "1e-05"},
      {1.5e-7, "1.5e-07"},
      {1e16, "1e+16"},
      {9999999999999998.0, "9999999999999998.0"},
      {1.25e20, "1.25e+20"},
      {0.0, "0.0"},
      {123456.789, "123456.789"},
      {1e300, "1e+300"},
  };
  for (const auto& [v, want] : cases) EXPECT_EQ(number_text(v), QString(want)) << want;
  EXPECT_EQ(number_text(INFINITY), "inf");
  EXPECT_EQ(number_text(std::nan("")), "nan");
}

TEST(ParseNumber, AcceptsArabicIndicDigitsAndSpacesRefusesTheRest) {
  struct Case {
    const char* text;
    std::optional<double> want;
  };
  // Blanks are dropped at the ends but refused inside, so " 12.5 " reads as 12.5 and "1 000" does
  // not read. A comma is no decimal point, and the words "inf" and "nan" are refused even though
  // number_text writes them.
  const Case cases[] = {
      {"12", 12.0},
      {" 12.5 ", 12.5},
      {"-3", -3.0},
      {"+4", 4.0},
      {"\u0661\u0662\u0663", 123.0},
      {"\u0661.\u0665", 1.5},
      {"1e3", 1000.0},
      {".5", 0.5},
      {"5.", 5.0},
      {"12,5", std::nullopt},
      {"abc", std::nullopt},
      {"", std::nullopt},
      {"  ", std::nullopt},
      {"1.2.3", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"1e", std::nullopt},
      {"--1", std::nullopt},
      {"1 000", std::nullopt},
  };
  for (const Case& c : cases) {
    // Optionals compare by presence before value, so a refused text cannot pass for one that reads
    // as 0.
    EXPECT_EQ(parse_number(QString::fromUtf8(c.text)), c.want) << c.text;
    // Stored texts read as bytes follow the very same rules.
    EXPECT_EQ(parse_number(std::string_view(c.text)), c.want) << c.text;
  }
  // The ends may also hold a tab or a line feed, not just spaces.
  EXPECT_EQ(parse_number(std::string_view("\t7\n")), 7.0);
  EXPECT_EQ(parse_number(std::string_view("\u00A08")), 8.0);  // after a no-break space
}

// The inputs include digit counts around 15 and 16, and values with no exact double:
// 9007199254740993 is 2^53 + 1, which lies halfway between two doubles and rounds to the even one,
// 9007199254740992.
TEST(ParseNumber, StoredBytesReadAsTheNearestDouble) {
  // Short plain decimals take a quicker road than the rest: both must give the same double.
  const char* const cases[] = {
      "0.1",
      "0.2",
      "0.3",
      "24",
      "1.005",
      "2.675",
      "-0",
      "-0.0",
      "+0.5",
      "007.50",
      "5.",
      "99.99",
      "123456789012345",
      "1234567890123456",
      "9007199254740993",
      "0.000000000000001",
      "0.1234567890123456",
      "123456.7890123",
      "-98765.4321",
      "1e2",
      "4.35",
      "1.15",
      "0.015",
  };
  for (const char* text : cases) {
    const auto got = parse_number(std::string_view(text));
    ASSERT_TRUE(got) << text;
    // The standard's locale-free reading, correctly rounded.
    const std::string_view digits = text[0] == '+' ? std::string_view(text + 1) : text;
    double want = 0;
    // from_chars takes no leading plus, so the sign had to be cut off first; with "+0.5" passed
    // whole, want would stay at 0.
    std::from_chars(digits.data(), digits.data() + digits.size(), want);
    // The comparison is exact on purpose: a tolerance of a few units in the last place would let a
    // wrongly rounded result through.
    EXPECT_EQ(*got, want) << text;
    // Minus zero equals zero under ==, so the sign needs its own check for "-0" and "-0.0".
    EXPECT_EQ(std::signbit(*got), std::signbit(want)) << text;
    EXPECT_EQ(parse_number(QString::fromLatin1(text)), *got) << text;
  }
}

// Digits are read as numbers whatever the keyboard typed them in; other number signs are no
// digits.
TEST(TypedDigits, EveryScriptsDecimalDigitsReadAsTheirNumber) {
  struct Case {
    const char* script;
    QString typed;
    QString ascii;  // to_ascii_digits
    // Empty when the text is not a whole number even after its digits are converted, as with
    // "T7-b" or a superscript two, which to_ascii_digits leaves as it is.
    std::optional<qint64> whole;
  };
  const Case cases[] = {
      {"ASCII", "12", "12", 12},
      {"Arabic-Indic", QString::fromUtf8("\u0661\u0662"), "12", 12},
      {"Eastern Arabic-Indic (Persian)", QString::fromUtf8("\u06F1\u06F2"), "12", 12},
      {"fullwidth", QString::fromUtf8("\uFF11\uFF12"), "12", 12},
      {"Devanagari", QString::fromUtf8("\u0967\u0968"), "12", 12},
      {"Bengali", QString::fromUtf8("\u09E7\u09E8"), "12", 12},
      {"beyond the first plane (mathematical bold)", QString::fromUtf8("\U0001D7CF\U0001D7D0"),
       "12", 12},
      {"mixed scripts", QString::fromUtf8("1\uFF12\u0663"), "123", 123},
      {"with letters around", QString::fromUtf8("T\uFF17-b"), "T7-b", std::nullopt},
      {"superscript", QString::fromUtf8("1\u00B2"), QString::fromUtf8("1\u00B2"), std::nullopt},
      {"circled", QString::fromUtf8("\u2460"), QString::fromUtf8("\u2460"), std::nullopt},
      {"Roman numeral", QString::fromUtf8("\u216B"), QString::fromUtf8("\u216B"), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(to_ascii_digits(c.typed), c.ascii);
    EXPECT_EQ(parse_int(c.typed), c.whole);
    // The wanted double is derived from whole: 12 becomes 12.0, and a text parse_int refuses must
    // be refused here as well. A row holding a fraction would break this rule, so the fraction is
    // tested after the loop.
    EXPECT_EQ(parse_number(c.typed), c.whole ? std::optional<double>(*c.whole) : std::nullopt);
    EXPECT_EQ(parse_number(std::string_view(c.typed.toStdString())),
              c.whole ? std::optional<double>(*c.whole) : std::nullopt);
  }
  // A fullwidth one and a Devanagari five around an ASCII point: the scripts may differ within one
  // number.
  EXPECT_EQ(parse_number(QString::fromUtf8("\uFF11.\u096B")), 1.5);
}

TEST(ParseInt, WholeNumbersOnly) {
  EXPECT_EQ(parse_int(" 42 "), 42);
  EXPECT_EQ(parse_int(QString::fromUtf8("\u0660\u0669")), 9);
  EXPECT_EQ(parse_int("-7"), -7);
  // A fraction part is refused even when it is zero; parse_int does not round or cut.
  EXPECT_EQ(parse_int("12.0"), std::nullopt);
  EXPECT_EQ(parse_int("x1"), std::nullopt);
  // Twenty digits exceed what a qint64 holds (about 9.2e18), and the result is empty, not a
  // wrapped or clamped number.
  EXPECT_EQ(parse_int("99999999999999999999"), std::nullopt);
}

TEST(ParseAmount, NumbersUpToTheLargestAmountEitherSide) {
  struct Case {
    const char* text;
    std::optional<double> want;
    // Tells the two reasons for an empty result apart: true for a number that is too large, false
    // for a text that is no number at all. "-2e12" and "abc" both give no amount, but only the
    // first is out of range.
    bool out_of_range;
  };
  // The limit of 1e12 itself is still accepted on either side of zero; half a unit more,
  // 1000000000000.5, is already refused.
  const Case cases[] = {
      {"1e12", 1e12, false},
      {"-1000000000000", -1e12, false},
      {" ١٢ ", 12.0, false},
      {"۱۲.۵", 12.5, false},  // the extended digits of Persian keyboards
      {"12.5", 12.5, false},
      {"1000000000000.5", std::nullopt, true},
      {"-2e12", std::nullopt, true},
      {"1e308", std::nullopt, true},
      {"abc", std::nullopt, false},
      {"", std::nullopt, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parse_amount(QString::fromUtf8(c.text)), c.want) << c.text;
    EXPECT_EQ(amount_text_out_of_range(QString::fromUtf8(c.text)), c.out_of_range) << c.text;
  }
  // NaN has to be named here because it compares false with everything: a range check written as
  // "refuse if greater than the limit" would let it pass. The last value is 1000000100000, a
  // little over the limit.
  for (const double v :
       {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(), 1e12 * 1.0000001})
    EXPECT_FALSE(amount_in_range(v)) << v;
}

TEST(FormatBraces, PlaceholderForms) {
  struct Case {
    const char* pattern;
    QVariantList args;
    QVariantMap named;
    // Empty when the pattern cannot be filled; a partly filled text is never the wanted result.
    std::optional<QString> want;
  };
  // Spare arguments are fine, but a placeholder without its argument fails the whole call, as "{0}
  // {1}" does with one argument. Mixing "{}" with "{0}" fails too, and so does a single brace; a
  // literal brace is written doubled. A double argument is written with its point, so 500.0 gives
  // "500.0" and not "500".
  const Case cases[] = {
      {"{} and {}", {"a", "b"}, {}, QString("a and b")},
      {"{1} before {0}", {"a", "b"}, {}, QString("b before a")},
      {"{0}{0}", {7}, {}, QString("77")},
      {"x {name}", {}, {{"name", "N"}}, QString("x N")},
      {"{{literal}} {0}", {1}, {}, QString("{literal} 1")},
      {"amount {0}", {500.0}, {}, QString("amount 500.0")},
      {"unused ok", {1, 2}, {}, QString("unused ok")},
      {"{0} {1}", {1}, {}, std::nullopt},
      {"{} {0}", {1, 2}, {}, std::nullopt},
      {"{name}", {1}, {}, std::nullopt},
      {"open {", {1}, {}, std::nullopt},
      {"close }", {1}, {}, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(format_braces(c.pattern, c.args, c.named), c.want) << c.pattern;
}

TEST(SplitLines, BreakForms) {
  // "\r\n" counts as one break; taken as two it would leave an empty line between "b" and "c".
  EXPECT_EQ(split_lines("a\nb\r\nc\rd"), QStringList({"a", "b", "c", "d"}));
  // A break at the very end closes the last line and opens no new one, whereas an empty line in
  // the middle is kept.
  EXPECT_EQ(split_lines("a\n"), QStringList({"a"}));
  EXPECT_EQ(split_lines("a\n\nb"), QStringList({"a", "", "b"}));
  EXPECT_TRUE(split_lines("").isEmpty());
}

TEST(WithoutControlCharacters, DropsControlsAndDirectionTurnsKeepsJoinersAndLetters) {
  // The NUL is added as a QChar because a string literal would end at it. The two joiners, 0x200D
  // and 0x200C, must survive because they change how letters connect, although they are as
  // invisible as the direction marks that are dropped.
  const std::vector<std::pair<QString, QString>> cases = {
      {QString("1") + QChar(0) + "2", "12"},
      {"a\tb\r\nc\x7f", "abc"},
      {QString(QChar(0x202E)) + "21" + QChar(0x202C), "21"},                   // override, pop
      {QString(QChar(0x2067)) + "١٢" + QChar(0x2069), "١٢"},                   // isolate
      {QString(QChar(0x200F)) + "x" + QChar(0x200E) + QChar(0x061C), "x"},     // marks
      {QString("a") + QChar(0x85) + QChar(0x9f) + QChar(0x2028) + "b", "ab"},  // C1, separator
      {QString("لا") + QChar(0x200D) + QChar(0x200C) + "م",
       QString("لا") + QChar(0x200D) + QChar(0x200C) + "م"},
      {"Table 7 ✓ 🍽️", "Table 7 ✓ 🍽️"},
      {"", ""},
  };
  for (const auto& [in, out] : cases)
    EXPECT_EQ(without_control_characters(in), out) << in.toStdString();
}

TEST(OrderedJson, WritesInInsertionOrderWithSpacesAndRawUnicode) {
  json::Value v = json::Value::object({{"z", 1}, {"a", 2.0}, {"name", "قهوة \"x\"\n"}});
  v.set("list", json::Value::array({1, 0.5, true, nullptr}));
  // Setting a key that is already there replaces its value and keeps its place, so "z" is still
  // written first. The integer 1 and the double 2.0 also stay distinct kinds: one is written
  // without a point, the other with it.
  v.set("z", 3);
  EXPECT_EQ(json::dump(v),
            QString::fromUtf8(
                R"({"z": 3, "a": 2.0, "name": "قهوة \"x\"\n", "list": [1, 0.5, true, null]})"));
  EXPECT_EQ(json::dump(json::Value::array()), "[]");
  EXPECT_EQ(json::dump(json::Value::object()), "{}");
}

TEST(OrderedJson, ParseKeepsOrderAndRoundTrips) {
  const QString text =
      QString::fromUtf8(R"({"b": [1, 2.5, "\u0628"], "a": {"y": null, "x": false}})");
  auto v = json::parse(text);
  ASSERT_TRUE(v);
  EXPECT_EQ(json::dump(*v),
            QString::fromUtf8(R"({"b": [1, 2.5, "ب"], "a": {"y": null, "x": false}})"));
  for (const char* bad : {"", "{", "[1,]", "{\"a\" 1}", "nul", "[1] x", "\"open"})
    EXPECT_FALSE(json::parse(bad)) << bad;
}

// A number no double holds is a number still: the text around it reads, and its value is what
// "Infinity" gives, or zero, with its sign, for its reader to refuse.
TEST(OrderedJson, ANumberBeyondADoubleReadsAsInfinityOrZero) {
  // The size of the whole number decides, not its exponent alone: 0.0001e313 is 1e309, above the
  // largest double of about 1.8e308, and 100000e-330 is 1e-325, below half the smallest one of
  // about 4.9e-324. 1e308 still fits and keeps its value.
  const struct {
    const char* number;
    double value;
  } cases[] = {
      {"1e999", INFINITY},      {"-1e999", -INFINITY}, {"1E+400", INFINITY},
      {"0.0001e313", INFINITY}, {"1e-999", 0.0},       {"-1e-999", -0.0},
      {"100000e-330", 0.0},     {"0.00001e-320", 0.0}, {"1e308", 1e308},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    const auto v = json::parse(QStringLiteral(R"({"debt": %1, "name": "Samir"})").arg(c.number));
    ASSERT_TRUE(v);
    const json::Value* debt = v->find("debt");
    ASSERT_TRUE(debt && debt->is_double());
    EXPECT_EQ(debt->as_double(), c.value);
    // Needed for "-1e-999", since -0.0 and 0.0 are equal in the check above.
    EXPECT_EQ(std::signbit(debt->as_double()), std::signbit(c.value));
    EXPECT_EQ(v->find("name")->as_string(), "Samir");
  }
  // Being lenient about size must not make the parser lenient about form: a huge exponent does not
  // excuse a second point or a trailing letter.
  for (const char* bad : {"1e", "1e+", "-", "1.2.3e999", "1e999x"})
    EXPECT_FALSE(json::parse(QStringLiteral("[%1]").arg(bad))) << bad;
}

// Small objects are scanned, larger ones indexed: both keep order and find every key.
TEST(OrderedJson, LargeObjectsKeepOrderAndReplaceInPlace) {
  for (int keys : {3, 7, 8, 9, 300}) {
    QString text = "{";
    for (int i = 0; i < keys; ++i) text += QString("\"k%1\": %1, ").arg(i);
    // Repeats a key on purpose. With three keys the text is {"k0": 0, "k1": 1, "k2": 2, "k1":
    // "again"}: the later value wins, but k1 stays second and the object still has three members.
    text += "\"k1\": \"again\"}";
    auto v = json::parse(text);
    ASSERT_TRUE(v) << keys;
    ASSERT_EQ(v->as_object().size(), size_t(keys)) << keys;
    int i = 0;
    for (const auto& [k, item] : v->as_object()) EXPECT_EQ(k, QString("k%1").arg(i++)) << keys;
    EXPECT_EQ(v->find("k1")->as_string(), "again") << keys;
    // The smallest count is 3, so the last key is never k1, whose value is now a string and not an
    // integer.
    EXPECT_EQ(v->find(QString("k%1").arg(keys - 1))->as_int(), keys - 1) << keys;
    EXPECT_EQ(v->find("missing"), nullptr) << keys;
    // Adding after parsing checks that lookup and order still agree once the object has grown by
    // one.
    v->set("new", 1);
    EXPECT_EQ(std::prev(v->as_object().end())->first, "new") << keys;
    EXPECT_EQ(v->find("new")->as_int(), 1) << keys;
  }
}

// The writer and dump must give the same bytes: stored bodies and the service read either.
TEST(OrderedJson, WriterWritesWhatDumpWrites) {
  const json::Value nested = json::Value::object(
      {{"a", json::Value::array({1, -2.5, 1e16, 1e-05, 0.1, -0.0, nullptr, false})},
       {"b", json::Value::object({{"c", json::Value::array()}, {"d", json::Value::object()}})},
       {"e", QString::fromUtf8("قهوة \"x\"\n\t\\ \x01\x1f")}});
  json::Writer w;
  w.value(nested);
  // The writer yields UTF-8 bytes while dump yields a QString, so the latter is converted before
  // comparing.
  EXPECT_EQ(w.take(), json::dump(nested).toUtf8());

  struct Case {
    std::string_view stored;  // UTF-8 as a database hands it back
    const char* text;         // the same through QString
  };
  // The last text needs its length given, because a view built from the bare literal would stop at
  // the NUL. Its second member is null for the same reason, and the check against it is skipped.
  const Case cases[] = {
      {"plain", "plain"},
      {"\"quoted\" \\ \b\f\r", "\"quoted\" \\ \b\f\r"},
      {"\xd9\x82\xd9\x87\xd9\x88\xd8\xa9", "\xd9\x82\xd9\x87\xd9\x88\xd8\xa9"},
      {"bad \xff\xfe byte", "bad \xff\xfe byte"},
      {std::string_view("nul\0in", 6), nullptr},
  };
  for (const Case& c : cases) {
    json::Writer bytes;
    bytes.begin_array();
    bytes.utf8(c.stored);
    bytes.value(qint64(-7));
    bytes.value(NAN);
    bytes.end_array();
    // Bytes that are not valid UTF-8 turn into replacement characters here, so for "bad \xff\xfe
    // byte" the writer is expected to put out the same replacements and not the raw bytes.
    const QString text = QString::fromUtf8(c.stored.data(), qsizetype(c.stored.size()));
    if (c.text) {
      EXPECT_EQ(text, QString::fromUtf8(c.text));
    }
    // The two numbers after the text bring the commas into the comparison, and also how both sides
    // write NaN, for which JSON has no form of its own.
    EXPECT_EQ(bytes.take(),
              json::dump(json::Value::array({text, qint64(-7), double(NAN)})).toUtf8())
        << c.stored;
  }
}

// An answer's flag or optional part, read through either JSON reader: only a value holding
// something says yes.
TEST(JsonSaysYes, AbsentNullFalseZeroAndEmptySayNo) {
  // Strings are judged by whether they are empty, not by what they say: "0", "false" and a single
  // space all count as yes. Likewise an array or object counts once it holds anything, even a null
  // or another empty array.
  const std::pair<const char*, bool> cases[] = {
      {"null", false}, {"false", false}, {"0", false},
      {"0.0", false},  {"-0.0", false},  {"\"\"", false},
      {"[]", false},   {"{}", false},    {"true", true},
      {"1", true},     {"-2", true},     {"0.5", true},
      {"\"0\"", true}, {"\" \"", true},  {"\"false\"", true},
      {"[0]", true},   {"[[]]", true},   {"{\"a\": null}", true},
  };
  for (const auto& [text, yes] : cases) {
    const QString body = QStringLiteral("{\"v\": %1}").arg(QString::fromUtf8(text));
    const auto ours = json::parse(body);
    ASSERT_TRUE(ours) << text;
    EXPECT_EQ(json::says_yes(ours->find(QStringLiteral("v"))), yes) << text;
    const QJsonObject qt = QJsonDocument::fromJson(body.toUtf8()).object();
    // Makes sure the Qt parser really read the value; a failed parse would give an empty object,
    // and the rows expecting no would then pass for the wrong reason.
    ASSERT_TRUE(qt.contains(QStringLiteral("v"))) << text;
    EXPECT_EQ(json::says_yes(qt.value(QStringLiteral("v"))), yes) << text;
  }
  const json::Value empty = json::Value::object();
  // For an absent key, find gives a null pointer here and QJsonObject::value gives an undefined
  // value, so says_yes has to take both.
  EXPECT_FALSE(json::says_yes(empty.find(QStringLiteral("v"))));
  EXPECT_FALSE(json::says_yes(QJsonObject().value(QStringLiteral("v"))));
}

TEST(LineRecords, HostileFieldsReadBackExactly) {
  // The fields hold the separators themselves, the escape sign, and blanks at their ends, where a
  // space next to a bar could be taken for part of " | ". A list of one record with one empty
  // field is left out: it joins to an empty text, which reads back as no records.
  const QList<QList<QStringList>> cases = {
      {{"Combo | ", "", " Large"}, {"x"}},
      {{"Combo", "1.0"}, {"| Large"}},
      {{"barcode", "12 |"}, {"next", "13"}},
      {{"a\\"}, {"\\#"}, {"\\|"}, {"\\\\"}},
      {{"|||", "# #", " | | ", "| "}},
      {{" ", "  "}, {""}, {"", ""}},
      {{"ends with a space "}, {" starts with one"}},
      {{"قهوة (كرتون)", "2.0", "90.00", "180.00", "611"}},
  };
  for (const QList<QStringList>& records : cases) {
    const QString text = join_line_records(records);
    EXPECT_EQ(split_line_records(text), records) << text.toStdString();
  }
  EXPECT_EQ(join_line_records({}), "");
  EXPECT_TRUE(split_line_records("").isEmpty());
}

// Texts stored before the escape split as the first " | " and every "#" always split them.
TEST(LineRecords, EarlierTextsReadAsBefore) {
  const QString earlier[] = {
      "Soda#2.0#90.00#180.00#111 | Loose#1.5#2.00#3.00#",
      QString::fromUtf8("A＃1 ｜ B#0.25#4.00#1.00#333"),
      "Combo | | Large#1.0",
      "12 | | next#1",
      "A|B#1 |x#2 | C",
      "a  | b |",
      "one",
      "x#y\\z",
  };
  for (const QString& text : earlier) {
    QList<QStringList> before;
    // Plain splitting is the reference. "Combo | | Large#1.0" is cut at the first " | ", and the
    // "| Large" left over has no blank before its bar, so it stays a field: {"Combo"}, {"| Large",
    // "1.0"}. In "x#y\z" the backslash stands before an ordinary letter and is kept.
    for (const QString& record : text.split(" | ")) before << record.split('#');
    EXPECT_EQ(split_line_records(text), before) << text.toStdString();
  }
}

// Runs the byte reader over the UTF-8 form of a text and gathers what it reports into the list
// form split_line_records returns, so that the two can be compared directly. bars chooses which
// bars end a record.
QList<QStringList> byte_records(const QString& text, LineBars bars = LineBars::spaced) {
  const QByteArray utf8 = text.toUtf8();
  QList<QStringList> records;
  each_line_record(
      std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())),
      [&](const LineFields& fields) {
        // The fields arrive as views of bytes, so they are copied into strings before the callback
        // returns; the result then depends on neither fields nor utf8.
        QStringList record;
        for (size_t i = 0; i < fields.size(); ++i) {
          record << QString::fromUtf8(fields[i].data(), static_cast<qsizetype>(fields[i].size()));
        }
        records << record;
      },
      bars);
  return records;
}

// The byte reader cuts every text, stored or odd, into the records split_line_records gives.
TEST(LineRecordBytes, ReadLikeTheTextReader) {
  // Among these are bars lacking a blank on one side, separators that overlap as in " | | ", runs
  // of backslashes before a bar, a backslash at the very end, and a record with eleven fields.
  const QString texts[] = {
      "",
      "one",
      "Soda#2.0#90.00#180.00#111 | Loose#1.5#2.00#3.00#",
      QString::fromUtf8("A＃1 ｜ B#0.25#4.00#1.00#333"),
      QString::fromUtf8("قهوة (كرتون)#2.0#90.00#180.00#611 | حليب#1#1#1"),
      "Combo | | Large#1.0",
      " | ",
      " | | ",
      "|",
      " |",
      "| ",
      "a  | b |",
      "A|B#1 |x#2 | C",
      "a# | b",
      "a #| b",
      "#",
      "##",
      "a#b#c#d#e#f#g#h#i#j#k",
      "x#y\\z",
      "A\\|B#1#2#3 | C\\\\#1#1#1#\\#9",
      "a \\| b",
      "a\\ | b",
      "a\\\\ | b",
      "\\",
      "\\\\\\",
      "end\\",
      "\\#\\|\\\\ | \\ | \\",
      "  lead#and trail  ",
      "tab\t|\tx",
  };
  for (const QString& text : texts) {
    EXPECT_EQ(byte_records(text), split_line_records(text)) << text.toStdString();
  }
}

// Records written by join_line_records read back whole whatever the fields hold, and texts
// pieced together at random read like split_line_records reads them.
TEST(LineRecordBytes, RandomTextsReadLikeTheTextReader) {
  const QString pieces[] = {"#",
                            "|",
                            "\\",
                            " ",
                            "  ",
                            " | ",
                            "a",
                            "Cola",
                            "12.5",
                            "\t",
                            "\n",
                            "ب",
                            QString::fromUtf8("قهوة"),
                            QString::fromUtf8("＃"),
                            QString::fromUtf8(" ｜ "),
                            "\\|",
                            "\\#",
                            "\\\\"};
  // The fixed seed makes a failing round come up again on the next run.
  std::mt19937 rng(20261226);
  // Gives a number from 0 to below - 1, so below must be at least 1.
  const auto pick = [&](int below) {
    return std::uniform_int_distribution<int>(0, below - 1)(rng);
  };
  const auto random_text = [&](int most) {
    QString s;
    // The count is drawn once, when the loop starts, and may be 0, so empty fields occur too.
    for (int k = pick(most + 1); k > 0; --k) s += pieces[pick(std::size(pieces))];
    return s;
  };
  for (int round = 0; round < 3000; ++round) {
    QList<QStringList> records;
    for (int r = pick(5) + 1; r > 0; --r) {
      QStringList record;
      for (int f = pick(6) + 1; f > 0; --f) record << random_text(4);
      records << record;
    }
    const QString joined = join_line_records(records);
    // One record with one empty field joins to an empty text, which reads as no records at all. It
    // is the one shape that does not survive the round trip.
    const bool only_empty = records == QList<QStringList>{{QString()}};
    ASSERT_EQ(byte_records(joined), only_empty ? QList<QStringList>{} : records)
        << joined.toStdString();
    // Records joined by " | " are the only bars left unescaped, so every way of cutting
    // agrees; cutting at bars with their blanks only trims the ends of each record.
    if (!only_empty) {
      ASSERT_EQ(byte_records(joined, LineBars::spaced_else_bare), records) << joined.toStdString();
      QList<QStringList> trimmed = records;
      // Only the outer ends of a record lose their blanks: {" a ", " b "} becomes {"a ", " b"}, as
      // the blanks beside a "#" belong to the fields. With a single field, front and back are the
      // same string and both of its ends are trimmed.
      for (QStringList& record : trimmed) {
        record.front() = QString(record.front()).remove(QRegularExpression("^[ \t\n\r\f\v]+"));
        record.back() = QString(record.back()).remove(QRegularExpression("[ \t\n\r\f\v]+$"));
      }
      // If trimming leaves just one empty field, the reader reports no records, so this comparison
      // would not hold.
      if (trimmed != QList<QStringList>{{QString()}}) {
        ASSERT_EQ(byte_records(joined, LineBars::any_trimmed), trimmed) << joined.toStdString();
      }
    }
    // This text does not come from join_line_records, so it can hold stray backslashes and bare
    // bars in any order.
    const QString odd = random_text(12);
    ASSERT_EQ(byte_records(odd), split_line_records(odd)) << odd.toStdString();
  }
}

// Texts without a backslash are cut in one pass over blocks of their bytes: long ones, with bars
// and blanks at every place of a block, read as plain splitting at the bars reads them.
TEST(LineRecordBytes, LongTextsWithoutEscapesReadLikePlainSplitting) {
  // Bars, blanks and field marks of every kind a record meets, and no backslash.
  const QStringList pieces =
      QString::fromUtf8("#;|; ;  ; | ;||;# #;Cola;7;\t;\n;قهوة;＃; ｜ ").split(';');
  // Lists the six ASCII blanks by hand because QString::trimmed would also remove Unicode spaces.
  const QRegularExpression lead("^[ \t\n\r\f\v]+");
  const QRegularExpression trail("[ \t\n\r\f\v]+$");
  const auto trim = [&](QString s) { return s.remove(lead).remove(trail); };
  // Cuts at every bar, passes each record through the given function and then cuts it at "#". This
  // simple splitting is a valid reference only because the pieces hold no backslash, so no bar or
  // "#" can be escaped.
  const auto bare = [](const QString& text, const auto& each) {
    QList<QStringList> records;
    for (const QString& record : text.split('|')) records << each(record).split('#');
    return records;
  };
  std::mt19937 rng(20261227);
  const auto pick = [&](int below) {
    return std::uniform_int_distribution<int>(0, below - 1)(rng);
  };
  for (int round = 0; round < 2000; ++round) {
    QString text;
    for (int k = pick(90); k > 0; --k) text += pieces[pick(pieces.size())];
    const QList<QStringList> spaced = split_line_records(text);
    ASSERT_EQ(byte_records(text), spaced) << text.toStdString();
    // The bare bar counts only when the whole text has no " | ": "a|b" gives two records, while
    // "a|b | c" gives {"a|b"} and {"c"}.
    const QList<QStringList> else_bare = text.isEmpty() ? QList<QStringList>{}
                                         : text.contains(QLatin1String(" | "))
                                             ? spaced
                                             : bare(text, [](const QString& r) { return r; });
    ASSERT_EQ(byte_records(text, LineBars::spaced_else_bare), else_bare) << text.toStdString();
    // A text of blanks alone has no records, but one with a bar in it does, even if they are
    // empty: " | " gives two records with one empty field each.
    const QList<QStringList> trimmed =
        trim(text).isEmpty() ? QList<QStringList>{} : bare(trim(text), trim);
    ASSERT_EQ(byte_records(text, LineBars::any_trimmed), trimmed) << text.toStdString();
  }
}

// The reports also read records joined by a bare "|", and the profit figures cut at every bar
// with the blanks around it.
TEST(LineRecordBytes, OtherBarsCutAsTheirReportsRead) {
  using Records = QList<QStringList>;
  struct Case {
    QString text;
    Records spaced_else_bare;
    Records any_trimmed;
  };
  // An odd run of backslashes before a bar escapes it, an even run does not: two give a backslash
  // and then a cut, three give a backslash and a literal bar. In "a#1 |b#2 | c" the spaced bar
  // wins under spaced_else_bare, so "1 |b" stays one field, while any_trimmed cuts there as well.
  const Case cases[] = {
      {"", {}, {}},
      {"   ", {{"   "}}, {}},
      {"A|B#1#2#3", {{"A"}, {"B", "1", "2", "3"}}, {{"A"}, {"B", "1", "2", "3"}}},
      {"a#1 |b#2 | c", {{"a", "1 |b", "2"}, {"c"}}, {{"a", "1"}, {"b", "2"}, {"c"}}},
      {"  x#1  ", {{"  x", "1  "}}, {{"x", "1"}}},
      {"a\\|b|c", {{"a|b"}, {"c"}}, {{"a|b"}, {"c"}}},
      {"a\\\\|b", {{"a\\"}, {"b"}}, {{"a\\"}, {"b"}}},
      {"a\\\\\\|b", {{"a\\|b"}}, {{"a\\|b"}}},
      {"||", {{""}, {""}, {""}}, {{""}, {""}, {""}}},
      {"\t a#1\t|\tb \\ | c ", {{"\t a", "1\t|\tb \\"}, {"c "}}, {{"a", "1"}, {"b \\"}, {"c"}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(byte_records(c.text, LineBars::spaced_else_bare), c.spaced_else_bare)
        << c.text.toStdString();
    EXPECT_EQ(byte_records(c.text, LineBars::any_trimmed), c.any_trimmed) << c.text.toStdString();
  }
}

TEST(Clock, TypedDatesNeedAFourDigitYearAndARealDay) {
  // Month and day may have one digit or two, and 29 February passes only in a leap year such as
  // 2024.
  for (const char* ok : {"2026-2-3", "2026-02-03", "2024-2-29", "2026-12-31"}) {
    EXPECT_TRUE(clock::valid_date_text(ok)) << ok;
  }
  // The format is strict to the last character: a trailing blank, slashes, a two-digit year or a
  // three-digit month are each enough to refuse a date that would otherwise exist.
  for (const char* bad : {"2026-2-30", "2025-2-29", "26-2-3", "2026/2/3", "2026-13-1", "",
                          "2026-2-3 ", "2026-002-3"}) {
    EXPECT_FALSE(clock::valid_date_text(bad)) << bad;
  }
}

TEST(Clock, StampsAndTestSeam) {
  {
    // The block limits how long the set time holds; the check of the current date below needs the
    // TestClock to be gone.
    test::TestClock clock(QDateTime(QDate(2026, 2, 3), QTime(4, 5, 6)));
    EXPECT_EQ(clock::now_stamp(), "2026-02-03 04:05:06");
    EXPECT_EQ(clock::today_text(), "2026-02-03");
    // 86400 seconds are one day, so the date moves on from the 3rd to the 4th.
    clock.advance(86400);
    EXPECT_EQ(clock::today_text(), "2026-02-04");
  }
  EXPECT_EQ(clock::now().date(), QDate::currentDate());
  EXPECT_EQ(clock::parse_stamp("2026-12-01 10:00:00"), QDateTime(QDate(2026, 12, 1), QTime(10, 0)));
  // A date without a time reads as midnight at the start of that day.
  EXPECT_EQ(clock::parse_stamp("2026-12-01"), QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
  EXPECT_FALSE(clock::parse_stamp("yesterday").isValid());
}

}  // namespace
}  // namespace pos
