/*
 * Shows the camera's frames while a capture job runs the scan loop over the given source, then
 * hands the result to the caller once the window has been told to close. Frames travel from the
 * job through a mailbox that the window and the job's callback share, and a queued apply() takes
 * out whatever is waiting there.
 */
#include "car_parts/barcode_scanner_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include "core/safe_after.h"
#include "core/translator.h"
#include "ui/fonts.h"

namespace pos {

BarcodeScannerWindow::BarcodeScannerWindow(QWidget* parent_win)
    : ModalWindow(parent_win, _(QStringLiteral("car_parts_catalog_scan_title")), 480, 430),
      mailbox_(std::make_shared<car_parts::FrameMailbox>()),
      capture_(this, QStringLiteral("[car_parts_catalog_module] فشل التقاط صورة الكاميرا: ")) {
  setObjectName(QStringLiteral("barcode_scanner"));
  video_label_ = new QLabel(_(QStringLiteral("car_parts_catalog_scan_opening_camera")), this);
  video_label_->setObjectName(QStringLiteral("video_label"));
  video_label_->setFont(cairo_font(13));
  video_label_->setAlignment(Qt::AlignCenter);
  video_label_->setWordWrap(true);
  // The window's size is fixed; a frame never stretches it.
  video_label_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  auto* around = new QHBoxLayout;
  around->setContentsMargins(15, 5, 15, 15);
  around->addWidget(video_label_);
  content_layout()->addLayout(around, 1);
}

void BarcodeScannerWindow::start(std::shared_ptr<car_parts::FrameSource> source,
                                 const car_parts::LoopClock& clock, OnEnd on_end) {
  on_end_ = std::move(on_end);
  // The callback below runs inside the capture job, so it carries a guarded pointer and its own
  // share of the mailbox instead of `this`. A frame that arrives after the window has gone still
  // has a mailbox to land in.
  QPointer<QObject> window(this);
  std::shared_ptr<car_parts::FrameMailbox> mailbox = mailbox_;
  const auto show = [window, mailbox](QImage frame) {
    if (!mailbox->put(std::move(frame))) return;
    _safe_after(window, 0, [window] {
      if (auto* scanner = qobject_cast<BarcodeScannerWindow*>(window.data())) scanner->apply();
    });
  };
  capture_.start<car_parts::ScanResult>(
      [source = std::move(source), clock, show](JobControl& control) {
        return car_parts::run_scan_loop(
            *source, [&control] { return control.cancelled(); }, show, clock);
      },
      [this](car_parts::ScanResult result) { finish(result); });
}

void BarcodeScannerWindow::close_modal() {
  // Cancelling comes first, so the loop's cancelled() check can end it while the window goes on
  // closing.
  capture_.cancel();
  ModalWindow::close_modal();
}

QPixmap BarcodeScannerWindow::shown_frame() const { return video_label_->pixmap(); }

void BarcodeScannerWindow::apply() {
  std::optional<QImage> frame = mailbox_->take();
  if (!frame || is_closing()) return;
  video_label_->setPixmap(QPixmap::fromImage(*frame));
}

void BarcodeScannerWindow::finish(const car_parts::ScanResult& result) {
  // Moved into a local because close_modal() comes before the call: from there on, no member of
  // the window is read.
  const OnEnd on_end = std::move(on_end_);
  close_modal();
  if (on_end) on_end(result);
}

}  // namespace pos
