#include "reports/stat_icons.h"

#include <exception>

#include "platform/logic/print_image.h"
#include "reports/logic/stat_icon_painter.h"
#include "ui/colors.h"

namespace pos::reports {

QPixmap StatIconCache::icon(const QString& kind, const QString& color, int size) {
  const auto key = std::make_tuple(kind, color, size);
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  const QImage canvas = paint_stat_icon(kind, to_qcolor(color), size);
  // One picture serves both appearances: the figure is drawn in its own colour.
  QImage smoothed = canvas;
  try {
    smoothed = platform::resize_lanczos(canvas, size, size);
  } catch (const std::exception&) {
    // Without the picture module the figure shows as drawn.
  }
  const QPixmap icon = QPixmap::fromImage(smoothed);
  cache_.emplace(key, icon);
  return icon;
}

}  // namespace pos::reports
