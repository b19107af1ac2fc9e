#pragma once
// The store profile without its window: what the fields show at opening (local settings, then
// the cloud service's record), what a submission captures and checks, and the submission itself
// (credentials, settings, logo, the web site, the cloud service, the activity row).

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>

#include "cloud/request_context.h"
#include "cloud/store_profile_tables.h"
#include "core/user.h"

namespace pos::settings {
class SettingsPageCache;
}

namespace pos::cloud_ui {

// What the window's fields hold, as plain values.
struct ProfileForm {
  QString logo_path;
  QString name_ar, name_fr, name_en;
  QString phone, email;
  cloud::PlaceMenus place;
  QString location;
  QString activity;  // the shown label
  QString store_id, api_key;
};

// The fourteen settings the window reads, in the order they are looked at.
const QStringList& profile_setting_keys();

// The fields at opening: the local settings by their fall-backs, the address and activity
// restored, the credentials the manager holds. `cache` is read once.
ProfileForm local_prefill(settings::SettingsPageCache& cache, const cloud::GeoData& geo,
                          const cloud::ActivityTable& activities,
                          const std::optional<QString>& store_id,
                          const std::optional<QString>& api_key);
// A stored "country - state - municipality" in any of the three languages, shown in the current
// one; the levels from the first one not found keep what the menus had.
void restore_address(const cloud::GeoData& geo, cloud::PlaceMenus& menus, const QString& stored);

// GET of the store's record; nullopt for anything but a 200 with a non-empty "store" object,
// and for every failure. Never throws.
std::optional<QJsonObject> fetch_store_record(const cloud::RequestContext& context);
// The record's non-empty values over the fields; the address only in the current language's
// texts, the logo only when it is a web address. The credentials are never touched.
void apply_store_record(const QJsonObject& record, const cloud::GeoData& geo,
                        const cloud::ActivityTable& activities, ProfileForm& form);

// What a submission works on, taken from the fields when the button is pressed.
struct ProfileSubmission {
  QString name_ar, name_fr, name_en;
  QString name;    // the first non-empty of the three
  QString b_type;  // the activity key
  QString phone, email;
  QString address;  // "country - state - municipality"
  QString location;
  QString logo_path;
  QString store_id, api_key;  // trimmed
  bool is_update = false;
};

ProfileSubmission capture_submission(const ProfileForm& form,
                                     const cloud::ActivityTable& activities, bool is_update);
// The required-fields box's text, or nullopt when the English name, store id and key are all
// there.
std::optional<QString> missing_fields_message(const ProfileSubmission& submission);

// The logo as the two requests carry it.
struct LogoPayload {
  QString data_uri;  // the web site's `store_logo`
  QString raw_b64;   // the cloud service's `logo_b64`
};
// A web address passes unchanged; a local file must be a regular .png, .jpg or .jpeg file of at
// most 10 MB. nullopt with `refusal` set when the file cannot be sent.
std::optional<LogoPayload> logo_payload(const QString& logo_path, QString* refusal);

struct SubmitOutcome {
  // Set when the submission ended before anything was sent: the reason for the error box.
  std::optional<QString> stopped;
  bool wp_success = false;
  bool server_success = false;
  QString server_error;
};

// The whole submission on the calling thread (never the user-interface thread): the logo is
// checked, the key kept where keys are kept, the store id and the profile stored in one
// transaction, then the web site and the cloud service are told, and a success of either is
// recorded in the activity log and uploaded. Never throws.
SubmitOutcome submit_profile(const cloud::RequestContext& context,
                             const ProfileSubmission& submission,
                             const std::optional<UserData>& user);

// The box that tells the outcome and whether the window closes first.
struct OutcomeBox {
  enum class Kind { Info, Warning, Error } kind = Kind::Error;
  QString title;
  QString text;
  bool close_window = false;
};
OutcomeBox outcome_box(const SubmitOutcome& outcome);

}  // namespace pos::cloud_ui
