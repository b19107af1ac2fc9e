#pragma once
// Shared by the fuzz targets: the input as text, and a failed invariant as a crash the fuzzer
// (and the seed replay) reports with the input that caused it.

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace pos::fuzz {

inline QString text_of(const uint8_t* data, size_t size) {
  return QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

inline void check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
  std::abort();
}

}  // namespace pos::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
