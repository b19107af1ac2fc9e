#include "settings/logic/settings_subtabs.h"

#include <QStringList>

namespace pos::settings {

QStringList bar_subtab_keys(const std::function<bool(const QString&)>& is_feature_enabled) {
  bool addons = false;
  for (const char* feature : ADDON_FEATURES) {
    if (is_feature_enabled(QString::fromLatin1(feature))) {
      addons = true;
      break;
    }
  }
  QStringList keys;
  for (const auto& tab : SETTINGS_SUBTABS) {
    const QString key = QString::fromLatin1(tab.key);
    if (key == QLatin1String("addons") && !addons) continue;
    keys << key;
  }
  return keys;
}

QString subtab_label_key(const QString& key) {
  for (const auto& tab : SETTINGS_SUBTABS) {
    if (key == QLatin1String(tab.key)) return QString::fromLatin1(tab.label_key);
  }
  return {};
}

}  // namespace pos::settings
