/*
 * Builds the surroundings the preview tests run in, and supplies sample sales and helpers for
 * reading labels and positions. SetUp makes a program folder, resets settings, language and
 * colours, shows a main window and installs hooks that record saves and file openings in the
 * fixture's members; TearDown takes these away again. Documents are built from the settings of the
 * moment, so a test changes settings first and calls saved_sale or cart_sale afterwards. Both
 * hooks capture the fixture itself and must not outlive it.
 */
#include "preview_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "core/db.h"
#include "core/format.h"
#include "core/translator.h"
#include "platform/logic/shell_open.h"
#include "ui/colors.h"
#include "ui/modal_window.h"

namespace pos::test {
namespace {

QStringList temp_preview_pdfs() {
  return QDir::temp().entryList({QStringLiteral("invoice_preview_*.pdf")}, QDir::Files);
}

}  // namespace

void PreviewTest::SetUp() {
  dir_ = std::make_unique<TempProgramDir>();
  // Each test process gets its own temporary folder: tests run in parallel and clean up after
  // themselves, so a shared one would lose another test's files.
  old_tmpdir_ = qgetenv("TMPDIR");
  QDir(dir_->path()).mkdir(QStringLiteral("tmp"));
  qputenv("TMPDIR", dir_->file(QStringLiteral("tmp")).toLocal8Bit());
  // Taken after TMPDIR has been redirected, so that the list before and the list in TearDown refer
  // to the same folder.
  temp_pdfs_before_ = temp_preview_pdfs();
  set_appearance_mode("light");
  set_language("en");
  // Blanks the store's details and the chosen printer, so a test sees only the values it sets
  // itself.
  for (const char* key : {"store_name", "store_phone", "store_address", "store_email", "store_logo",
                          "invoice_footer", "commercial_register_no", "store_tax_no",
                          "statistical_id_no", "bank_account_no", "printer_name"})
    set_setting(QString::fromLatin1(key), QString());
  set_setting("vat_percentage", "19");
  set_setting("stamp_duty_percentage", "1");
  printers_ = std::make_unique<platform::RecordingPrinters>(
      std::vector<std::pair<QString, int>>{{"XP-80", 203}, {"A4 Laser", 300}}, "A4 Laser");
  window_ = std::make_unique<QWidget>();
  window_->resize(1366, 1000);
  window_->show();
  // The answer is read when the dialog would open, so a test must set save_answer_ before it
  // clicks.
  previews::set_save_path_asker([this](QWidget*, const QString&, const QString& suggested) {
    save_suggestions_ << suggested;
    return save_answer_;
  });
  platform::set_shell_opener([this](const QString& path) {
    // The path is recorded before the refusal is thrown, so a refused opening still counts as
    // handed over.
    opened_ << path;
    if (!shell_refusal_.isEmpty()) throw platform::ShellOpenError(shell_refusal_.toStdString());
  });
}

void PreviewTest::TearDown() {
  // The window goes first and settling finishes pending deletions, while the printers and folder
  // that previews may use still exist.
  window_.reset();
  settle();
  previews::set_save_path_asker({});
  platform::set_shell_opener({});
  translator().set_language("ar");
  set_appearance_mode("light");
  invalidate_decimal_places_cache();
  invalidate_currency_symbol_cache();
  printers_.reset();
  dir_.reset();
  for (const QString& name : temp_preview_pdfs())
    if (!temp_pdfs_before_.contains(name)) QFile::remove(QDir::temp().filePath(name));
  // qgetenv gives an empty value for an unset variable, so in that case the variable is removed
  // again rather than left set to nothing.
  if (old_tmpdir_.isEmpty())
    qunsetenv("TMPDIR");
  else
    qputenv("TMPDIR", old_tmpdir_);
}

void PreviewTest::set_setting(const QString& key, const QString& value) {
  auto conn = connect_db();
  conn.execute("INSERT OR REPLACE INTO settings (key, value) VALUES (?, ?)", {key, value});
  conn.commit();
  // Cached formatting values would otherwise survive the change, and later amounts would be
  // formatted with the old settings.
  invalidate_decimal_places_cache();
  invalidate_currency_symbol_cache();
}

void PreviewTest::set_language(const QString& lang) {
  ASSERT_TRUE(translator().set_language(lang));
  invalidate_currency_symbol_cache();
}

previews::BasePreviewWindow* PreviewTest::top_preview() const {
  ModalStack* stack = modal_stack(window_.get());
  if (!stack || stack->empty()) return nullptr;
  // The cast gives null when the topmost dialog is not a preview, even if a preview lies under it.
  return dynamic_cast<previews::BasePreviewWindow*>(stack->top());
}

void PreviewTest::settle() {
  // Deferred deletions are sent explicitly because processEvents alone does not reliably deliver
  // them outside a running event loop. Several rounds are made since handling one event can post
  // further ones.
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
}

QStringList label_texts(const QWidget* root) {
  QStringList texts;
  for (const QLabel* label : root->findChildren<QLabel*>()) texts << label->text();
  return texts;
}

QLabel* find_label(const QWidget* root, const QString& text) {
  for (QLabel* label : root->findChildren<QLabel*>())
    if (label->text() == text) return label;
  return nullptr;
}

// mapTo requires `ref` to be an ancestor of the widget. The right edge is left plus width, so the
// gap between two neighbours is left_in of one minus right_in of the other.
int left_in(const QWidget* w, const QWidget* ref) { return w->mapTo(ref, QPoint(0, 0)).x(); }
int right_in(const QWidget* w, const QWidget* ref) { return left_in(w, ref) + w->width(); }

// The lines add up to the total, 300.0 + 3703.5 = 4003.5, and 4000.0 paid leaves 3.5 open. The
// customer has no NIS.
printing::InvoiceSale saved_sale_record() {
  return {.id = "15",
          .date = QStringLiteral("2025-03-01 14:05:09"),
          .customer = {.name = QStringLiteral("Société Benali"),
                       .address = QStringLiteral("12 rue Didouche, Alger"),
                       .rc = QStringLiteral("16/00-1234567B21"),
                       .nif = QStringLiteral("000216001234567")},
          .lines = {{QStringLiteral("Thé vert"), 2.0, 150.0, 300.0, {}},
                    {QStringLiteral("Sucre 1kg"), 3.0, 1234.5, 3703.5, {}}},
          .totals = {.total = 4003.5, .paid = 4000.0, .remaining = 3.5},
          .payment_label = QStringLiteral("Espèces")};
}

// Of 300.0, 100.0 is paid and 200.0 remains; the earlier debt of 1250.0 is kept apart from that
// remainder.
printing::InvoiceSale cart_sale_record() {
  return {.id = "42",
          .date = QStringLiteral("2025-06-02 09:30:00"),
          .customer = {.name = QStringLiteral("Karim")},
          .lines = {{QStringLiteral("Lait"), 2, 150.0, 300.0, QStringLiteral("6130000000012")}},
          .totals = {.total = 300.0, .paid = 100.0, .previous_debt = 1250.0, .remaining = 200.0}};
}

printing::InvoiceDocument saved_sale() {
  return printing::build_invoice_document(saved_sale_record());
}

printing::InvoiceDocument cart_sale() {
  return printing::build_invoice_document(cart_sale_record());
}

}  // namespace pos::test
