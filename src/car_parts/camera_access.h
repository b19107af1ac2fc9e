#pragma once
// How the barcode scanner reaches a camera: the system's default camera through Qt Multimedia,
// or the frames and photos a test puts in its place.

#include <QObject>
#include <functional>
#include <memory>

#include "car_parts/logic/scan_loop.h"
#include "car_parts/picture_path_row.h"

namespace pos {

enum class CameraSupport {
  Ready,      // a camera is listed
  NoCamera,   // none is listed; a photo can stand in
  NoModules,  // built without the camera library
};

struct CameraAccess {
  std::function<CameraSupport()> support;
  // The default camera, started, its objects kept by `owner` (user-interface thread); null when
  // it does not start.
  std::function<std::shared_ptr<car_parts::FrameSource>(QObject* owner)> open;
  // A photo of the code the user picks instead; "" when cancelled.
  PictureFileChooser choose_photo;
  car_parts::LoopClock clock;
};

// The system's default camera and the open-file dialog.
CameraAccess system_camera();

}  // namespace pos
