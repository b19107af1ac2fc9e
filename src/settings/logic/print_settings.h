#pragma once
// The receipt and barcode-label print settings: the printer list both pages offer, what each
// stored value shows as, what the pages store (defaults for emptied texts), and the summaries
// of their test buttons, which print nothing.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "settings/logic/settings_cache.h"

namespace pos::platform {
class PrinterSystem;
}

namespace pos::settings {

// Names offered when the system lists no printer, or the list cannot be read.
QStringList fallback_printer_names();
// The system's printers in its order ("Print to PDF" among them), without empty names and
// repeats; the two fallback names when none is left. Never throws.
QStringList get_printers_win32(platform::PrinterSystem& printers);

using SettingReader = std::function<QString(const QString& key)>;

// The receipt page's controls.
struct ReceiptPrintForm {
  QString printer;
  QString paper_size;
  bool auto_print = false;
  QString copies;
  bool print_logo = false;
  QString vat_percentage;
  QString stamp_duty_percentage;
  QString footer;
};

// What the page shows for the stored values; an empty printer shows the first listed one.
ReceiptPrintForm receipt_form_from(const SettingReader& stored, const QStringList& printers);
// The eight values in their save order. An emptied percentage stores "0", a typed one its
// text without blanks around it and in ASCII digits; nullopt when a percentage is not a number.
std::optional<std::vector<SettingValue>> receipt_print_values(const ReceiptPrintForm& form);

// Whether a typed field would be stored: empty (its default) or a number the save accepts.
bool percentage_accepted(const QString& typed);
bool label_copies_accepted(const QString& typed);
bool label_size_accepted(const QString& typed);

// The label page's controls.
struct LabelPrintForm {
  QString barcode_type;
  QString printer;  // the combo box's text, the placeholder included
  QString copies;
  QString gap;
  QString height;
  QString width;
  bool print_price = false;
  bool print_name = true;
  QString printer_language;
};

// What the page shows; a stored printer that is not listed now shows the placeholder.
LabelPrintForm label_form_from(const SettingReader& stored, const QStringList& printers,
                               const QString& placeholder);
// The nine values in their save order; the placeholder stores "", emptied numbers their
// defaults. Copies must be a whole number from 1, the sizes numbers from 0 (stored as typed,
// in ASCII digits); nullopt otherwise.
std::optional<std::vector<SettingValue>> label_print_values(const LabelPrintForm& form,
                                                            const QString& placeholder);

// A test button's answer: a warning when no printer is chosen, else the summary.
struct TestSummary {
  bool ready = false;
  QString title;
  QString text;
};
TestSummary receipt_test_summary(const QString& printer);
TestSummary label_test_summary(const LabelPrintForm& form, const QString& placeholder);

// The outcome of a page's save; `error` holds the failure's text.
struct PageSaveResult {
  bool saved = false;
  QString error;
};
// Writes the values in one transaction: all or none. Never throws.
PageSaveResult save_page_values(SettingsPageCache& cache, const std::vector<SettingValue>& values);

}  // namespace pos::settings
