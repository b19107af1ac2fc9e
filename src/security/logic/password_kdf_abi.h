#pragma once
// The calls the password module offers, shared by the module and password_hash.cpp. Each returns
// false when the crypto library fails; nothing is thrown across the edge.

#include <QByteArray>

#if defined(_WIN32)
#define POS_PASSWORD_KDF_EXPORT __declspec(dllexport)
#else
#define POS_PASSWORD_KDF_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {
// PBKDF2-HMAC-SHA256 of `input` with `salt`, `rounds` rounds, `out->size()` bytes into `out`.
using PosPbkdf2Sha256 = bool (*)(const QByteArray* input, const QByteArray* salt, int rounds,
                                 QByteArray* out) noexcept;
// `out->size()` bytes from the system's secure random source.
using PosSecureRandom = bool (*)(QByteArray* out) noexcept;
}
