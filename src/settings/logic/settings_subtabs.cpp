/*
 * Decides which sub-tabs and add-on pages are offered by walking the constant tables in order and
 * asking the caller's predicate about features. It keeps no state, so a changed feature shows only
 * when the lists are computed again.
 */
#include "settings/logic/settings_subtabs.h"

#include <QStringList>

namespace pos::settings {

QStringList bar_subtab_keys(const std::function<bool(const QString&)>& is_feature_enabled) {
  bool addons = false;
  // A feature used in ADDON_PAGES must also be listed in ADDON_FEATURES, or its page could be
  // offered while the "addons" tab stays hidden.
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

QStringList offered_addon_pages(const std::function<bool(const QString&)>& is_feature_enabled) {
  QStringList keys;
  QString asked;
  bool enabled = false;
  for (const AddonPage& page : ADDON_PAGES) {
    const QString feature = QString::fromLatin1(page.feature);
    // Only the last feature asked is remembered, so pages sharing one must stay adjacent:
    // "special" reuses the answer given for "cloud".
    if (feature != asked) {
      asked = feature;
      enabled = is_feature_enabled(feature);
    }
    if (enabled) keys << QString::fromLatin1(page.key);
  }
  return keys;
}

std::optional<QString> addon_page_to_show(const std::optional<QString>& remembered,
                                          const QStringList& offered) {
  if (remembered && offered.contains(*remembered)) return remembered;
  if (offered.isEmpty()) return std::nullopt;
  return offered.first();
}

QString addon_label_key(const QString& key) {
  for (const AddonPage& page : ADDON_PAGES) {
    if (key == QLatin1String(page.key)) return QString::fromLatin1(page.label_key);
  }
  return {};
}

}  // namespace pos::settings
