#pragma once
// The invoice-photo import of the purchase form: its button and the states it shows, the file
// choice, and one background job per import that reads, parses and matches the picture off the
// user-interface thread. Only the lines it hands back are added on the user-interface thread.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "inventory/ocr/logic/ocr_match.h"
#include "ui/background_job.h"

class QPushButton;
class QWidget;

namespace pos::inventory {

class OcrImport : public QObject {
  Q_OBJECT

 public:
  // Picks the picture; empty: cancelled.
  using FileChooser = std::function<QString()>;
  // Adds the matched lines to the purchase list; throws when they cannot be added, leaving
  // the list as it was.
  using AddLines = std::function<void(const ocr::OcrMatchResult&)>;

  // `unit_default`: the single piece's word, copied for every worker.
  OcrImport(QWidget* button_parent, std::function<QString()> supplier_text, QString unit_default,
            AddLines add_lines);
  // A run still going is told to stop (its job is cancelled); what it finds is dropped.
  ~OcrImport() override;

  // The button's command.
  void import_purchase_from_photo();

  void set_file_chooser(FileChooser chooser) { choose_file_ = std::move(chooser); }
  QPushButton* button() const { return ocr_import_btn_; }
  // Workers of every import still running, for tests that close a page mid-run.
  static int workers_running();

 signals:
  // The supplier field was blank: it takes the focus.
  void supplier_missing();

 private:
  struct RunOutcome;
  void _on_ocr_result(const ocr::OcrMatchResult& result, int item_count);
  void _on_ocr_error(const QString& message);
  void set_idle();

  std::function<QString()> supplier_text_;
  QString unit_default_;
  AddLines add_lines_;
  FileChooser choose_file_;
  QPushButton* ocr_import_btn_ = nullptr;
  LatestJob job_;
};

}  // namespace pos::inventory
