/*
 * Turns stored settings and the service's record into form values, and a filled form into a stored
 * profile and two HTTP requests. At opening, local_prefill builds the form and apply_store_record
 * lays the fetched record over it; both restore the address level by level, since each menu's
 * choices depend on the level above. At submission, capture_submission freezes the fields,
 * missing_fields_message checks them, and submit_profile runs the logo check, the credentials, the
 * settings and then the two sends, so that a step which fails early stops those after it. No
 * profile is kept here between calls: results travel in ProfileForm, ProfileSubmission and
 * SubmitOutcome, and fetch_store_record and submit_profile report failures as values.
 */
#include "cloud_ui/logic/store_profile.h"

#include <QFileInfo>
#include <QJsonValue>
#include <cmath>
#include <exception>
#include <stdexcept>

#include "cloud/activity_upload.h"
#include "cloud/background.h"
#include "core/activity_log.h"
#include "core/json.h"
#include "core/text.h"
#include "core/translator.h"
#include "platform/logic/picture_file.h"
#include "settings/logic/settings_cache.h"

namespace pos::cloud_ui {

namespace {

// capture_submission joins with this text and both address restores split on it, so the three must
// keep sharing it. A hyphen without spaces around it, as in "A-B", does not split a name.
const QString kAddressSeparator = QStringLiteral(" - ");
// A store record is a few texts; an answer far larger is not one.
constexpr qint64 kRecordCap = 4 * 1024 * 1024;

// Sorts a logo into link or local path: apply_store_record keeps only links, while logo_payload
// sends links as they are and reads other paths from disk.
bool is_web_address(const QString& text) {
  return text.startsWith(QLatin1String("http://")) || text.startsWith(QLatin1String("https://"));
}

// A member's text when the service gave a non-empty scalar (text, a number other than 0, true);
// arrays, objects and the empty values leave the field alone.
std::optional<QString> record_text(const QJsonObject& record, const char* key) {
  const QJsonValue value = record.value(QLatin1String(key));
  if (value.isString()) {
    if (value.toString().isEmpty()) return std::nullopt;
    return value.toString();
  }
  if (value.isDouble()) {
    const double number = value.toDouble();
    if (number == 0) return std::nullopt;
    // Whole numbers are printed without decimals or exponent, so 550123456 becomes "550123456".
    // The limit keeps the cast inside the range of qint64 and within the whole numbers a double
    // holds exactly.
    if (number == std::floor(number) && std::abs(number) < 1e15)
      return QString::number(static_cast<qint64>(number));
    return number_text(number);
  }
  if (value.isBool() && value.toBool()) return QStringLiteral("True");
  return std::nullopt;
}

// Each level is checked against the geo data before it is set, and the first that fails ends the
// work with the levels above it already applied. The state is assigned after update_states, and
// the municipality after update_municipalities, so that the record's text has the last word over
// what those calls put in the menus.
void apply_remote_address(const cloud::GeoData& geo, cloud::PlaceMenus& menus,
                          const QString& address) {
  if (!address.contains(kAddressSeparator)) return;
  const QStringList parts = address.split(kAddressSeparator);
  if (parts.size() < 3) return;
  // Only the current language's texts: the record was composed from the menus as shown.
  QString country;
  for (const QString& text : geo.countries) {
    if (parts[0] == text) {
      country = text;
      break;
    }
  }
  if (country.isEmpty()) return;
  menus.country = country;
  cloud::update_states(geo, menus, country);
  if (!geo.states_of(country).contains(parts[1])) return;
  menus.state = parts[1];
  cloud::update_municipalities(geo, menus, parts[1]);
  // Only for this country is the record's municipality looked up; for another one the menu keeps
  // what update_municipalities left.
  if (country == geo.algeria && geo.municipalities_of(parts[1]).contains(parts[2]))
    menus.municipality = parts[2];
}

// A key without an Arabic text is written as the key itself, so a missing translation does not
// stop the activity row.
QString arabic_text(const QString& key) {
  return translator().text(QStringLiteral("ar"), key).value_or(key);
}

// With no user, or one whose full name is empty, the activity is logged under a fixed Arabic word
// for the system.
QString activity_user(const std::optional<UserData>& user) {
  if (user && !user->full_name.isEmpty()) return user->full_name;
  return QStringLiteral("نظام");
}

// The profile as both requests carry it, after `head` and before the logo under `logo_key`.
json::Value profile_body(json::Value head, const ProfileSubmission& s, const QString& logo_key,
                         const QString& logo) {
  // Empty fields are sent as empty texts instead of being left out, so both requests carry the
  // same nine keys each time. The table holds pointers into `s`, which outlives the loop.
  const std::pair<const char*, const QString*> fields[] = {
      {"cloud_store_name", &s.name}, {"name_ar", &s.name_ar},      {"name_fr", &s.name_fr},
      {"name_en", &s.name_en},       {"business_type", &s.b_type}, {"phone", &s.phone},
      {"email", &s.email},           {"address", &s.address},      {"location_url", &s.location}};
  for (const auto& [key, value] : fields) head.set(QString::fromLatin1(key), *value);
  head.set(logo_key, logo);
  return head;
}

// The credentials travel in the body here, whereas cloud_body has none and its request goes out
// with the headers from store_json_headers. The logo differs too: this body takes the data URI or
// link, the other the bare base64.
json::Value website_body(const cloud::RequestContext& context, const ProfileSubmission& s,
                         const LogoPayload& logo) {
  return profile_body(json::Value::object({{"store_id", context.store_id.value_or(QString())},
                                           {"api_key", context.api_key().value_or(QString())}}),
                      s, QStringLiteral("store_logo"), logo.data_uri);
}

json::Value cloud_body(const ProfileSubmission& s, const LogoPayload& logo) {
  return profile_body(json::Value::object(), s, QStringLiteral("logo_b64"), logo.raw_b64);
}

// Only status 200 sets wp_success. Another status or an exception is logged and goes no further,
// so the cloud step still runs after it.
void send_to_website(const cloud::RequestContext& context, const ProfileSubmission& s,
                     const LogoPayload& logo, SubmitOutcome& outcome) {
  // An empty address is a site the shop does not have: the step counts as failed.
  if (context.website_url.isEmpty()) return;
  try {
    context.add_log(log_text("log_sending_to_website"));
    net::RequestOptions options;
    options.json = website_body(context, s, logo);
    options.timeout = 15;
    const std::optional<net::Response> answer = context.make_request(
        QStringLiteral("POST"),
        context.website_url + QStringLiteral("/wp-json/dorvane-vbk/v1/update-store"), options);
    // Throwing takes a missing answer through the same handler as a network exception, so both end
    // in one kind of log line.
    if (!answer) throw std::runtime_error("no answer");
    if (answer->status == 200) {
      context.add_log(log_text("log_website_update_success"));
      outcome.wp_success = true;
    } else {
      context.add_log(log_text("log_website_response_error", {answer->status}));
    }
  } catch (const std::exception& e) {
    context.add_log(log_text("log_website_access_error", {QString::fromUtf8(e.what())}));
  }
}

// A failure here also leaves a text in server_error, which outcome_box shows when the web site
// step failed as well.
void send_to_cloud(const cloud::RequestContext& context, const ProfileSubmission& s,
                   const LogoPayload& logo, SubmitOutcome& outcome) {
  try {
    net::RequestOptions options;
    options.headers = context.store_json_headers();
    options.json = cloud_body(s, logo);
    options.timeout = 10;
    const std::optional<net::Response> answer =
        context.make_request(QStringLiteral("PUT"), context.store_path(), options);
    if (!answer) throw std::runtime_error("no answer");
    if (answer->status == 200 || answer->status == 201) {
      outcome.server_success = true;
      context.add_log(log_text("log_server_sync_confirmed"));
    } else if (answer->status == 401) {
      // A 401 is told apart because the user can correct the credentials in the form; other codes
      // are shown with their number.
      outcome.server_error = _("error_auth_failed");
    } else {
      outcome.server_error = _("error_server_response", {answer->status});
    }
  } catch (const std::exception& e) {
    // The box gets a general text, while the log line adds the words of the exception.
    outcome.server_error = _("error_server_unavailable");
    context.add_log(log_text("log_server_error_detailed",
                             {log_text("error_server_unavailable"), QString::fromUtf8(e.what())}));
  }
}

// Builds one Arabic line from the fields that have text: with a name and a phone but no activity
// it holds two "label: value" parts joined by a comma, and no bare label for the third.
void record_activity(const cloud::RequestContext& context, const ProfileSubmission& s,
                     const std::optional<UserData>& user) {
  const QString action = s.is_update ? QStringLiteral("تحديث") : QStringLiteral("تسجيل");
  QStringList parts;
  const auto add = [&parts](const char* label, const QString& value) {
    if (!value.isEmpty())
      parts << arabic_text(QString::fromLatin1(label)) + QStringLiteral(": ") + value;
  };
  add("name_label", s.name);
  add("activity_label", s.b_type);
  add("phone_label", s.phone);
  // The activity log is kept in Arabic whatever the interface language.
  const QString pattern = arabic_text(QStringLiteral("log_store_data_updated_success"));
  // A pattern that cannot be filled is logged as it stands, so the row is still written.
  const QString details =
      format_braces(pattern, {action, parts.join(QStringLiteral(", "))}).value_or(pattern);
  log_activity(activity_user(user), action, QStringLiteral("المحل"), s.name, details);
  // Comes after the row is written, so that this submission is there to be uploaded.
  cloud::sync_activity_log(context);
}

}  // namespace

// Must name the same keys that local_prefill looks up, the fall-back ones included.
const QStringList& profile_setting_keys() {
  static const QStringList keys = {
      "cloud_store_logo",   "store_logo",          "cloud_store_name_ar", "cloud_store_name",
      "store_name",         "cloud_store_name_fr", "cloud_store_name_en", "cloud_store_phone",
      "store_phone",        "cloud_store_email",   "cloud_store_address", "store_address",
      "cloud_location_url", "cloud_business_type"};
  return keys;
}

ProfileForm local_prefill(settings::SettingsPageCache& cache, const cloud::GeoData& geo,
                          const cloud::ActivityTable& activities,
                          const std::optional<QString>& store_id,
                          const std::optional<QString>& api_key) {
  // "Present" is a row, even an empty one; "filled" a row with text.
  const auto present = [&cache](const char* key) { return cache.find(QLatin1String(key)); };
  const auto filled = [&cache](const char* key) -> std::optional<QString> {
    std::optional<QString> value = cache.find(QLatin1String(key));
    if (value && value->isEmpty()) return std::nullopt;
    return value;
  };
  ProfileForm form;
  // An empty cloud_store_logo row still counts as present: with it "" and store_logo "a.png", the
  // field opens empty.
  form.logo_path = present("cloud_store_logo").value_or(present("store_logo").value_or(QString()));
  // The two kinds of look-up are mixed: an empty cloud_store_name_ar falls through to
  // cloud_store_name, but an empty row there ends the search before store_name.
  form.name_ar =
      filled("cloud_store_name_ar")
          .value_or(
              present("cloud_store_name").value_or(present("store_name").value_or(QString())));
  form.name_fr = present("cloud_store_name_fr").value_or(QString());
  form.name_en = present("cloud_store_name_en").value_or(QString());
  // An empty row does fall back here: cloud_store_phone "" and store_phone "0550" show "0550".
  form.phone = filled("cloud_store_phone").value_or(present("store_phone").value_or(QString()));
  form.email = present("cloud_store_email").value_or(QString());
  // The defaults come first because restore_address changes only the levels it can resolve and
  // leaves the others as it finds them.
  form.place = cloud::default_place_menus(geo);
  restore_address(geo, form.place,
                  present("cloud_store_address").value_or(present("store_address").value_or("")));
  form.location = present("cloud_location_url").value_or(QString());
  form.activity =
      cloud::activity_label_for_stored(activities, present("cloud_business_type").value_or(""));
  form.store_id = store_id.value_or(QString());
  form.api_key = api_key.value_or(QString());
  return form;
}

// Works through translation keys, not the geo data, so it does not check that the state belongs to
// the country. A restored text may therefore be absent from the menu's values, a case show_menu
// handles by adding it.
void restore_address(const cloud::GeoData& geo, cloud::PlaceMenus& menus, const QString& stored) {
  if (!stored.contains(kAddressSeparator)) return;
  QStringList parts = stored.split(kAddressSeparator);
  // "A - B" has two parts and changes nothing; parts after the third are ignored.
  if (parts.size() < 3) return;
  for (QString& part : parts) part = part.trimmed();
  // Keys are looked for in every language, so an address saved in one shows in another.
  const std::optional<QString> country = get_key(parts[0]);
  if (!country) return;
  // get_key leads from the stored text to its translation key, and _ from that key to the text of
  // the current language.
  menus.country = _(*country);
  cloud::update_states(geo, menus, menus.country);
  const std::optional<QString> state = get_key(parts[1]);
  if (!state) return;
  menus.state = _(*state);
  // Runs before the municipality is set, so the restored text replaces whatever this call chose.
  cloud::update_municipalities(geo, menus, menus.state);
  if (const std::optional<QString> municipality = get_key(parts[2]))
    menus.municipality = _(*municipality);
}

std::optional<QJsonObject> fetch_store_record(const cloud::RequestContext& context) {
  try {
    net::RequestOptions options;
    options.headers = context.store_headers();
    options.timeout = 10;
    options.max_body_bytes = kRecordCap;
    const std::optional<net::Response> answer =
        context.make_request(QStringLiteral("GET"), context.store_path(), options);
    if (!answer || answer->status != 200) return std::nullopt;
    const QJsonDocument body = answer->json();
    if (!body.isObject()) return std::nullopt;
    const QJsonValue store = body.object().value(QLatin1String("store"));
    // An empty object is treated as no record, so the caller skips the overlay altogether.
    if (!store.isObject() || store.toObject().isEmpty()) return std::nullopt;
    return store.toObject();
  } catch (...) {
    // The window keeps its local values; nothing is shown or logged.
    return std::nullopt;
  }
}

// Expects a form that is already filled: a member the record lacks, or gives as an empty value,
// leaves the field with what it had, typed text included.
void apply_store_record(const QJsonObject& record, const cloud::GeoData& geo,
                        const cloud::ActivityTable& activities, ProfileForm& form) {
  const auto fill = [&record](QString& field, const char* key) {
    if (std::optional<QString> value = record_text(record, key)) field = *value;
  };
  // The general name stands in only when name_ar has no usable value: name_ar "" with
  // cloud_store_name "X" shows "X", while a filled name_ar makes this line do nothing.
  if (!record_text(record, "name_ar")) fill(form.name_ar, "cloud_store_name");
  fill(form.name_ar, "name_ar");
  fill(form.name_fr, "name_fr");
  fill(form.name_en, "name_en");
  fill(form.phone, "phone");
  fill(form.email, "email");
  const QJsonValue address = record.value(QLatin1String("address"));
  if (address.isString()) apply_remote_address(geo, form.place, address.toString());
  fill(form.location, "location_url");
  if (const std::optional<QString> b = record_text(record, "business_type")) {
    // The service may name the activity by key or by label. A label is turned into its key through
    // reverse_map; a text that is neither stays itself, fails the test below and leaves the form's
    // activity alone.
    const QString key = activities.is_key(*b) ? *b : activities.reverse_map.value(*b, *b);
    if (activities.is_key(key)) form.activity = activities.label_of(key);
  }
  // A logo named by the service is kept only as a web address: no path it names is ever read.
  const QJsonValue logo = record.value(QLatin1String("store_logo"));
  if (logo.isString() && is_web_address(logo.toString())) form.logo_path = logo.toString();
}

// Copies everything out of the form, so the submission can run on another thread while the fields
// go on changing.
ProfileSubmission capture_submission(const ProfileForm& form,
                                     const cloud::ActivityTable& activities, bool is_update) {
  ProfileSubmission s;
  s.name_ar = form.name_ar;
  s.name_fr = form.name_fr;
  s.name_en = form.name_en;
  // The order decides which name stands for the shop: with no Arabic name, French "Épicerie" and
  // English "Grocery", the result is "Épicerie".
  for (const QString* name : {&s.name_ar, &s.name_fr, &s.name_en}) {
    if (!name->isEmpty()) {
      s.name = *name;
      break;
    }
  }
  // Stored and sent as a key rather than the shown label, which changes with the interface
  // language.
  s.b_type = cloud::get_current_key(activities, form.activity);
  s.phone = form.phone;
  s.email = form.email;
  // An empty level keeps its place: country "A", state "B" and no municipality give "A - B - ",
  // which still splits into three parts when it is restored.
  s.address = QStringList{form.place.country, form.place.state, form.place.municipality}.join(
      kAddressSeparator);
  s.location = form.location;
  s.logo_path = form.logo_path;
  // Trimmed before missing_fields_message looks, so an id or key made of spaces alone counts as
  // missing.
  s.store_id = form.store_id.trimmed();
  s.api_key = form.api_key.trimmed();
  s.is_update = is_update;
  return s;
}

// Collects every missing field before answering, so the user sees them all in one box, each on its
// own line after a hyphen.
std::optional<QString> missing_fields_message(const ProfileSubmission& s) {
  QStringList missing;
  if (s.name_en.isEmpty()) missing << _("store_name_en");
  if (s.store_id.isEmpty()) missing << _("store_id_label");
  if (s.api_key.isEmpty()) missing << _("api_key_label");
  if (missing.isEmpty()) return std::nullopt;
  return _("required_fields_error") + QStringLiteral("\n- ") + missing.join(QStringLiteral("\n- "));
}

// An empty path is a success with two empty texts, not a refusal, so a shop without a logo can
// submit. A web address fills only data_uri, and the cloud request then carries an empty logo_b64.
std::optional<LogoPayload> logo_payload(const QString& logo_path, QString* refusal) {
  if (logo_path.isEmpty()) return LogoPayload{};
  if (is_web_address(logo_path)) return LogoPayload{logo_path, QString()};
  const QString suffix = QFileInfo(logo_path).suffix().toLower();
  const bool known = suffix == QLatin1String("png") || suffix == QLatin1String("jpg") ||
                     suffix == QLatin1String("jpeg");
  try {
    // Thrown inside the try so that a wrong suffix and an unreadable picture give the same
    // refusal; the test comes before the read, so a file of another kind is not opened.
    if (!known) throw std::runtime_error("not a PNG or JPEG file");
    // Both the size in bytes and the number of pixels are limited, since a small compressed file
    // can unfold into a very large picture.
    const QByteArray bytes = platform::read_picture_file(
        logo_path, {platform::kPictureCap, platform::kPictureBudget.max_pixels});
    const QString b64 = QString::fromLatin1(bytes.toBase64());
    // The suffix is already in lower case, so "logo.JPG" gives "data:image/jpeg;base64," followed
    // by the bytes.
    const QString type =
        suffix == QLatin1String("png") ? QStringLiteral("png") : QStringLiteral("jpeg");
    return LogoPayload{QStringLiteral("data:image/") + type + QStringLiteral(";base64,") + b64,
                       b64};
  } catch (...) {
    if (refusal) *refusal = _("msg_store_logo_unusable");
    return std::nullopt;
  }
}

SubmitOutcome submit_profile(const cloud::RequestContext& context, const ProfileSubmission& s,
                             const std::optional<UserData>& user) {
  SubmitOutcome outcome;
  try {
    context.add_log(
        log_text("log_submitting_data", {log_text(s.is_update ? "update" : "register"), s.name}));
    QString refusal;
    // Checked before anything is stored: a logo that cannot be sent ends the submission with the
    // old key and settings still in place.
    const std::optional<LogoPayload> logo = logo_payload(s.logo_path, &refusal);
    if (!logo) {
      outcome.stopped = refusal;
      return outcome;
    }
    const std::shared_ptr<cloud::Background> shared = context.shared;
    // The key is kept through this call and is not among the settings written below. When it
    // cannot be kept, no setting is changed and nothing is sent.
    if (!shared || !shared->save_api_key(s.api_key)) {
      outcome.stopped = _("msg_store_credentials_not_saved");
      return outcome;
    }
    std::vector<settings::SettingValue> values = {
        {"store_id", s.store_id},           {"cloud_store_name", s.name},
        {"cloud_store_name_ar", s.name_ar}, {"cloud_store_name_fr", s.name_fr},
        {"cloud_store_name_en", s.name_en}, {"cloud_business_type", s.b_type},
        {"cloud_store_phone", s.phone},     {"cloud_store_email", s.email},
        {"cloud_store_address", s.address}, {"cloud_location_url", s.location},
    };
    // An empty path keeps the logo stored before.
    if (!s.logo_path.isEmpty()) values.push_back({"cloud_store_logo", s.logo_path});
    try {
      settings::SettingsPageCache().update_settings(values);
    } catch (...) {
      outcome.stopped = _("msg_store_profile_not_saved");
      return outcome;
    }
    // Set only once the settings are written, so a failed write leaves the identity in memory as
    // it was.
    shared->identity.set_store_id(s.store_id);
    // The addresses and credentials as the manager now holds them.
    const cloud::RequestContext fresh = shared->context();
    // Each send handles its own standard exceptions, so a web site that cannot be reached does not
    // keep the cloud service from being told.
    send_to_website(fresh, s, *logo, outcome);
    send_to_cloud(fresh, s, *logo, outcome);
    if (outcome.wp_success || outcome.server_success) record_activity(fresh, s, user);
  } catch (const std::exception& e) {
    // Once a send has succeeded, a later exception, such as one from the activity row, must not
    // set `stopped`: outcome_box looks at it first and would report a failure for data that did
    // arrive.
    if (!outcome.wp_success && !outcome.server_success)
      outcome.stopped = _("msg_store_submit_failed", {QString::fromUtf8(e.what())});
  } catch (...) {
    if (!outcome.wp_success && !outcome.server_success)
      outcome.stopped = _("msg_store_submit_failed", {QStringLiteral("?")});
  }
  return outcome;
}

// `stopped` is tested first because it overrides the two flags. The window closes when at least
// one side took the data and stays open otherwise, so the typed values are there for another try.
OutcomeBox outcome_box(const SubmitOutcome& outcome) {
  using Kind = OutcomeBox::Kind;
  if (outcome.stopped) return {Kind::Error, _("error"), *outcome.stopped, false};
  if (outcome.wp_success && outcome.server_success)
    return {Kind::Info, _("success"), _("msg_update_full_success"), true};
  if (outcome.wp_success)
    return {Kind::Info, _("success"), _("msg_update_website_only_success"), true};
  if (outcome.server_success)
    return {Kind::Warning, _("warning"), _("msg_update_server_only_warning"), true};
  return {Kind::Error, _("error"), _("msg_update_failed_all", {outcome.server_error}), false};
}

}  // namespace pos::cloud_ui
