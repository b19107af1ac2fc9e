#pragma once
// The capture loop of the camera scanner: frames come from a source and are read for a code
// until one holds one; the others are handed on to be shown.

#include <QImage>
#include <QSize>
#include <QString>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>

namespace pos::car_parts {

// Where frames come from: the camera, or the frames a test draws.
class FrameSource {
 public:
  virtual ~FrameSource() = default;
  // The next frame, waiting for it at most `wait`; none when none came.
  virtual std::optional<QImage> read(std::chrono::milliseconds wait) = 0;
  // Ends the capture and frees the camera. The loop calls it once, from its own thread.
  virtual void release() = 0;
};

// The loop's time: the steady clock and a real pause, or a test's.
struct LoopClock {
  std::function<std::chrono::steady_clock::time_point()> now;
  std::function<void(std::chrono::milliseconds)> pause;
};
LoopClock steady_loop_clock();

enum class ScanEnd { Found, Stopped, NoCamera };
struct ScanResult {
  ScanEnd end = ScanEnd::Stopped;
  QString code;  // Found only; may be empty
};

inline constexpr QSize kShownFrameBox{440, 330};
inline constexpr std::chrono::milliseconds kFrameWait{100};
// After a read that brought nothing: the camera gets time instead of a busy loop.
inline constexpr std::chrono::milliseconds kRetryPause{30};
// No frame for this long: the camera is taken as missing.
inline constexpr std::chrono::milliseconds kNoFrameLimit{2000};

// Reads frames until one holds a code, `stopped` turns true, or no frame came for
// kNoFrameLimit. Each frame without a code goes to `show`, shrunk to fit kShownFrameBox. The
// source is released however the loop ends, before it returns.
ScanResult run_scan_loop(FrameSource& source, const std::function<bool()>& stopped,
                         const std::function<void(QImage)>& show, const LoopClock& clock);

// The one frame waiting to be shown: a newer frame takes the place of one not shown yet, so a
// slow window never queues frames.
class FrameMailbox {
 public:
  // True when the box was empty: the caller asks the window to take the frame.
  bool put(QImage frame);
  std::optional<QImage> take();

 private:
  std::mutex mutex_;
  std::optional<QImage> frame_;
};

}  // namespace pos::car_parts
