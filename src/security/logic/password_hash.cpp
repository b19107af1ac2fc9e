#include "security/logic/password_hash.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <stdexcept>
#include <string>

#include "platform/logic/loadable_module.h"
#include "security/logic/password_kdf_abi.h"

namespace pos {
namespace {

constexpr int kSaltBytes = 16;
constexpr int kDigestBytes = 32;
constexpr int kSaltHexLength = kSaltBytes * 2;

bool is_lower_hex(const QString& text, qsizetype from, qsizetype count) {
  for (qsizetype i = from; i < from + count; ++i) {
    const char16_t c = text.at(i).unicode();
    if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'))) return false;
  }
  return true;
}

struct Kdf {
  PosPbkdf2Sha256 derive = nullptr;
  PosSecureRandom random = nullptr;
};

// Loaded at the first hash or check; throws when the module is not there.
const Kdf& kdf() {
  static const platform::LoadedModule module = platform::load_module(
      QStringLiteral("pos_password_kdf"), {"pos_pbkdf2_sha256", "pos_secure_random"});
  if (!module.loaded()) {
    throw PasswordModuleMissing(module.failure);
  }
  static const Kdf calls{reinterpret_cast<PosPbkdf2Sha256>(module.symbols[0]),
                         reinterpret_cast<PosSecureRandom>(module.symbols[1])};
  return calls;
}

// Every byte is looked at whatever differs, so the time tells nothing of where.
bool same_digest(const QByteArray& a, const QByteArray& b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (qsizetype i = 0; i < a.size(); ++i)
    diff |= static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(b[i]);
  return diff == 0;
}

QByteArray derive(const QString& input, const QByteArray& salt, int rounds) {
  const QByteArray bytes = input.toUtf8();
  QByteArray out(kDigestBytes, '\0');
  if (!kdf().derive(&bytes, &salt, rounds, &out)) {
    throw std::runtime_error("PBKDF2 derivation failed");
  }
  return out;
}

QString make_hash(const QString& input, int rounds) {
  QByteArray salt(kSaltBytes, '\0');
  if (!kdf().random(&salt)) throw std::runtime_error("no secure random bytes available");
  // The salt is kept as hex text and decoded back, so the stored text alone reproduces it.
  const QByteArray salt_hex = salt.toHex();
  const QByteArray digest = derive(input, QByteArray::fromHex(salt_hex), rounds);
  return QString::fromLatin1(salt_hex) + QLatin1Char('$') + QString::fromLatin1(digest.toHex());
}

bool is_plain_form(const QString& stored) {
  return stored.size() == kHashLength && stored.at(kSaltHexLength) == QLatin1Char('$') &&
         is_lower_hex(stored, 0, kSaltHexLength) &&
         is_lower_hex(stored, kSaltHexLength + 1, kDigestBytes * 2);
}

// The rounds of "<rounds>$<97-character form>" (decimal, no leading zero, at most 7 digits),
// kPbkdf2Iterations for the bare form, 0 for anything else.
int rounds_of(const QString& stored) {
  if (is_plain_form(stored)) return kPbkdf2Iterations;
  const qsizetype dollar = stored.indexOf(QLatin1Char('$'));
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

bool verify_hash(const QString& typed, const QString& stored, int rounds) {
  const QString form = stored.right(kHashLength);
  const QByteArray salt = QByteArray::fromHex(form.left(kSaltHexLength).toLatin1());
  const QByteArray want = QByteArray::fromHex(form.mid(kSaltHexLength + 1).toLatin1());
  const QByteArray got = derive(typed, salt, rounds);
  return same_digest(got, want) && want.size() == kDigestBytes;
}

// Texts of any length are compared through their digests, which have one length.
bool same_bytes(const QByteArray& a, const QByteArray& b) {
  const QByteArray da = QCryptographicHash::hash(a, QCryptographicHash::Sha256);
  const QByteArray db = QCryptographicHash::hash(b, QCryptographicHash::Sha256);
  return same_digest(da, db) && a.size() == b.size();
}

// Code units, not UTF-8: two different texts never share a form.
QByteArray utf16_bytes(const QString& text) {
  return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

}  // namespace

PasswordModuleMissing::PasswordModuleMissing(const QString& why)
    : std::runtime_error("the password module could not be loaded: " + why.toStdString()),
      failure(why) {}

QString hash_password(const QString& password) {
  return QString::number(kPasswordIterations) + QLatin1Char('$') +
         make_hash(password, kPasswordIterations);
}

QString hash_mobile_pin(const QString& pin) { return make_hash(pin, kPbkdf2Iterations); }

bool is_password_hash(const QString& stored) { return rounds_of(stored) > 0; }

bool is_current_password_hash(const QString& stored) {
  return !is_plain_form(stored) && rounds_of(stored) == kPasswordIterations;
}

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
  if (const int rounds = rounds_of(*stored); rounds > 0) return verify_hash(typed, *stored, rounds);
  return same_bytes(utf16_bytes(typed), utf16_bytes(*stored));
}

}  // namespace pos
