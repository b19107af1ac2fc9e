#pragma once
// The text-recognition engine, linked as a library: one instance per run, on the worker.

#include <QString>
#include <functional>
#include <memory>
#include <opencv2/core.hpp>

#include "inventory/ocr/logic/ocr_text.h"

namespace tesseract {
class TessBaseAPI;
}

namespace pos::inventory::ocr {

// Arabic, French and English invoices.
inline constexpr const char* kOcrLanguages = "ara+fra+eng";

class OcrEngine {
 public:
  // `data_dir` empty: the language data installed with the system's engine packages. Throws
  // OcrError, naming the package to install, when a language's data is missing.
  explicit OcrEngine(const QString& data_dir = {},
                     const QString& languages = QString::fromLatin1(kOcrLanguages));
  ~OcrEngine();
  OcrEngine(const OcrEngine&) = delete;
  OcrEngine& operator=(const OcrEngine&) = delete;

  // The word boxes of an 8-bit grey picture, read as one uniform block of text. `stop` is asked
  // as the run goes; once it answers true the run ends with OcrCancelled.
  WordTable read_words(const cv::Mat& grey, const std::function<bool()>& stop = {});

 private:
  std::unique_ptr<tesseract::TessBaseAPI> api_;
};

// The engine's tab-separated word table (level, page, block, paragraph, line, word, left, top,
// width, height, confidence, text per line) as columns; malformed lines are left out.
WordTable parse_tsv_words(const QString& tsv);

}  // namespace pos::inventory::ocr
