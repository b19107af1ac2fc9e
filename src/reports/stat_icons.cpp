#include "reports/stat_icons.h"

#include "platform/logic/print_image.h"
#include "reports/logic/stat_icon_painter.h"
#include "ui/colors.h"

namespace pos::reports {

QPixmap StatIconCache::_generate_stat_icon(const QString& kind, const QString& color, int size) {
  const auto key = std::make_tuple(kind, color, size);
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  const QImage canvas = paint_stat_icon(kind, to_qcolor(color), size);
  // One picture serves both appearances: the figure is drawn in its own colour.
  const QPixmap icon = QPixmap::fromImage(platform::resize_lanczos(canvas, size, size));
  cache_.emplace(key, icon);
  return icon;
}

}  // namespace pos::reports
