#pragma once
// Stored passwords and PINs: a random salt and a PBKDF2-HMAC-SHA256 digest, never the typed text.

#include <QString>
#include <optional>

namespace pos {

// 32 lower-case hex digits of salt, "$", 64 lower-case hex digits of digest.
inline constexpr int kHashLength = 97;
inline constexpr int kPbkdf2Iterations = 100000;

// The stored form of `password`, with a fresh salt. Throws std::runtime_error when the system's
// random source or the derivation fails (never returns a weak hash).
QString hash_password(const QString& password);
// The same form for the companion-app PIN.
QString hash_mobile_pin(const QString& pin);

// True only for the exact stored shape; anything else is plain text left by an older version.
bool is_password_hash(const QString& stored);

// NULL and the empty text never verify. A stored hash is recomputed with its salt; any other
// text must equal `typed` exactly. Comparisons take the same time whatever matches.
bool verify_password(const QString& typed, const std::optional<QString>& stored);

}  // namespace pos
