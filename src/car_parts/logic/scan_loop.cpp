#include "car_parts/logic/scan_loop.h"

#include <exception>
#include <thread>

#include "car_parts/logic/barcode_reader.h"

namespace pos::car_parts {

namespace {

// Releases the source when the loop ends, also by an exception.
class Release {
 public:
  explicit Release(FrameSource& source) : source_(source) {}
  ~Release() { source_.release(); }
  Release(const Release&) = delete;
  Release& operator=(const Release&) = delete;

 private:
  FrameSource& source_;
};

}  // namespace

LoopClock steady_loop_clock() {
  return {[] { return std::chrono::steady_clock::now(); },
          [](std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); }};
}

ScanResult run_scan_loop(FrameSource& source, const std::function<bool()>& stopped,
                         const std::function<void(QImage)>& show, const LoopClock& clock) {
  const Release release(source);
  auto last_frame = clock.now();
  while (!stopped()) {
    std::optional<QImage> frame = source.read(kFrameWait);
    if (!frame || frame->isNull()) {
      if (clock.now() - last_frame >= kNoFrameLimit) return {ScanEnd::NoCamera, QString()};
      clock.pause(kRetryPause);
      continue;
    }
    last_frame = clock.now();
    std::optional<QString> code;
    try {
      code = read_barcode(*frame);
    } catch (const std::exception&) {
      // A frame that cannot be read holds no code.
    }
    if (code && !stopped()) return {ScanEnd::Found, *code};
    const QSize shown = fit_within(frame->size(), kShownFrameBox);
    show(shown == frame->size()
             ? *frame
             : frame->scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  }
  return {};
}

bool FrameMailbox::put(QImage frame) {
  std::lock_guard lock(mutex_);
  const bool was_empty = !frame_.has_value();
  frame_ = std::move(frame);
  return was_empty;
}

std::optional<QImage> FrameMailbox::take() {
  std::lock_guard lock(mutex_);
  std::optional<QImage> frame = std::move(frame_);
  frame_.reset();
  return frame;
}

}  // namespace pos::car_parts
