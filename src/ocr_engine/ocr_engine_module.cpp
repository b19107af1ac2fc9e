// The loadable side of inventory/ocr/logic/ocr_engine.h: the text-recognition engine's own
// calls, its failures turned into a text.

#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "inventory/ocr/logic/ocr_engine_abi.h"

namespace {

// Tesseract hands its cancel callback one untyped pointer, so the caller's function and its
// argument travel together in this pair.
struct StopAsk {
  bool (*stop)(void*);
  void* stop_this;
};

// Tesseract calls this during Recognize; true asks it to give up. A null `stop` means the read
// cannot be cancelled.
bool ask_stop(void* ask, int /*words*/) {
  const auto* a = static_cast<const StopAsk*>(ask);
  return a->stop && a->stop(a->stop_this);
}

// Runs a call and keeps exceptions from crossing the C boundary. After a throw the caller gets the
// empty value of the call's return type, null from pos_ocr_open and false from pos_ocr_read, with
// the reason in `error`.
template <typename Call>
auto guarded(std::string* error, Call call) noexcept -> decltype(call()) {
  try {
    return call();
  } catch (const std::exception& e) {
    *error = e.what();
  } catch (...) {
    *error = "unknown error";
  }
  return {};
}

}  // namespace

extern "C" {

POS_OCR_ENGINE_EXPORT int pos_interface_version() noexcept {
  return pos::inventory::ocr::kOcrInterfaceVersion;
}

// A caller learns which languages are usable from `loaded`, which is filled only when Init reports
// 0. The engine returned belongs to the caller, who must hand it to pos_ocr_close.
POS_OCR_ENGINE_EXPORT void* pos_ocr_open(const char* data_dir, const char* languages,
                                         std::vector<std::string>* loaded,
                                         std::string* error) noexcept {
  return guarded(error, [&]() -> void* {
    auto api = std::make_unique<tesseract::TessBaseAPI>();
    if (api->Init(data_dir, languages, tesseract::OEM_DEFAULT) == 0) {
      api->GetLoadedLanguagesAsVector(loaded);
    }
    api->SetPageSegMode(tesseract::PSM_SINGLE_BLOCK);
    return api.release();
  });
}

// Null is accepted. An exception from End is swallowed, since leaving a noexcept function would
// end the program, and the object is still deleted.
POS_OCR_ENGINE_EXPORT void pos_ocr_close(void* engine) noexcept {
  auto* api = static_cast<tesseract::TessBaseAPI*>(engine);
  if (!api) return;
  try {
    api->End();
  } catch (...) {
  }
  delete api;
}

POS_OCR_ENGINE_EXPORT bool pos_ocr_read(void* engine, const unsigned char* data, int width,
                                        int height, int bytes_per_line, bool (*stop)(void*),
                                        void* stop_this, std::string* tsv,
                                        std::string* error) noexcept {
  return guarded(error, [&] {
    auto* api = static_cast<tesseract::TessBaseAPI*>(engine);
    // One byte per pixel, so the picture must be 8-bit grey; `bytes_per_line` covers rows padded
    // beyond `width`. The resolution has to be set after the image.
    api->SetImage(data, width, height, 1, bytes_per_line);
    api->SetSourceResolution(300);
    StopAsk ask{stop, stop_this};
    tesseract::ETEXT_DESC monitor;
    monitor.cancel = &ask_stop;
    monitor.cancel_this = &ask;
    const int rc = api->Recognize(&monitor);
    if (rc != 0) {
      *error = "Recognize";
      api->Clear();
      return false;
    }
    // GetTSVText returns an array the caller must free with delete[]. It is taken before Clear,
    // which drops the results but keeps the languages loaded for the next read.
    std::unique_ptr<char[]> text(api->GetTSVText(0));
    api->Clear();
    *tsv = text ? std::string(text.get()) : std::string();
    return true;
  });
}
}
