/*
 * Turns stored settings into what the application page shows, and the page's controls back into
 * stored values. Fixed lists of keys with translated labels feed the drop-downs, and the same
 * lists decide which keys fall back to a default. A save runs from the form through
 * app_settings_values, which checks and normalises, to the settings cache, and after that to the
 * amount caches and the reminder timer. Nothing here keeps state of its own.
 */
#include "settings/logic/app_settings.h"

#include <exception>

#include "core/db.h"
#include "core/format.h"
#include "core/text.h"
#include "core/translator.h"

namespace pos::settings {
namespace {

std::vector<Choice> translated(std::initializer_list<std::pair<const char*, const char*>> pairs) {
  std::vector<Choice> out;
  for (const auto& [value, key] : pairs)
    out.push_back({QString::fromLatin1(value), _(QString::fromLatin1(key))});
  return out;
}

// The choice list is the only source of valid keys: an entry added to it can be stored at once,
// and one removed falls back to the default. The match is exact, so "24H" against the time formats
// gives "12h".
QString key_or(const std::vector<Choice>& choices, const QString& key, const QString& fallback) {
  for (const auto& c : choices) {
    if (c.key == key) return key;
  }
  return fallback;
}

}  // namespace

QStringList date_format_choices() {
  // These are the stored texts, not Qt format strings: Qt writes the day and year in lower case.
  return {QStringLiteral("DD/MM/YYYY"), QStringLiteral("MM/DD/YYYY"), QStringLiteral("YYYY-MM-DD")};
}

QString shown_date_format(const QString& stored) {
  return stored.isEmpty() ? QStringLiteral("DD/MM/YYYY") : stored;
}

QString date_example(const QDate& today) {
  // In Qt's format MM is the month; mm would give minutes.
  return _(QStringLiteral("settings_date_example"), {today.toString(QStringLiteral("dd/MM/yyyy"))});
}

std::vector<Choice> time_format_choices() {
  return translated({{"24h", "time_24h"}, {"12h", "time_12h"}});
}

QString stored_time_format(const QString& key) {
  return key_or(time_format_choices(), key, QStringLiteral("12h"));
}

std::vector<Choice> currency_choices() {
  return translated({{"da", "da"}, {"dt", "dt"}, {"dl", "dl"}, {"datl", "datl"}});
}

QString stored_currency(const QString& key) {
  return key_or(currency_choices(), key, QStringLiteral("da"));
}

std::vector<Choice> decimal_place_choices() {
  return translated(
      {{"0", "decimal_0"}, {"1", "decimal_1"}, {"2", "decimal_2"}, {"3", "decimal_3"}});
}

QString stored_decimal_places(const QString& key) {
  return key_or(decimal_place_choices(), key, QStringLiteral("2"));
}

QString shown_zakat_nisab(const QString& stored) {
  const QString text = stored.isEmpty() ? QStringLiteral("2295000") : stored;
  // An amount in an entry, whatever form the save stored it in ("2295000.0").
  const auto value = parse_number(text);
  return value ? format_amount_plain(*value) : text;
}

std::optional<QString> stored_zakat_nisab(const QString& typed) {
  const auto value = parse_number(typed);
  if (!value) return std::nullopt;
  return number_text(*value);
}

std::vector<Choice> language_choices() {
  return translated({{"ar", "arabic"}, {"en", "english"}, {"fr", "french"}});
}

QString language_choice(const QString& stored) {
  return stored.isEmpty() ? QStringLiteral("ar") : stored;
}

bool dark_mode_on(const QString& stored) { return stored == QLatin1String("dark"); }

// An empty value counts as on, whereas for dark mode it counts as off.
bool debt_notifications_on(const QString& stored) { return stored != QLatin1String("0"); }

std::vector<Choice> debt_interval_choices() {
  return translated({{"10", "debt_notif_interval_10min"},
                     {"30", "debt_notif_interval_30min"},
                     {"60", "debt_notif_interval_1hour"},
                     {"480", "debt_notif_interval_8hours"},
                     {"1440", "debt_notif_interval_1day"}});
}

QString stored_debt_interval(const QString& key) {
  return key_or(debt_interval_choices(), key, QStringLiteral("60"));
}

std::optional<std::vector<SettingValue>> app_settings_values(const AppSettingsForm& form) {
  const auto nisab = stored_zakat_nisab(form.zakat_nisab);
  // A bad threshold yields no list at all, so the caller cannot write part of the form.
  if (!nisab) return std::nullopt;
  // date_format and language go in as the form holds them; the other choices pass through their
  // stored_* function, so a debt interval of "45" is stored as "60".
  return std::vector<SettingValue>{
      {QStringLiteral("date_format"), form.date_format},
      {QStringLiteral("time_format"), stored_time_format(form.time_format)},
      {QStringLiteral("currency"), stored_currency(form.currency)},
      {QStringLiteral("language"), form.language},
      {QStringLiteral("decimal_places"), stored_decimal_places(form.decimal_places)},
      {QStringLiteral("zakat_nisab"), *nisab},
      {QStringLiteral("debt_notifications_enabled"),
       form.debt_notifications ? QStringLiteral("1") : QStringLiteral("0")},
      {QStringLiteral("debt_notification_interval"), stored_debt_interval(form.debt_interval)},
  };
}

AppSaveResult save_app_settings(SettingsPageCache& cache, const AppSettingsForm& form,
                                const std::function<void()>& restart_timer) {
  const auto values = app_settings_values(form);
  if (!values) return {AppSaveResult::Status::InvalidZakat, {}};
  try {
    // A throw leaves before the invalidation below, so the amount caches keep matching the values
    // still stored.
    cache.update_settings(*values);
  } catch (const std::exception& e) {
    return {AppSaveResult::Status::Failed, QString::fromUtf8(e.what())};
  } catch (...) {
    return {AppSaveResult::Status::Failed, QStringLiteral("unknown error")};
  }
  // Must follow the commit: cleared earlier, a cache could be filled again with the old setting.
  invalidate_decimal_places_cache();
  invalidate_currency_symbol_cache();
  // The new reminder switch and interval apply at once; the save is done whatever happens here.
  if (restart_timer) {
    // An exception let through here would look like a failed save to the caller although the
    // values are committed.
    try {
      restart_timer();
    } catch (...) {
    }
  }
  return {AppSaveResult::Status::Saved, {}};
}

}  // namespace pos::settings
