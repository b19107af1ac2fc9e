#pragma once
// What the cashier reads when printing fails.

#include <QString>
#include <exception>

namespace pos::printing {

// A translated text in the interface language. A missing printer is named, with the place in the
// settings that chooses it; other failures keep their own detail after a translated lead.
QString print_failure_text(const std::exception& e);
// The same for writing a document as a file: a missing PDF printer is told in the interface
// language, other failures by their own detail.
QString export_failure_text(const std::exception& e);

}  // namespace pos::printing
