#pragma once
// The store logo: the chosen picture copied unchanged into "assets" as "store_logo" plus its
// extension, its relative path kept in the "store_logo" setting.

#include <QString>

#include "settings/logic/settings_cache.h"

namespace pos::settings {

// The name's extension from its last dot, dot and case kept; "" when there is none (leading
// dots of a hidden file's name do not count).
QString logo_extension(const QString& file_name);
// "assets" + the system's separator + "store_logo" + the chosen file's extension.
QString logo_destination(const QString& chosen_path);

struct LogoUploadResult {
  bool ok = false;
  QString stored_path;  // the setting's new value when ok
  QString error;        // translated reason otherwise
};

// Refuses a file that does not decode as a picture and the stored copy itself. The copy is
// written under a temporary name, keeps the file's time stamps, and replaces the stored copy
// only once the setting is committed; on any failure the setting and the old copy stay.
LogoUploadResult store_logo(SettingsPageCache& cache, const QString& chosen_path);

}  // namespace pos::settings
