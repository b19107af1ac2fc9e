#pragma once
// A shown main window over a fresh program folder, in-memory printers, and recorders in place of
// message boxes, the save-file dialog and the system's file opening.

#include <gtest/gtest.h>

#include <QLabel>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <memory>
#include <ostream>
#include <vector>

#include "platform/logic/print_recording.h"
#include "previews/preview_window.h"
#include "support/shown_boxes.h"
#include "support/temp_program_dir.h"
#include "support/widget_test_util.h"
#include "ui/message_box.h"

namespace pos::test {

class PreviewTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void set_setting(const QString& key, const QString& value);
  void set_language(const QString& lang);
  // The newest dialog over the main window as a preview; null when there is none.
  previews::BasePreviewWindow* top_preview() const;
  // Lets layouts and pending deletions run.
  void settle();

  std::unique_ptr<TempProgramDir> dir_;
  std::unique_ptr<QWidget> window_;
  // "XP-80" and the default "A4 Laser"; no PDF printer.
  std::unique_ptr<platform::RecordingPrinters> printers_;
  ShownBoxes shown_;
  std::vector<ShownBox>& boxes_ = shown_.boxes;
  // Suggested names the save dialog was opened with, and what it answers.
  QStringList save_suggestions_;
  QString save_answer_;
  // Paths handed to the system's file opening; a non-empty refusal makes it throw.
  QStringList opened_;
  QString shell_refusal_;

 private:
  // Temporary PDFs of View PDF that were there before the test; the rest are removed after it.
  QByteArray old_tmpdir_;
  QStringList temp_pdfs_before_;
};

// The texts of every label inside `root`.
QStringList label_texts(const QWidget* root);
// The label inside `root` whose text is exactly `text`; null when none.
QLabel* find_label(const QWidget* root, const QString& text);
// Left and right edges of a widget in the coordinates of `ref`.
int left_in(const QWidget* w, const QWidget* ref);
int right_in(const QWidget* w, const QWidget* ref);

// A sale as the saved-sale details hand it over: the payment label stored with it, the
// customer's identifiers.
printing::InvoiceSale saved_sale_record();
// A sale as the sales screen hands it over right after saving: a barcode on each line, the
// customer's previous debt.
printing::InvoiceSale cart_sale_record();
// Their documents with the settings as they are now.
printing::InvoiceDocument saved_sale();
printing::InvoiceDocument cart_sale();

}  // namespace pos::test
