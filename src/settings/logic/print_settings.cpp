/*
 * Reads and writes the print settings for receipts and for barcode labels. Each kind has a form
 * built from stored texts, with defaults for empty ones, and a function that turns the edited form
 * back into key and value pairs or refuses it whole. The typed-number helpers hold the rules for
 * both the saves and the *_accepted checks, so the two agree as long as they pass the same
 * minimum. save_page_values then writes a finished list and turns exceptions into a result.
 */
#include "settings/logic/print_settings.h"

#include <cmath>
#include <exception>
#include <limits>

#include "core/text.h"
#include "core/translator.h"
#include "platform/logic/print_surface.h"

namespace pos::settings {
namespace {

QString or_default(const QString& text, const char* fallback) {
  return text.isEmpty() ? QString::fromLatin1(fallback) : text;
}

QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// A typed number as stored: its default when emptied; as typed, without the blanks around it
// and in ASCII digits, when it is a number of at least `minimum`; nullopt for anything else
// (nothing is stored that its readers would take as 0).
std::optional<QString> typed_number(const QString& text, const char* fallback, double minimum) {
  // An emptied field is valid and takes the default; blanks alone are not empty and go on to the
  // parser.
  if (text.isEmpty()) return QString::fromLatin1(fallback);
  const auto value = parse_number(text);
  // isfinite is needed besides the minimum: NaN compares false with every number and positive
  // infinity is never below the minimum, so both would otherwise pass.
  if (!value || !std::isfinite(*value) || *value < minimum) return std::nullopt;
  // Keeps the user's own writing, so "2.50" stays "2.50".
  return to_ascii_digits(text.trimmed());
}

std::optional<QString> typed_count(const QString& text, const char* fallback) {
  if (text.isEmpty()) return QString::fromLatin1(fallback);
  const auto value = parse_int(text);
  if (!value || *value < 1) return std::nullopt;
  // Stores the parsed number rather than the typed text, unlike typed_number.
  return QString::number(*value);
}

}  // namespace

QStringList fallback_printer_names() {
  return {QStringLiteral("Microsoft Print to PDF"), QStringLiteral("PDF Printer")};
}

QStringList get_printers_win32(platform::PrinterSystem& printers) {
  QStringList names;
  try {
    for (const QString& name : printers.printer_names()) {
      if (!name.isEmpty() && !names.contains(name)) names << name;
    }
  } catch (...) {
    // Names gathered before the failure are dropped too, so the fallback list is returned instead
    // of a partial one.
    names.clear();
  }
  return names.isEmpty() ? fallback_printer_names() : names;
}

bool percentage_accepted(const QString& typed) {
  // There is no lower bound, so "-5" is accepted. The "0" is not stored from here; it only makes
  // an empty text count as accepted, as it does when saving.
  return typed_number(typed, "0", -std::numeric_limits<double>::infinity()).has_value();
}

bool label_copies_accepted(const QString& typed) { return typed_count(typed, "1").has_value(); }

bool label_size_accepted(const QString& typed) { return typed_number(typed, "0", 0).has_value(); }

ReceiptPrintForm receipt_form_from(const SettingReader& stored, const QStringList& printers) {
  ReceiptPrintForm f;
  f.printer = stored(QStringLiteral("printer_name"));
  // Only an empty name takes the first printer; a stored name missing from the list is kept,
  // unlike in label_form_from.
  if (f.printer.isEmpty() && !printers.isEmpty()) f.printer = printers.first();
  f.paper_size = or_default(stored(QStringLiteral("paper_size")), "80mm");
  f.auto_print = stored(QStringLiteral("auto_print_invoice")) == QLatin1String("1");
  f.copies = or_default(stored(QStringLiteral("print_copies")), "1");
  f.print_logo = stored(QStringLiteral("print_logo")) == QLatin1String("1");
  f.vat_percentage = or_default(stored(QStringLiteral("vat_percentage")), "0");
  f.stamp_duty_percentage = or_default(stored(QStringLiteral("stamp_duty_percentage")), "0");
  f.footer = stored(QStringLiteral("invoice_footer"));
  return f;
}

std::optional<std::vector<SettingValue>> receipt_print_values(const ReceiptPrintForm& f) {
  constexpr double kAny = -std::numeric_limits<double>::infinity();
  const auto vat = typed_number(f.vat_percentage, "0", kAny);
  const auto stamp = typed_number(f.stamp_duty_percentage, "0", kAny);
  // One bad percentage refuses the whole form; the other fields are stored as they stand.
  if (!vat || !stamp) return std::nullopt;
  return std::vector<SettingValue>{
      {QStringLiteral("printer_name"), f.printer},
      {QStringLiteral("paper_size"), f.paper_size},
      {QStringLiteral("invoice_footer"), f.footer},
      {QStringLiteral("auto_print_invoice"), flag(f.auto_print)},
      {QStringLiteral("print_copies"), f.copies},
      {QStringLiteral("print_logo"), flag(f.print_logo)},
      {QStringLiteral("vat_percentage"), *vat},
      {QStringLiteral("stamp_duty_percentage"), *stamp},
  };
}

LabelPrintForm label_form_from(const SettingReader& stored, const QStringList& printers,
                               const QString& placeholder) {
  LabelPrintForm f;
  f.barcode_type = or_default(stored(QStringLiteral("barcode_type")), "CODE128");
  const QString saved_printer = stored(QStringLiteral("barcode_printer_name"));
  // A stored printer that is not listed shows as the placeholder, which label_print_values saves
  // as an empty name. That loads as the placeholder again as long as the list holds no empty name,
  // and get_printers_win32 drops those.
  f.printer = printers.contains(saved_printer) ? saved_printer : placeholder;
  f.copies = or_default(stored(QStringLiteral("barcode_default_copies")), "1");
  f.gap = or_default(stored(QStringLiteral("barcode_gap")), "2");
  f.height = or_default(stored(QStringLiteral("barcode_height")), "30");
  f.width = or_default(stored(QStringLiteral("barcode_width")), "40");
  f.print_price = stored(QStringLiteral("barcode_print_price")) == QLatin1String("1");
  // Name printing is on unless "0" is stored, while price printing needs "1", so empty settings
  // give name on and price off.
  f.print_name = stored(QStringLiteral("barcode_print_name")) != QLatin1String("0");
  f.printer_language = or_default(stored(QStringLiteral("barcode_printer_language")), "TSPL");
  return f;
}

std::optional<std::vector<SettingValue>> label_print_values(const LabelPrintForm& f,
                                                            const QString& placeholder) {
  // These defaults must match the ones in label_form_from, so that an emptied field is stored as
  // what the page shows for an empty setting.
  const auto copies = typed_count(f.copies, "1");
  const auto gap = typed_number(f.gap, "2", 0);
  const auto height = typed_number(f.height, "30", 0);
  const auto width = typed_number(f.width, "40", 0);
  if (!copies || !gap || !height || !width) return std::nullopt;
  return std::vector<SettingValue>{
      {QStringLiteral("barcode_type"), f.barcode_type},
      {QStringLiteral("barcode_printer_name"), f.printer == placeholder ? QString() : f.printer},
      {QStringLiteral("barcode_default_copies"), *copies},
      {QStringLiteral("barcode_gap"), *gap},
      {QStringLiteral("barcode_height"), *height},
      {QStringLiteral("barcode_width"), *width},
      {QStringLiteral("barcode_print_price"), flag(f.print_price)},
      {QStringLiteral("barcode_print_name"), flag(f.print_name)},
      {QStringLiteral("barcode_printer_language"), f.printer_language},
  };
}

TestSummary receipt_test_summary(const QString& printer) {
  if (printer.isEmpty()) {
    return {false, _(QStringLiteral("warning")), _(QStringLiteral("select_printer_warning"))};
  }
  return {true, _(QStringLiteral("printer_info")),
          _(QStringLiteral("selected_printer"), {printer}) + QStringLiteral("\n\n") +
              _(QStringLiteral("printer_working"))};
}

TestSummary label_test_summary(const LabelPrintForm& f, const QString& placeholder) {
  // The placeholder is a text on the page, not a printer, so it is refused like an empty choice.
  if (f.printer.isEmpty() || f.printer == placeholder) {
    return {false, _(QStringLiteral("warning")), _(QStringLiteral("select_printer_warning"))};
  }
  return {true, _(QStringLiteral("printer_info")),
          _(QStringLiteral("barcode_test_info"), {f.barcode_type, f.printer, f.printer_language})};
}

PageSaveResult save_page_values(SettingsPageCache& cache, const std::vector<SettingValue>& values) {
  try {
    cache.update_settings(values);
  } catch (const std::exception& e) {
    return {false, QString::fromUtf8(e.what())};
  } catch (...) {
    // For throws that are not a std::exception and so carry no text to show.
    return {false, QStringLiteral("unknown error")};
  }
  return {true, {}};
}

}  // namespace pos::settings
