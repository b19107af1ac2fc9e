#pragma once
// The application page's settings: what each stored value shows as, what each shown choice
// stores, and the page's save (eight keys in one transaction).

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "core/choice.h"
#include "settings/logic/settings_cache.h"

namespace pos::settings {

// A stored value (the choice's key) and its text on the page, translated when the list is made.
using Choice = pos::Choice;

QStringList date_format_choices();
// The stored format, or "DD/MM/YYYY" when empty; an unknown format shows as stored.
QString shown_date_format(const QString& stored);
// "(05/03/2026 : مثال)": always day first, whatever format is chosen.
QString date_example(const QDate& today);

// Each stored_* below reads a chosen key, or a stored value, as the value to store and to
// choose: the key itself when it is a choice's, else the default.

std::vector<Choice> time_format_choices();
// "24h" only for exactly "24h"; "12h" for any other text.
QString stored_time_format(const QString& key);

std::vector<Choice> currency_choices();
// "da" for an empty or unknown key (case counts).
QString stored_currency(const QString& key);

std::vector<Choice> decimal_place_choices();
// Exactly "0".."3"; "2" for any other text.
QString stored_decimal_places(const QString& key);

// The stored threshold as an amount in an entry ("2295000.00" with two decimals), 2295000 when
// empty; a text that is no number as stored.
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
// "60" for an empty or unknown value.
QString stored_debt_interval(const QString& key);

// The page's controls as they stand when the save button is pressed.
struct AppSettingsForm {
  QString date_format;
  QString time_format;     // chosen key
  QString currency;        // chosen key
  QString language;        // code
  QString decimal_places;  // chosen key
  QString zakat_nisab;     // typed text
  bool debt_notifications = true;
  QString debt_interval;  // chosen key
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
