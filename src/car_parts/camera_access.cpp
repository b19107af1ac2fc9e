#include "car_parts/camera_access.h"

#ifdef POS_CAMERA
#include <QCamera>
#include <QImage>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPointer>
#include <QVideoFrame>
#include <QVideoSink>
#include <condition_variable>
#include <mutex>

#include "core/safe_after.h"
#endif

namespace pos {

#ifdef POS_CAMERA

namespace {

// The frames of one opened camera. The camera's objects live on the user-interface thread, which
// also turns each frame into a picture (Qt converts frames there safely); the capture loop only
// waits for the newest picture.
class CameraFrames : public car_parts::FrameSource {
 public:
  struct Shared {
    std::mutex mutex;
    std::condition_variable fresh_picture;
    QVideoFrame frame;  // the newest frame, not yet converted
    // True from the queueing of a conversion until that step takes the frame. Five frames arriving
    // in between only replace `frame`, so they cost one conversion.
    bool conversion_queued = false;
    std::optional<QImage> picture;
    bool released = false;
  };

  CameraFrames(std::shared_ptr<Shared> shared, QObject* holder)
      : shared_(std::move(shared)), holder_(holder) {}

  // Returns at once if a picture is ready, else waits up to `wait`. The result is empty on a
  // timeout, or on a release with no picture left.
  std::optional<QImage> read(std::chrono::milliseconds wait) override {
    std::unique_lock lock(shared_->mutex);
    shared_->fresh_picture.wait_for(lock, wait,
                                    [&] { return shared_->picture || shared_->released; });
    std::optional<QImage> picture = std::move(shared_->picture);
    // A moved-from optional still counts as holding a value. Without the reset the next wait would
    // end at once and return an emptied picture.
    shared_->picture.reset();
    return picture;
  }

  void release() override {
    {
      // The flag changes under the lock, so a reader about to sleep cannot miss the wake-up.
      std::lock_guard lock(shared_->mutex);
      shared_->released = true;
    }
    shared_->fresh_picture.notify_all();
    // The camera stops when its objects go, on their own thread.
    QPointer<QObject> holder = holder_;
    // The holder is the parent of camera, session and sink, so this one delete takes them all.
    _safe_after(holder, 0, [holder] { delete holder.data(); });
  }

 private:
  std::shared_ptr<Shared> shared_;
  QPointer<QObject> holder_;
};

std::shared_ptr<car_parts::FrameSource> open_default_camera(QObject* owner) {
  const QCameraDevice device = QMediaDevices::defaultVideoInput();
  if (device.isNull()) return nullptr;
  auto* holder = new QObject(owner);
  auto* camera = new QCamera(device, holder);
  auto* session = new QMediaCaptureSession(holder);
  auto* sink = new QVideoSink(holder);
  session->setCamera(camera);
  session->setVideoSink(sink);
  auto shared = std::make_shared<CameraFrames::Shared>();
  QPointer<QObject> target(holder);
  // Frames may come on the camera's own thread: only the newest waits for its conversion.
  QObject::connect(
      sink, &QVideoSink::videoFrameChanged, holder,
      [shared, target](const QVideoFrame& frame) {
        {
          std::lock_guard lock(shared->mutex);
          shared->frame = frame;
          // The frame is stored before this test, so a conversion already queued picks up the
          // newer one.
          if (shared->conversion_queued || shared->released) return;
          shared->conversion_queued = true;
        }
        _safe_after(target, 0, [shared] {
          QVideoFrame newest;
          {
            std::lock_guard lock(shared->mutex);
            newest = shared->frame;
            shared->frame = QVideoFrame();
            // Cleared before the conversion, so a frame that arrives during toImage() queues a
            // step of its own. The conversion runs outside the lock and holds up neither the
            // camera's thread nor read().
            shared->conversion_queued = false;
          }
          QImage picture = newest.toImage();
          if (picture.isNull()) return;
          {
            std::lock_guard lock(shared->mutex);
            shared->picture = std::move(picture);
          }
          shared->fresh_picture.notify_all();
        });
      },
      Qt::DirectConnection);
  camera->start();
  if (camera->error() != QCamera::NoError) {
    delete holder;
    return nullptr;
  }
  return std::make_shared<CameraFrames>(shared, holder);
}

}  // namespace

CameraAccess system_camera() {
  return {[] {
            return QMediaDevices::videoInputs().isEmpty() ? CameraSupport::NoCamera
                                                          : CameraSupport::Ready;
          },
          &open_default_camera, &choose_picture_file, car_parts::steady_loop_clock()};
}

#else

CameraAccess system_camera() {
  return {[] { return CameraSupport::NoModules; },
          [](QObject*) { return std::shared_ptr<car_parts::FrameSource>(); }, &choose_picture_file,
          car_parts::steady_loop_clock()};
}

#endif

}  // namespace pos
