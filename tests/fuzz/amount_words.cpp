// Amounts in words: any text or value gives words or the documented refusal, in every language.
#include <cstring>
#include <stdexcept>

#include "core/number_to_words.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = pos::fuzz::text_of(data, size);
  double value = 0;
  if (size >= sizeof value) std::memcpy(&value, data, sizeof value);
  for (const char* lang : {"ar", "en", "fr"}) {
    try {
      pos::amount_to_words(text, QString::fromLatin1(lang));
    } catch (const std::invalid_argument&) {
    } catch (const std::out_of_range&) {
    }
    try {
      pos::fuzz::check(!pos::amount_to_words(value, QString::fromLatin1(lang)).isEmpty(),
                       "an amount has words");
    } catch (const std::invalid_argument&) {
    } catch (const std::out_of_range&) {
    }
  }
  return 0;
}
