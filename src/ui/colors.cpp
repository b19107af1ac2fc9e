#include "ui/colors.h"

#include <QStringList>
#include <atomic>
#include <cmath>

#include "core/db.h"

namespace pos {
namespace {

std::atomic<bool> g_dark{false};

}  // namespace

std::optional<ColorPair> ColorPair::from_variant(const QVariant& value) {
  if (value.typeId() == QMetaType::QString) return ColorPair(value.toString());
  if (value.canConvert<QStringList>() && value.typeId() != QMetaType::QString) {
    const QStringList parts = value.toStringList();
    if (parts.size() == 2) return ColorPair(parts[0], parts[1]);
  }
  return std::nullopt;
}

QString appearance_mode() {
  return g_dark.load() ? QStringLiteral("dark") : QStringLiteral("light");
}

bool is_dark_mode() { return g_dark.load(); }

void set_appearance_mode(const QString& mode) {
  g_dark.store(mode.trimmed().compare(QLatin1String("dark"), Qt::CaseInsensitive) == 0);
}

void apply_saved_appearance_mode() { set_appearance_mode(get_appearance_mode()); }

QString resolve_color(const ColorPair& color) { return is_dark_mode() ? color.dark : color.light; }

QColor to_qcolor(const QString& color) {
  const QString c = color.trimmed().toLower();
  if (c == QLatin1String("transparent")) return QColor(Qt::transparent);
  // The grey scale of the X11 names: "gray0" black to "gray100" white.
  if (c.startsWith(QLatin1String("gray")) || c.startsWith(QLatin1String("grey"))) {
    bool ok = false;
    const int level = c.mid(4).toInt(&ok);
    if (ok && level >= 0 && level <= 100) {
      const int v = static_cast<int>(std::floor(level * 255.0 / 100.0 + 0.5));
      return QColor(v, v, v);
    }
  }
  return QColor::fromString(c);
}

QColor resolve_qcolor(const ColorPair& color) { return to_qcolor(resolve_color(color)); }

}  // namespace pos
