#pragma once
// The dashboard cards' icons of one reports page: each (kind, colour, size) drawn once, reduced
// with the Lanczos filter, and handed out as the same picture afterwards.

#include <QPixmap>
#include <QString>
#include <map>
#include <tuple>

namespace pos::reports {

class StatIconCache {
 public:
  // The same picture object (one cache key) for a repeated request; a colour that is not a
  // colour throws std::invalid_argument and caches nothing.
  QPixmap icon(const QString& kind, const QString& color, int size = 32);
  // Pictures drawn so far.
  int size() const { return static_cast<int>(cache_.size()); }

 private:
  std::map<std::tuple<QString, QString, int>, QPixmap> cache_;
};

}  // namespace pos::reports
