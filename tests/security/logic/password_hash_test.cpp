/*
 * Checks the stored forms of passwords and PINs and the rules for verifying typed text against
 * them. A bare salt$digest is read at 100,000 rounds, while hash_password puts its own round count
 * and a dollar in front. A text that does not match either form exactly is compared as plain text,
 * so the shape tests also settle how verification treats a stored value. Fixed digests tie the
 * derivation to known results; the other tests hash and verify within one run.
 */
#include "security/logic/password_hash.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace pos {
namespace {

// Sixteen bytes written as 32 lower-case hex digits. The hash functions draw a new salt each time,
// so known digests need a fixed one.
const QString kSalt = QStringLiteral("000102030405060708090a0b0c0d0e0f");

// Digests made with an independent PBKDF2-HMAC-SHA256 (100000 rounds) over salt bytes 00..0f.
struct KnownVector {
  const char* input;
  const char* digest;
};
// The inputs are UTF-8. The Arabic-Indic digits and "1234" have different digests, so digits must
// not be converted to one another before hashing.
const KnownVector kKnown[] = {
    {"secret", "9fb99929698327fce8766dc1dd81964def05aa118e79de4775f0e17cb30d9551"},
    {"١٢٣٤", "50ad334cdeb885d57ee82d56acd7c289f47e1781e81ed9838188e959df73b7da"},
    {"1234", "869e6c8350c5beb0acc399fbaac3b60d220433896b26a647734d0d8f1586e1fa"},
    {"", "286ed0e0ec47cc953dc709da86b074849e1c1202cca4acd663df1860514934ae"},
};

// The PIN keeps the companion app's 97-character form; a password carries its 600,000 rounds.
TEST(PasswordHash, StoredFormIsSaltDollarDigestInLowerCaseHex) {
  static const QRegularExpression form(QStringLiteral("^[0-9a-f]{32}\\$[0-9a-f]{64}$"));
  for (const char* input : {"", "secret", "١٢٣٤", "كلمة السر", " padded ", "x"}) {
    const QString text = QString::fromUtf8(input);
    const QString pin = hash_mobile_pin(text);
    // 32 salt digits, the dollar and 64 digest digits make 97. The size is checked besides the
    // pattern, because $ in a regular expression also matches before a final line break.
    EXPECT_EQ(pin.size(), 97) << input;
    EXPECT_TRUE(form.match(pin).hasMatch()) << input;
    EXPECT_TRUE(is_password_hash(pin)) << input;
    EXPECT_FALSE(is_current_password_hash(pin)) << input;
    EXPECT_TRUE(verify_password(text, pin)) << input;
    const QString password = hash_password(text);
    // An ASSERT, because mid(7) below relies on the prefix: six digits and a dollar are cut off,
    // and the rest must have the same shape as a PIN.
    ASSERT_TRUE(password.startsWith("600000$")) << input;
    EXPECT_TRUE(form.match(password.mid(7)).hasMatch()) << input;
    EXPECT_TRUE(is_password_hash(password)) << input;
    EXPECT_TRUE(is_current_password_hash(password)) << input;
    EXPECT_TRUE(verify_password(text, password)) << input;
    EXPECT_FALSE(verify_password(text + "x", password)) << input;
  }
}

TEST(PasswordHash, RoundCountsOnlyInTheirExactShape) {
  // The digest is made up and belongs to no input; only the shape matters here.
  const QString good = kSalt + QStringLiteral("$") + QString(64, QLatin1Char('a'));
  // A count has one to seven ASCII digits and does not begin with zero: 1 and 9999999 pass, while
  // 10000000 with eight digits and 0600000 do not. The salt and digest after it must still be
  // whole, so a digest one digit short fails too.
  const std::pair<QString, bool> cases[] = {
      {"600000$" + good, true},    {"1$" + good, true},        {"9999999$" + good, true},
      {"10000000$" + good, false}, {"0600000$" + good, false}, {"$" + good, false},
      {"6e5$" + good, false},      {" 600000$" + good, false}, {"600000$" + good.left(96), false},
      {"600000$$" + good, false},  {"٦٠٠٠٠٠$" + good, false},
  };
  for (const auto& [text, hash] : cases) {
    EXPECT_EQ(is_password_hash(text), hash) << text.toStdString();
  }
  // A digest at other rounds is checked at its own rounds: the known 100,000-round vector.
  const QString known = kSalt + QLatin1Char('$') + QString::fromLatin1(kKnown[0].digest);
  // Salt and digest are the same in both lines. One round more gives another digest, so the second
  // line fails only if the count in the text is the one used.
  EXPECT_TRUE(verify_password("secret", "100000$" + known));
  EXPECT_FALSE(verify_password("secret", "100001$" + known));
  EXPECT_FALSE(verify_against_dummy("secret"));
}

TEST(PasswordHash, TwoHashesOfOneInputDifferAndBothVerify) {
  const QString a = hash_password(QStringLiteral("same"));
  const QString b = hash_password(QStringLiteral("same"));
  // The first 32 characters are the seven of "600000$" and 25 digits of the salt. The prefix is
  // the same in both, so a difference here comes from the salt.
  EXPECT_NE(a.left(32), b.left(32));
  EXPECT_NE(a.mid(33), b.mid(33));
  EXPECT_TRUE(verify_password(QStringLiteral("same"), a));
  EXPECT_TRUE(verify_password(QStringLiteral("same"), b));
  const QString p1 = hash_mobile_pin(QStringLiteral("1234"));
  const QString p2 = hash_mobile_pin(QStringLiteral("1234"));
  EXPECT_NE(p1, p2);
}

TEST(PasswordHash, VerifiesDigestsOfTheStandardDerivation) {
  for (const KnownVector& v : kKnown) {
    // No round count stands in front, so this verifies only while the bare form is read at 100,000
    // rounds.
    const QString stored = kSalt + QLatin1Char('$') + QString::fromLatin1(v.digest);
    const QString input = QString::fromUtf8(v.input);
    EXPECT_TRUE(verify_password(input, stored)) << v.input;
    EXPECT_FALSE(verify_password(input + QLatin1Char('x'), stored)) << v.input;
  }
}

TEST(PasswordHash, RecognisesOnlyTheExactShape) {
  const QString good = kSalt + QStringLiteral("$") + QString(64, QLatin1Char('a'));
  struct Case {
    QString text;
    bool hash;
  };
  // Apart from the two length cases and the last two, the wrong texts still have 97 characters,
  // since a character is replaced and not added. A check of the length alone would let them pass.
  const Case cases[] = {
      {good, true},
      {good.toUpper(), false},                                              // upper-case digits
      {kSalt.toUpper() + good.mid(32), false},                              // upper-case salt only
      {good.left(96), false},                                               // one short
      {good + QStringLiteral("a"), false},                                  // one long
      {QStringLiteral(" ") + good.mid(1), false},                           // blank in front
      {good.left(96) + QStringLiteral("\n"), false},                        // line break at the end
      {good.left(32) + QStringLiteral("#") + good.mid(33), false},          // other separator
      {good.left(10) + QStringLiteral("g") + good.mid(11), false},          // not hex
      {QString(kSalt).replace(0, 1, QChar(0x0660)) + good.mid(32), false},  // Arabic-Indic zero
      {QString(), false},
      {QStringLiteral("secret"), false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_password_hash(c.text), c.hash) << c.text.toStdString();
}

TEST(PasswordHash, VerifyRules) {
  const QString pin_arabic = hash_mobile_pin(QStringLiteral("١٢٣٤"));
  const QString pin_ascii = hash_mobile_pin(QStringLiteral("1234"));
  // In upper case a true digest of "secret" no longer has the shape of a hash. It counts as plain
  // text: "secret" fails against it, and only the same upper-case text matches.
  const QString upper =
      (kSalt + QStringLiteral("$") + QString::fromLatin1(kKnown[0].digest)).toUpper();
  struct Case {
    const char* what;
    QString typed;
    std::optional<QString> stored;
    bool ok;
  };
  // An empty stored value is refused although the typed text is empty too and a plain comparison
  // would find them equal. In the last case the stored text has the shape of a hash, so it is
  // never compared as plain text, not even with itself.
  const Case cases[] = {
      {"NULL never verifies", QStringLiteral("x"), std::nullopt, false},
      {"NULL with empty input", QString(), std::nullopt, false},
      {"empty column is no password", QString(), QString(), false},
      {"plain text, same", QStringLiteral("abc"), QStringLiteral("abc"), true},
      {"plain text, other case", QStringLiteral("ABC"), QStringLiteral("abc"), false},
      {"plain text, trailing blank", QStringLiteral("abc "), QStringLiteral("abc"), false},
      {"plain text, prefix", QStringLiteral("ab"), QStringLiteral("abc"), false},
      {"upper-case hash is plain text", QStringLiteral("secret"), upper, false},
      {"upper-case hash matches itself", upper, upper, true},
      {"Arabic-Indic PIN", QStringLiteral("١٢٣٤"), pin_arabic, true},
      {"ASCII against Arabic-Indic PIN", QStringLiteral("1234"), pin_arabic, false},
      {"Arabic-Indic against ASCII PIN", QStringLiteral("١٢٣٤"), pin_ascii, false},
      {"the hash text itself is no password", pin_ascii, pin_ascii, false},
  };
  for (const Case& c : cases) EXPECT_EQ(verify_password(c.typed, c.stored), c.ok) << c.what;
}

}  // namespace
}  // namespace pos
