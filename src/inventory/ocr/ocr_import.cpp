#include "inventory/ocr/ocr_import.h"

#include <QPointer>
#include <QPushButton>
#include <atomic>
#include <iostream>
#include <optional>

#include "core/db.h"
#include "core/safe_after.h"
#include "core/translator.h"
#include "inventory/inventory_style.h"
#include "inventory/ocr/logic/ocr_engine.h"
#include "inventory/ocr/logic/ocr_error.h"
#include "inventory/ocr/logic/ocr_image.h"
#include "inventory/ocr/logic/ocr_provision.h"
#include "ui/caption.h"
#include "ui/message_box.h"
#include "ui/save_dialog.h"

namespace pos::inventory {

namespace {

std::atomic<int> g_workers{0};

// Counts a run from its start on the user-interface thread to the end of its work.
struct WorkerCount {
  ~WorkerCount() { --g_workers; }
};

QString choose_invoice_picture() {
  return ask_open_path(nullptr, QString(),
                       image_files_filter(QStringLiteral("*.jpg *.jpeg *.png *.webp")));
}

}  // namespace

struct OcrImport::RunOutcome {
  ocr::OcrMatchResult matched;
  int count = 0;
  std::optional<QString> error;  // shown instead of the result
};

OcrImport::OcrImport(QWidget* button_parent, std::function<QString()> supplier_text,
                     QString unit_default, AddLines add_lines)
    : QObject(button_parent),
      supplier_text_(std::move(supplier_text)),
      unit_default_(std::move(unit_default)),
      add_lines_(std::move(add_lines)),
      choose_file_(&choose_invoice_picture),
      job_(this, QStringLiteral("OCR Import Error: ")) {
  ocr_import_btn_ =
      inventory::button(button_parent, "ocr_import_btn", _(QStringLiteral("inv_import_photo_btn")),
                        ColorPair("#8e44ad"), ColorPair("#7d3c98"));
  ocr_import_btn_->setMinimumWidth(140);
  connect(ocr_import_btn_, &QPushButton::clicked, this, [this] {
    run_guarded("import_purchase_from_photo", [this] { import_purchase_from_photo(); });
  });
}

OcrImport::~OcrImport() = default;

int OcrImport::workers_running() { return g_workers.load(); }

void OcrImport::set_idle() {
  ocr_import_btn_->setEnabled(true);
  ocr_import_btn_->setText(ui::caption(_(QStringLiteral("inv_import_photo_btn"))));
}

void OcrImport::import_purchase_from_photo() {
  if (supplier_text_().trimmed().isEmpty()) {
    show_warning(ocr_import_btn_->window(), _(QStringLiteral("warning")),
                 _(QStringLiteral("inv_select_supplier_short")));
    emit supplier_missing();
    return;
  }
  const QString path = choose_file_ ? choose_file_() : QString();
  if (path.isEmpty()) return;
  ocr_import_btn_->setEnabled(false);
  ocr_import_btn_->setText(ui::caption(_(QStringLiteral("inv_ocr_processing"))));

  const QPointer<QObject> target(this);
  const QString unit_default = unit_default_;
  const auto on_page = [target](std::function<void(OcrImport&)> step) {
    _safe_after(target, 0, [target, step = std::move(step)] {
      if (auto* self = qobject_cast<OcrImport*>(target.data())) step(*self);
    });
  };
  ++g_workers;
  job_.start<RunOutcome>(
      [path, unit_default, on_page](JobControl& control) {
        const WorkerCount counted;
        RunOutcome out;
        try {
          const ocr::OcrEnginePaths engine =
              ocr::ocr_engine_for_this_system([&](const QString& text) {
                on_page(
                    [text](OcrImport& self) { self.ocr_import_btn_->setText(ui::caption(text)); });
              });
          on_page([](OcrImport& self) {
            self.ocr_import_btn_->setText(ui::caption(_(QStringLiteral("inv_ocr_processing"))));
          });
          const QImage grey = ocr::preprocess_for_ocr(ocr::read_invoice_image(path));
          ocr::OcrEngine reader(engine.data_dir);
          const ocr::WordTable words =
              reader.read_words(grey, [&control] { return control.cancelled(); });
          const QStringList rows = ocr::group_words_into_rows(words);
          const QList<ocr::OcrItem> items =
              ocr::parse_ocr_text(rows.join(QLatin1Char('\n')), unit_default);
          if (!items.isEmpty() && !control.cancelled()) {
            auto conn = control.connect();
            out.matched = ocr::match_ocr_items(items, ocr::load_ocr_candidates(conn), unit_default);
          }
          out.count = static_cast<int>(items.size());
        } catch (const ocr::OcrCancelled&) {
          // The page is gone; nobody waits for this run.
        } catch (const ocr::OcrError& e) {
          out.error = e.text();
        } catch (const std::exception& e) {
          std::cerr << "OCR Import Error: " << e.what() << std::endl;
          out.error = QString::fromUtf8(e.what());
        } catch (...) {
          std::cerr << "OCR Import Error: unknown failure" << std::endl;
          out.error = _(QStringLiteral("error"));
        }
        return out;
      },
      [this](RunOutcome out) {
        if (out.error) {
          _on_ocr_error(*out.error);
        } else {
          _on_ocr_result(out.matched, out.count);
        }
      });
}

void OcrImport::_on_ocr_result(const ocr::OcrMatchResult& result, int item_count) {
  set_idle();
  QWidget* owner = ocr_import_btn_->window();
  if (item_count == 0) {
    show_info(owner, _(QStringLiteral("info")), _(QStringLiteral("inv_ocr_no_items_found")));
    return;
  }
  try {
    add_lines_(result);
  } catch (const std::exception& e) {
    show_error(owner, _(QStringLiteral("error")),
               _(QStringLiteral("inv_ocr_add_failed"), {QString::fromUtf8(e.what())}));
    return;
  }
  show_info(owner, _(QStringLiteral("success")),
            _(QStringLiteral("inv_ocr_import_summary_counted"),
              {counted(QStringLiteral("count_ocr_extracted"), item_count),
               counted(QStringLiteral("count_ocr_matched"), result.matched),
               counted(QStringLiteral("count_ocr_unlinked"), result.unmatched)}));
}

void OcrImport::_on_ocr_error(const QString& message) {
  set_idle();
  show_error(ocr_import_btn_->window(), _(QStringLiteral("error")), message);
}

}  // namespace pos::inventory
