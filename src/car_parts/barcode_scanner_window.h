#pragma once
// The camera window that reads one barcode: it shows the camera's picture while a capture loop
// off this thread reads each frame for a code, and closes by itself at the first one. Closing
// it in any way stops the capture and frees the camera.

#include <QPointer>
#include <functional>
#include <memory>

#include "car_parts/logic/scan_loop.h"
#include "ui/background_job.h"
#include "ui/modal_window.h"

class QLabel;

namespace pos {

class BarcodeScannerWindow : public ModalWindow {
  Q_OBJECT

 public:
  using OnEnd = std::function<void(const car_parts::ScanResult&)>;

  explicit BarcodeScannerWindow(QWidget* parent_win);

  // Runs the capture over `source`; `on_end` gets how it ended, after the window closed. A
  // window closed by the user hears nothing more.
  void start(std::shared_ptr<car_parts::FrameSource> source, const car_parts::LoopClock& clock,
             OnEnd on_end);
  // Stops the capture, then closes.
  void close_modal() override;

  // For tests: the frame on show (null before the first).
  QPixmap shown_frame() const;

 private:
  // Shows the frame waiting in the mailbox.
  void apply();
  void finish(const car_parts::ScanResult& result);

  QLabel* video_label_ = nullptr;
  std::shared_ptr<car_parts::FrameMailbox> mailbox_;
  OnEnd on_end_;
  LatestJob capture_;
};

}  // namespace pos
