/*
 * Makes the stored form of passwords and PINs and checks typed text against it. rounds_of sorts a
 * stored value into one of three kinds: a hash with its round count in front, the bare
 * 97-character hash, or plain text. verify_password follows that answer, either deriving the
 * digest again or comparing the texts. Making and verifying both go through derive, so a change to
 * how it encodes its input would invalidate the hashes already stored.
 */
#include "security/logic/password_hash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <QByteArray>
#include <array>
#include <stdexcept>

namespace pos {
namespace {

// These sizes must agree with kHashLength: 32 hex digits of salt, "$" and 64 of digest make 97. If
// they drift apart, is_plain_form rejects newly made hashes.
constexpr int kSaltBytes = 16;
constexpr int kDigestBytes = 32;
constexpr int kSaltHexLength = kSaltBytes * 2;

// The range must lie inside `text`; is_plain_form checks the length first. Capitals are refused
// because toHex writes lower case.
bool is_lower_hex(const QString& text, qsizetype from, qsizetype count) {
  for (qsizetype i = from; i < from + count; ++i) {
    const char16_t c = text.at(i).unicode();
    if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'))) return false;
  }
  return true;
}

QByteArray derive(const QString& input, const QByteArray& salt, int rounds) {
  const QByteArray bytes = input.toUtf8();
  QByteArray out(kDigestBytes, '\0');
  if (PKCS5_PBKDF2_HMAC(bytes.constData(), static_cast<int>(bytes.size()),
                        reinterpret_cast<const unsigned char*>(salt.constData()),
                        static_cast<int>(salt.size()), rounds, EVP_sha256(), kDigestBytes,
                        reinterpret_cast<unsigned char*>(out.data())) != 1) {
    // Going on would return the zero-filled buffer as if it were a digest.
    throw std::runtime_error("PBKDF2 derivation failed");
  }
  return out;
}

QString make_hash(const QString& input, int rounds) {
  QByteArray salt(kSaltBytes, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), kSaltBytes) != 1) {
    throw std::runtime_error("no secure random bytes available");
  }
  // The salt is kept as hex text and decoded back, so the stored text alone reproduces it.
  const QByteArray salt_hex = salt.toHex();
  const QByteArray digest = derive(input, QByteArray::fromHex(salt_hex), rounds);
  return QString::fromLatin1(salt_hex) + QLatin1Char('$') + QString::fromLatin1(digest.toHex());
}

// The length test stands first, so the fixed positions read after it exist.
bool is_plain_form(const QString& stored) {
  return stored.size() == kHashLength && stored.at(kSaltHexLength) == QLatin1Char('$') &&
         is_lower_hex(stored, 0, kSaltHexLength) &&
         is_lower_hex(stored, kSaltHexLength + 1, kDigestBytes * 2);
}

// The rounds of "<rounds>$<97-character form>" (decimal, no leading zero, at most 7 digits),
// kPbkdf2Iterations for the bare form, 0 for anything else.
int rounds_of(const QString& stored) {
  // The bare form has its own "$" at position 32, so it must be recognised before the search for a
  // count. With a count, "600000$" and 97 characters give dollar 6 and length 104.
  if (is_plain_form(stored)) return kPbkdf2Iterations;
  const qsizetype dollar = stored.indexOf(QLatin1Char('$'));
  // Seven digits at most keep the count below 10,000,000, so the sum below cannot overflow an int.
  if (dollar < 1 || dollar > 7 || stored.size() != dollar + 1 + kHashLength) return 0;
  if (stored.at(0) == QLatin1Char('0') || !is_plain_form(stored.mid(dollar + 1))) return 0;
  int rounds = 0;
  for (qsizetype i = 0; i < dollar; ++i) {
    const char16_t c = stored.at(i).unicode();
    if (c < u'0' || c > u'9') return 0;
    rounds = rounds * 10 + (c - u'0');
  }
  return rounds;
}

// `stored` must have passed rounds_of. Its last 97 characters are the hash with or without a count
// in front, and both digests then hold the 32 bytes that the comparison reads.
bool verify_hash(const QString& typed, const QString& stored, int rounds) {
  const QString form = stored.right(kHashLength);
  const QByteArray salt = QByteArray::fromHex(form.left(kSaltHexLength).toLatin1());
  const QByteArray want = QByteArray::fromHex(form.mid(kSaltHexLength + 1).toLatin1());
  const QByteArray got = derive(typed, salt, rounds);
  return CRYPTO_memcmp(got.constData(), want.constData(), kDigestBytes) == 0;
}

// Equal-length inputs for CRYPTO_memcmp: texts of any length are compared through their digests.
std::array<unsigned char, SHA256_DIGEST_LENGTH> sha256(const QByteArray& bytes) {
  std::array<unsigned char, SHA256_DIGEST_LENGTH> out{};
  SHA256(reinterpret_cast<const unsigned char*>(bytes.constData()),
         static_cast<size_t>(bytes.size()), out.data());
  return out;
}

bool same_bytes(const QByteArray& a, const QByteArray& b) {
  const auto da = sha256(a);
  const auto db = sha256(b);
  const bool digests_equal = CRYPTO_memcmp(da.data(), db.data(), da.size()) == 0;
  return digests_equal && a.size() == b.size();
}

// Code units, not UTF-8: two different texts never share a form.
QByteArray utf16_bytes(const QString& text) {
  // Two bytes for each code unit; the constructor copies them, so the result does not depend on
  // `text` staying alive.
  return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

}  // namespace

QString hash_password(const QString& password) {
  return QString::number(kPasswordIterations) + QLatin1Char('$') +
         make_hash(password, kPasswordIterations);
}

// No count is written in front, so rounds_of reads such a value as 100,000 rounds.
QString hash_mobile_pin(const QString& pin) { return make_hash(pin, kPbkdf2Iterations); }

bool is_password_hash(const QString& stored) { return rounds_of(stored) > 0; }

// The bare form is ruled out by shape, not only by its rounds, so it would still be upgraded if
// the two round constants were ever equal.
bool is_current_password_hash(const QString& stored) {
  return !is_plain_form(stored) && rounds_of(stored) == kPasswordIterations;
}

// The dummy has the shape and round count of a current hash, so verify_hash does a full
// derivation; its answer is dropped.
bool verify_against_dummy(const QString& typed) {
  static const QString dummy = QString::number(kPasswordIterations) + QLatin1Char('$') +
                               QString(kSaltHexLength, QLatin1Char('0')) + QLatin1Char('$') +
                               QString(kDigestBytes * 2, QLatin1Char('0'));
  verify_hash(typed, dummy, kPasswordIterations);
  return false;
}

bool verify_password(const QString& typed, const std::optional<QString>& stored) {
  // An empty column is an account without a password, not the password "".
  if (!stored || stored->isEmpty()) return false;
  // A value shaped like a hash is never compared as plain text, so typing the stored hash itself
  // does not match.
  if (const int rounds = rounds_of(*stored); rounds > 0) return verify_hash(typed, *stored, rounds);
  return same_bytes(utf16_bytes(typed), utf16_bytes(*stored));
}

}  // namespace pos
