#pragma once
// The application page's settings: what each stored value shows as, what each shown choice
// stores, and the page's save (eight keys in one transaction).

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "settings/logic/settings_cache.h"

namespace pos::settings {

// A stored value and its text on the page, translated when the list is made.
struct Choice {
  QString value;
  QString label;
};

QStringList date_format_choices();
// The stored format, or "DD/MM/YYYY" when empty; an unknown format shows as stored.
QString shown_date_format(const QString& stored);
// "(05/03/2026 : مثال)": always day first, whatever format is chosen.
QString date_example(const QDate& today);

std::vector<Choice> time_format_choices();
// The 24-hour entry only for exactly "24h".
QString shown_time_format(const QString& stored);
// "24h" for the 24-hour entry, "12h" for any other text.
QString stored_time_format(const QString& shown);

std::vector<Choice> currency_choices();
// The entry of the stored key; "da" for an empty or unknown key (case counts).
QString shown_currency(const QString& stored);
// The key of the entry; "da" for a text that is no entry.
QString stored_currency(const QString& shown);

std::vector<Choice> decimal_place_choices();
// The entry of exactly "0".."3"; the entry of "2" for any other text.
QString shown_decimal_places(const QString& stored);
QString stored_decimal_places(const QString& shown);

// The stored threshold as stored, "2295000" when empty.
QString shown_zakat_nisab(const QString& stored);
// The threshold as stored number text ("2500.0"); nullopt for a text that is not a number.
std::optional<QString> stored_zakat_nisab(const QString& typed);

// ("ar", Arabic), ("en", English), ("fr", French).
std::vector<Choice> language_choices();
// The stored language, "ar" when empty; any other text (the seeded "العربية") as stored, so no
// option is selected.
QString language_choice(const QString& stored);

// On only for exactly "dark".
bool dark_mode_on(const QString& stored);
// Off only for exactly "0".
bool debt_notifications_on(const QString& stored);

// Minutes and their entries: 10, 30, 60, 480, 1440.
std::vector<Choice> debt_interval_choices();
// The entry of the stored minutes; the one-hour entry for an empty or unknown value.
QString shown_debt_interval(const QString& stored);
// The minutes of the entry; "60" for a text that is no entry.
QString stored_debt_interval(const QString& shown);

// The page's controls as they stand when the save button is pressed.
struct AppSettingsForm {
  QString date_format;
  QString time_format;     // shown entry
  QString currency;        // shown entry
  QString language;        // code
  QString decimal_places;  // shown entry
  QString zakat_nisab;     // typed text
  bool debt_notifications = true;
  QString debt_interval;  // shown entry
};

// The eight stored values in their order; nullopt when the zakat threshold is not a number.
std::optional<std::vector<SettingValue>> app_settings_values(const AppSettingsForm& form);

struct AppSaveResult {
  enum class Status { Saved, InvalidZakat, Failed };
  Status status = Status::Failed;
  QString error;  // the failure's reason for Failed
};

// Writes the eight keys in one transaction; after the commit the amount caches forget the
// decimals and the currency and `restart_timer` runs (its failure is ignored). Nothing is
// written for an invalid threshold or a failed write.
AppSaveResult save_app_settings(SettingsPageCache& cache, const AppSettingsForm& form,
                                const std::function<void()>& restart_timer);

}  // namespace pos::settings
