#pragma once
// The text-recognition engine, from the OCR module loaded by the first engine made (so that
// starting the program never pays for it): one instance per run, on the worker.

#include <QImage>
#include <QString>
#include <functional>
#include <memory>

#include "inventory/ocr/logic/ocr_text.h"

namespace pos::inventory::ocr {

// Arabic, French and English invoices.
inline constexpr const char* kOcrLanguages = "ara+fra+eng";

class OcrEngine {
 public:
  // `data_dir` empty: the language data installed with the system's engine packages. Throws
  // OcrError, naming the package to install, when a language's data is missing, and saying so
  // when the OCR module cannot be loaded.
  explicit OcrEngine(const QString& data_dir = {},
                     const QString& languages = QString::fromLatin1(kOcrLanguages));
  ~OcrEngine();
  OcrEngine(const OcrEngine&) = delete;
  OcrEngine& operator=(const OcrEngine&) = delete;

  // The word boxes of an 8-bit grey picture, read as one uniform block of text. `stop` is asked
  // as the run goes; once it answers true the run ends with OcrCancelled.
  WordTable read_words(const QImage& grey, const std::function<bool()>& stop = {});

 private:
  struct Close {
    void operator()(void* engine) const;
  };
  std::unique_ptr<void, Close> engine_;
};

// The engine's tab-separated word table (level, page, block, paragraph, line, word, left, top,
// width, height, confidence, text per line) as columns; malformed lines are left out.
WordTable parse_tsv_words(const QString& tsv);

}  // namespace pos::inventory::ocr
