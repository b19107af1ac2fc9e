#include "inventory/ocr/ocr_import.h"

#include <QPointer>
#include <QPushButton>
#include <atomic>
#include <iostream>
#include <thread>

#include "core/db.h"
#include "core/safe_after.h"
#include "core/translator.h"
#include "inventory/inventory_style.h"
#include "inventory/ocr/logic/ocr_engine.h"
#include "inventory/ocr/logic/ocr_error.h"
#include "inventory/ocr/logic/ocr_image.h"
#include "inventory/ocr/logic/ocr_provision.h"
#include "ui/message_box.h"
#include "ui/save_dialog.h"

namespace pos::inventory {

namespace {

std::atomic<int> g_workers{0};

QString choose_invoice_picture() {
  return ask_open_path(nullptr, QString(), QStringLiteral("Images (*.jpg *.jpeg *.png *.webp)"));
}

}  // namespace

struct OcrImport::RunState {
  std::atomic<bool> stop{false};
};

OcrImport::OcrImport(QWidget* button_parent, std::function<QString()> supplier_text,
                     QString unit_default, AddLines add_lines)
    : QObject(button_parent),
      supplier_text_(std::move(supplier_text)),
      unit_default_(std::move(unit_default)),
      add_lines_(std::move(add_lines)),
      choose_file_(&choose_invoice_picture) {
  ocr_import_btn_ =
      inventory::button(button_parent, "ocr_import_btn", _(QStringLiteral("inv_import_photo_btn")),
                        ColorPair("#8e44ad"), ColorPair("#7d3c98"));
  ocr_import_btn_->setMinimumWidth(140);
  connect(ocr_import_btn_, &QPushButton::clicked, this, [this] {
    run_guarded("import_purchase_from_photo", [this] { import_purchase_from_photo(); });
  });
}

OcrImport::~OcrImport() {
  if (run_) run_->stop = true;
}

int OcrImport::workers_running() { return g_workers.load(); }

void OcrImport::set_idle() {
  ocr_import_btn_->setEnabled(true);
  ocr_import_btn_->setText(_(QStringLiteral("inv_import_photo_btn")));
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
  ocr_import_btn_->setText(_(QStringLiteral("inv_ocr_processing")));

  auto run = std::make_shared<RunState>();
  run_ = run;
  const QPointer<QObject> target(this);
  const QString unit_default = unit_default_;
  const auto on_page = [target](std::function<void(OcrImport&)> step) {
    _safe_after(target, 0, [target, step = std::move(step)] {
      if (auto* self = qobject_cast<OcrImport*>(target.data())) step(*self);
    });
  };
  ++g_workers;
  std::thread([run, path, unit_default, on_page] {
    try {
      const ocr::OcrEnginePaths engine = ocr::ocr_engine_for_this_system([&](const QString& text) {
        on_page([text](OcrImport& self) { self.ocr_import_btn_->setText(text); });
      });
      on_page([](OcrImport& self) {
        self.ocr_import_btn_->setText(_(QStringLiteral("inv_ocr_processing")));
      });
      const QImage grey = ocr::preprocess_for_ocr(ocr::read_invoice_image(path));
      ocr::OcrEngine reader(engine.data_dir);
      const ocr::WordTable words = reader.read_words(grey, [run] { return run->stop.load(); });
      const QStringList rows = ocr::group_words_into_rows(words);
      const QList<ocr::OcrItem> items =
          ocr::parse_ocr_text(rows.join(QLatin1Char('\n')), unit_default);
      ocr::OcrMatchResult matched;
      if (!items.isEmpty() && !run->stop) {
        auto conn = connect_db();
        matched = ocr::match_ocr_items(items, ocr::load_ocr_candidates(conn), unit_default);
      }
      const int count = static_cast<int>(items.size());
      on_page([matched = std::move(matched), count](OcrImport& self) {
        self._on_ocr_result(matched, count);
      });
    } catch (const ocr::OcrCancelled&) {
      // The page is gone; nobody waits for this run.
    } catch (const ocr::OcrError& e) {
      on_page([text = e.text()](OcrImport& self) { self._on_ocr_error(text); });
    } catch (const std::exception& e) {
      std::cerr << "OCR Import Error: " << e.what() << std::endl;
      on_page([text = QString::fromUtf8(e.what())](OcrImport& self) { self._on_ocr_error(text); });
    } catch (...) {
      std::cerr << "OCR Import Error: unknown failure" << std::endl;
      on_page([](OcrImport& self) { self._on_ocr_error(_(QStringLiteral("error"))); });
    }
    --g_workers;
  }).detach();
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
  show_info(
      owner, _(QStringLiteral("success")),
      _(QStringLiteral("inv_ocr_import_summary"), {item_count, result.matched, result.unmatched}));
}

void OcrImport::_on_ocr_error(const QString& message) {
  set_idle();
  show_error(ocr_import_btn_->window(), _(QStringLiteral("error")), message);
}

}  // namespace pos::inventory
