// Reading what the modem sends back: "+CUSD:" answers, their text and operator menus.
#include "topup/logic/cusd_reply.h"

#include <gtest/gtest.h>

namespace pos::topup {
namespace {

// UTF-16 big-endian hex of a text, as operators send Arabic.
QString ucs2_hex(const QString& text) {
  QString hex;
  // Four hex digits per UTF-16 unit, padded with zeros: A gives 0041.
  for (const QChar c : text) hex += QString("%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
  return hex.toUpper();
}

// Unlabelled text is decoded only when it is hex of at least 12 digits, a multiple of 4, and the
// result is readable. The voucher meets the length rules, yet its units would be 1234, 5678, 9012
// and 3456, so it stays as it is. Being all decimal digits does not decide it, since 004100420043
// becomes ABC. D800 is a leading surrogate with no partner, so that row keeps its hex. Quotes and
// outer blanks are stripped either way.
TEST(CusdText, DecodesHexOnlyIntoReadableText) {
  const QString salam = QString::fromUtf8("مرحبا بكم");
  struct Case {
    QString raw;
    QString text;
  } cases[] = {
      {ucs2_hex(salam), salam},
      {" \"" + ucs2_hex("Solde: 1 250,00 DA") + "\" ", "Solde: 1 250,00 DA"},
      {ucs2_hex(QString::fromUtf8("Crédit épuisé")), QString::fromUtf8("Crédit épuisé")},
      {"1234567890123456", "1234567890123456"},  // a voucher stays its digits
      {"004100420043", "ABC"},                   // 12 digits: the shortest decoded
      {"00410042", "00410042"},                  // 8 digits: left as it is
      {"D800D800D800", "D800D800D800"},          // broken surrogates
      {"0041004200", "0041004200"},              // not a multiple of 4
      {"\"Votre solde\"", "Votre solde"},
      {"  ", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(_decode_cusd_text(c.raw), c.text) << c.raw.toStdString();
}

// The scheme after the text changes how it is read: 8 and 72 decode even four digits, 0041 to A,
// while under 15 the same digits are too short to be taken for hex. Three digits under 72 cannot
// form a unit, so the answer is Unreadable but keeps its status 1. A missing status counts as 0.
// The text runs to the last quote, which keeps the inner quotes of the Nuit offer.
TEST(CusdReply, ReadsRealLookingAnswers) {
  const QString arabic = QString::fromUtf8("تم شحن 100 دج بنجاح");
  struct Case {
    const char* what;
    QString received;
    CusdReply::Kind kind;
    int status;
    QString message;
  } cases[] = {
      {"Arabic UCS2", "\r\n+CUSD: 0,\"" + ucs2_hex(arabic) + "\",72\r\n", CusdReply::Kind::Reply, 0,
       arabic},
      {"scheme 8", "+CUSD: 1,\"0041\",8", CusdReply::Kind::Reply, 1, "A"},
      {"scheme 72 odd digits", "+CUSD: 1,\"004\",72", CusdReply::Kind::Unreadable, 1, ""},
      {"scheme 15 short hex", "+CUSD: 1,\"0041\",15", CusdReply::Kind::Reply, 1, "0041"},
      {"plain French", "+CUSD: 0,\"Solde: 1 250,00 DA\",15\r\n", CusdReply::Kind::Reply, 0,
       "Solde: 1 250,00 DA"},
      {"quotes inside", "+CUSD: 0,\"Offre \"Nuit\" activée\",15", CusdReply::Kind::Reply, 0,
       QString::fromUtf8("Offre \"Nuit\" activée")},
      {"voucher", "+CUSD: 0,\"1234567890123456\",15", CusdReply::Kind::Reply, 0,
       "1234567890123456"},
      {"status 2 empty", "\r\n+CUSD: 2\r\n", CusdReply::Kind::Reply, 2, ""},
      {"status 4", "+CUSD: 4", CusdReply::Kind::Reply, 4, ""},
      {"no status", "+CUSD: ,\"Hi\",15", CusdReply::Kind::Reply, 0, "Hi"},
      {"echo first", "AT+CUSD=1,\"*222#\",15\r\r\nOK\r\n\r\n+CUSD: 0,\"Bonjour\",15\r\n",
       CusdReply::Kind::Reply, 0, "Bonjour"},
      {"CME error alone", "\r\n+CME ERROR: 100\r\n", CusdReply::Kind::Error, 0, ""},
      {"plain error", "\r\nERROR\r\n", CusdReply::Kind::Error, 0, ""},
      {"only OK", "\r\nOK\r\n", CusdReply::Kind::None, 0, ""},
      {"single quote", "+CUSD: 1,\"Menu", CusdReply::Kind::Unreadable, 1, ""},
      {"control bytes in the text", QString("+CUSD: 0,\"ab") + QChar(1) + "cd\",15",
       CusdReply::Kind::Unreadable, 0, ""},
      {"no text after the status", "+CUSD: 0,xyz", CusdReply::Kind::Unreadable, 0, ""},
      {"neither status nor text", "\r\n+CUSD:\r\n", CusdReply::Kind::Unreadable, 0, ""},
      {"status, then other lines", "+CUSD: 2\r\nOK\r\n", CusdReply::Kind::Reply, 2, ""},
  };
  for (const Case& c : cases) {
    const CusdReply r = parse_cusd(c.received);
    EXPECT_EQ(r.kind, c.kind) << c.what;
    EXPECT_EQ(r.status, c.status) << c.what;
    EXPECT_EQ(r.message, c.message) << c.what;
  }
}

TEST(CusdReply, AReplySplitMidTextReadsWholeOnceJoined) {
  // The first part ends inside the quoted text, so it has to be joined with the rest and parsed
  // again.
  const QString first = "\r\n+CUSD: 1,\"1- Internet 1Go\n2- ";
  EXPECT_TRUE(parse_cusd(first).message.isEmpty());  // the closing quote has not come yet
  const CusdReply whole = parse_cusd(first + "Appels illimit\u00e9s\",15\r\n");
  EXPECT_EQ(whole.message, QString::fromUtf8("1- Internet 1Go\n2- Appels illimités"));
  EXPECT_EQ(whole.status, 1);
}

// An item is one or two digits, a separator (hyphen, dot, bracket, colon or dash) and some text.
// Hence "123. X" and "10." give nothing, and "1.5 X" splits at its dot into 1 and "5 X".
// Arabic-Indic digits become 0 to 9, 00 keeps both digits, U+2029 counts as a line end, and equal
// lines stay separate items in their order.
TEST(MenuOptions, NumberedLinesBecomeItems) {
  using Items = std::vector<std::pair<QString, QString>>;
  struct Case {
    QString text;
    Items items;
  } cases[] = {
      {"1- A\n2) B", {{"1", "A"}, {"2", "B"}}},
      {QString::fromUtf8("١- X"), {{"1", "X"}}},
      {QString::fromUtf8("اختر:\r\n١. باقة الليل\r\n٢. باقة الأسبوع\r\n٠٠: رجوع"),
       {{"1", QString::fromUtf8("باقة الليل")},
        {"2", QString::fromUtf8("باقة الأسبوع")},
        {"00", QString::fromUtf8("رجوع")}}},
      {"   7 :   X   ", {{"7", "X"}}},
      {"10) X", {{"10", "X"}}},
      {"123. X", {}},
      {"10.", {}},
      {"1.5 X", {{"1", "5 X"}}},
      {QString::fromUtf8("3 \u2013 Y\u20294\u2014Z"), {{"3", "Y"}, {"4", "Z"}}},
      {"1- A\n1- A", {{"1", "A"}, {"1", "A"}}},
      {"Entrez le numero", {}},
      {"", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(parse_menu_options(c.text), c.items) << c.text.toStdString();
}

}  // namespace
}  // namespace pos::topup
