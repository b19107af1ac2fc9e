#pragma once
// Stored passwords and PINs: a random salt and a PBKDF2-HMAC-SHA256 digest, never the typed text.
// Passwords carry their round count ("600000$salt$digest"); the PIN keeps the 97-character form
// at 100,000 rounds that the companion app checks.

#include <QString>
#include <optional>

namespace pos {

// 32 lower-case hex digits of salt, "$", 64 lower-case hex digits of digest: 100,000 rounds.
inline constexpr int kHashLength = 97;
inline constexpr int kPbkdf2Iterations = 100000;
// Rounds of a password stored now: "<rounds>$" in front of the 97-character form.
inline constexpr int kPasswordIterations = 600000;

// The stored form of `password` at kPasswordIterations, with a fresh salt. Throws
// std::runtime_error when the system's random source or the derivation fails (never returns a
// weak hash).
QString hash_password(const QString& password);
// The 97-character form for the companion-app PIN.
QString hash_mobile_pin(const QString& pin);

// True only for the exact stored shapes (with or without a round count); anything else is plain
// text left by an older version.
bool is_password_hash(const QString& stored);
// True for a hash at today's password rounds; anything else is re-hashed at its next login.
bool is_current_password_hash(const QString& stored);
// Does the work of one verification against a current hash and returns false: a name with no
// usable hash answers after the same time as one with a wrong password.
bool verify_against_dummy(const QString& typed);

// NULL and the empty text never verify. A stored hash is recomputed with its salt; any other
// text must equal `typed` exactly. Comparisons take the same time whatever matches.
bool verify_password(const QString& typed, const std::optional<QString>& stored);

}  // namespace pos
