// The loadable side of security/logic/password_hash.cpp: OpenSSL's key derivation and random
// source.

#include <openssl/evp.h>
#include <openssl/rand.h>

#include "security/logic/password_kdf_abi.h"

extern "C" {

// The size `out` already has decides how many bytes are derived, so the caller must size it first;
// nothing is resized here.
POS_PASSWORD_KDF_EXPORT bool pos_pbkdf2_sha256(const QByteArray* input, const QByteArray* salt,
                                               int rounds, QByteArray* out) noexcept {
  return PKCS5_PBKDF2_HMAC(input->constData(), static_cast<int>(input->size()),
                           reinterpret_cast<const unsigned char*>(salt->constData()),
                           static_cast<int>(salt->size()), rounds, EVP_sha256(),
                           static_cast<int>(out->size()),
                           reinterpret_cast<unsigned char*>(out->data())) == 1;
}

// Fills `out` at its present size. RAND_bytes may answer -1 as well as 0 on failure, and -1 would
// count as true if converted to bool, hence the comparison with 1.
POS_PASSWORD_KDF_EXPORT bool pos_secure_random(QByteArray* out) noexcept {
  return RAND_bytes(reinterpret_cast<unsigned char*>(out->data()), static_cast<int>(out->size())) ==
         1;
}
}
