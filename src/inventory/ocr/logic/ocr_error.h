#pragma once
// A failure of the photo import whose text, already translated, is shown to the user as it is.

#include <QString>
#include <stdexcept>

namespace pos::inventory::ocr {

class OcrError : public std::runtime_error {
 public:
  explicit OcrError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
  const QString& text() const { return text_; }

 private:
  QString text_;
};

// The run was stopped because its page went away; nobody is left to tell.
class OcrCancelled : public std::runtime_error {
 public:
  OcrCancelled() : std::runtime_error("OCR run cancelled") {}
};

}  // namespace pos::inventory::ocr
