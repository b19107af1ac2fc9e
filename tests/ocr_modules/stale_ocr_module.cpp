// A text-recognition module built for another interface: with POS_STALE_WITH_VERSION it answers
// the handshake with the next version, without it it has no handshake at all (a module from
// before there was one). Its reading calls end the process, so a test sees any call made.

#include <cstdlib>

#include "inventory/ocr/logic/ocr_engine_abi.h"

extern "C" {

#ifdef POS_STALE_WITH_VERSION
POS_OCR_ENGINE_EXPORT int pos_interface_version() noexcept {
  return pos::inventory::ocr::kOcrInterfaceVersion + 1;
}
#endif

POS_OCR_ENGINE_EXPORT void* pos_ocr_open(const char*, const char*, std::vector<std::string>*,
                                         std::string*) noexcept {
  std::abort();
}

POS_OCR_ENGINE_EXPORT void pos_ocr_close(void*) noexcept { std::abort(); }

POS_OCR_ENGINE_EXPORT bool pos_ocr_read(void*, const unsigned char*, int, int, int, bool (*)(void*),
                                        void*, std::string*, std::string*) noexcept {
  std::abort();
}
}
