#pragma once
// The calls the text-recognition module offers, shared by the module and OcrEngine. Nothing is
// thrown across the module's edge. Any change to these calls or to the types they pass raises
// kOcrInterfaceVersion, so a module built before it is refused at loading.

#include <string>
#include <vector>

#if defined(_WIN32)
#define POS_OCR_ENGINE_EXPORT __declspec(dllexport)
#else
#define POS_OCR_ENGINE_EXPORT __attribute__((visibility("default")))
#endif

namespace pos::inventory::ocr {
inline constexpr int kOcrInterfaceVersion = 1;
}

extern "C" {
// The interface version the module was built for (platform/logic/loadable_module.h).
using PosOcrInterfaceVersion = int (*)() noexcept;
// Starts an engine reading each picture as one uniform block of text, with the languages of
// `languages` ("ara+fra+eng") from `data_dir` (nullptr: the system's data); `loaded` gets those
// it could load, none when it could not start. nullptr, with `error`, when no engine was made.
using PosOcrOpen = void* (*)(const char* data_dir, const char* languages,
                             std::vector<std::string>* loaded, std::string* error) noexcept;
using PosOcrClose = void (*)(void* engine) noexcept;
// Reads an 8-bit grey picture printed at 300 dpi into the engine's tab-separated word table.
// `stop(stop_this)` is asked as the run goes; true ends it early. false, with `error`, when the
// recognition failed or was stopped.
using PosOcrRead = bool (*)(void* engine, const unsigned char* data, int width, int height,
                            int bytes_per_line, bool (*stop)(void* stop_this), void* stop_this,
                            std::string* tsv, std::string* error) noexcept;
}
