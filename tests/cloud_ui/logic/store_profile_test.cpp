#include "cloud_ui/logic/store_profile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <memory>

#include "cloud/cloud_sync_manager.h"
#include "core/bidi_fence.h"
#include "core/db.h"
#include "core/qstring_printer.h"
#include "core/translator.h"
#include "products_editor/logic/shared_catalog.h"
#include "settings/logic/settings_cache.h"
#include "support/cloud_stand_in.h"
#include "support/fake_key_store.h"
#include "support/language_guard.h"
#include "support/png_maker.h"
#include "support/setting_faults.h"
#include "support/temp_program_dir.h"

namespace pos::cloud_ui {
namespace {

class StoreProfileTest : public ::testing::Test {
 protected:
  StoreProfileTest() {
    manager.set_key_store(store);
    manager.set_server_url(cloud.base_url());
    manager.set_website_url(cloud.base_url() + "/site");
    manager.set_store_id(QString("s1"));
    manager.set_api_key(QString("key-1"));
    manager.set_pause_function([](std::chrono::milliseconds) {});
  }
  ~StoreProfileTest() override { manager.wait_for_log(); }

  // A fresh program folder for the next case of a table.
  void renew() {
    // Pending log lines are written out before their database goes. The reset comes first because
    // a plain assignment would build the new folder while the old one still existed, and the old
    // one's destructor would then run last. The manager is kept, so its id, key and addresses
    // carry over from the case before.
    manager.wait_for_log();
    dir.reset();
    dir = std::make_unique<test::TempProgramDir>();
  }

  ProfileForm prefill() {
    // A new cache for each call, so that values read for an earlier case are not served again
    // after the rows have changed.
    settings::SettingsPageCache cache;
    return local_prefill(cache, geo, activities, manager.store_id(), manager.api_key());
  }
  // A complete submission of the form a user would fill in.
  ProfileSubmission submission() {
    ProfileForm form = prefill();
    form.name_fr = "Espoir";
    form.name_en = "Hope";
    form.email = "shop@hope.dz";
    form.location = "https://maps.example/hope";
    // The Arabic name, the phone, the address and the activity are those of the prefilled form,
    // and the credentials are the manager's. The last argument marks the submission as an update,
    // not a first registration.
    return capture_submission(form, activities, true);
  }
  // Keeps a setting without a row (no value) apart from one stored as an empty text; several tests
  // depend on the difference.
  std::optional<QString> setting(const char* key) {
    const std::optional<QVariant> v = stored_setting(key);
    return v ? std::optional(v->toString()) : std::nullopt;
  }
  QStringList logged() {
    manager.wait_for_log();
    QStringList out;
    auto conn = connect_db();
    for (const db::Row& r : conn.execute("SELECT message FROM sync_log ORDER BY id"))
      out << r.text(0).section("] ", 1);
    return out;
  }

  // Held by pointer so that renew() can replace it. Declared first, so it outlives the manager,
  // whose log goes to the database inside it.
  std::unique_ptr<test::TempProgramDir> dir = std::make_unique<test::TempProgramDir>();
  test::CloudStandIn cloud;
  QObject owner;
  std::shared_ptr<test::FakeKeyStore> store = std::make_shared<test::FakeKeyStore>();
  CloudSyncManager manager{&owner};
  // Both tables carry texts in the language in force when they are built. Tests that switch
  // language therefore build their own instead of using these.
  cloud::GeoData geo = cloud::build_geo_data();
  cloud::ActivityTable activities = cloud::build_activity_table();
};

// --- The fields at opening --------------------------------------------------------------------

TEST_F(StoreProfileTest, AFreshDatabaseShowsTheShopsOwnIdentity) {
  // A new database already names a shop, and the form starts from that name and phone. What it
  // does not know stays empty instead of being guessed.
  const ProfileForm form = prefill();
  EXPECT_EQ(form.name_ar, "متجر الأمل");
  EXPECT_EQ(form.phone, "0555-555-555");
  for (const QString* empty :
       {&form.name_fr, &form.name_en, &form.email, &form.location, &form.logo_path})
    EXPECT_EQ(*empty, "");
  // "الجزائر العاصمة" has no " - ": the defaults stay.
  EXPECT_EQ(form.place.country, _("algeria"));
  EXPECT_EQ(form.place.state, _("algiers"));
  EXPECT_EQ(form.place.municipality, _("algiers_center"));
  EXPECT_EQ(form.place.municipality_values.size(), 7);
  EXPECT_EQ(form.activity, "مواد غذائية");
  EXPECT_EQ(form.store_id, "s1");
  EXPECT_EQ(form.api_key, "key-1");
}

TEST_F(StoreProfileTest, StoredValuesFillTheFieldsByTheirFallBacks) {
  // Empty does not mean the same for each field. An empty cloud logo is an answer and hides the
  // store's logo, while an empty cloud phone gives way to the store's phone. For the Arabic name,
  // an empty cloud_store_name_ar gives way to cloud_store_name, but an empty cloud_store_name is
  // final.
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, const char*>> rows;
    QString ProfileForm::*field;
    QString expected;
  } cases[] = {
      {"an empty cloud logo hides the store logo",
       {{"cloud_store_logo", ""}, {"store_logo", "/logos/shop.png"}},
       &ProfileForm::logo_path,
       ""},
      {"the store logo without a cloud logo",
       {{"store_logo", "/logos/shop.png"}},
       &ProfileForm::logo_path,
       "/logos/shop.png"},
      {"an empty Arabic name falls back to the cloud name",
       {{"cloud_store_name_ar", ""}, {"cloud_store_name", "سحابة"}},
       &ProfileForm::name_ar,
       "سحابة"},
      {"an empty cloud name is kept, the store name is not used",
       {{"cloud_store_name_ar", ""}, {"cloud_store_name", ""}},
       &ProfileForm::name_ar,
       ""},
      {"an empty cloud phone falls back to the store phone",
       {{"cloud_store_phone", ""}, {"store_phone", "0666"}},
       &ProfileForm::phone,
       "0666"},
      {"a cloud phone", {{"cloud_store_phone", "0777"}}, &ProfileForm::phone, "0777"},
      {"the e-mail has no fall-back", {{"cloud_store_email", ""}}, &ProfileForm::email, ""},
      {"a stored Arabic activity word",
       {{"cloud_business_type", "مطعم"}},
       &ProfileForm::activity,
       "مطعم"},
      {"an unknown activity",
       {{"cloud_business_type", "Kiosk"}},
       &ProfileForm::activity,
       "مواد غذائية"},
      {"the map link",
       {{"cloud_location_url", "https://maps/x"}},
       &ProfileForm::location,
       "https://maps/x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto conn = connect_db();
    // Clears what the case before stored. store_phone is not cleared, so 0666 remains after its
    // case; no later case reads the phone through that fall-back.
    conn.execute("DELETE FROM settings WHERE key LIKE 'cloud_%' OR key = 'store_logo'");
    for (const auto& [key, value] : c.rows) set_setting(conn, key, value);
    // prefill() is not given this connection, so the rows must be committed before it can see
    // them.
    conn.commit();
    EXPECT_EQ(prefill().*c.field, c.expected);
  }
}

TEST_F(StoreProfileTest, AStoredAddressIsShownInTheCurrentLanguage) {
  // The stored address may be in another language than the one shown. It is cut at " - ", each
  // part is trimmed, and parts after the third are ignored: " Algeria -  Oran  - Arzew - more"
  // gives Algeria, Oran, Arzew. With fewer than three parts, or an unknown country or state, the
  // defaults stay as a whole: "Algeria - Oran" shows Algiers, not Oran. A lone "-" is a real
  // municipality value, as for Tunis.
  struct Case {
    const char* lang;
    QString stored;
    QString country, state, municipality;  // as shown
  } cases[] = {
      {"ar", "Algérie - Alger - Alger Centre", "الجزائر", "الجزائر", "الجزائر الوسطى"},
      {"en", "الجزائر - وهران - أرزيو", "Algeria", "Oran", "Arzew"},
      {"en", " Algeria -  Oran  - Arzew - more", "Algeria", "Oran", "Arzew"},
      // "الجزائر" is first the country's text: the state menu shows the country's name.
      {"en", "الجزائر - الجزائر - الجزائر الوسطى", "Algeria", "Algeria", "Algiers Center"},
      {"en", "Algeria - Nowhere - Arzew", "Algeria", "Algiers", "Algiers Center"},
      {"en", "Nowhere - Oran - Arzew", "Algeria", "Algiers", "Algiers Center"},
      {"en", "Algeria - Oran", "Algeria", "Algiers", "Algiers Center"},
      {"en", "الجزائر العاصمة", "Algeria", "Algiers", "Algiers Center"},
      {"en", "Tunisie - Tunis - -", "Tunisia", "Tunis", "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lang) + " " + c.stored.toStdString());
    test::LanguageGuard language(c.lang);
    // Built after the language guard, so that the menus hold the texts of the case's language.
    const cloud::GeoData shown_geo = cloud::build_geo_data();
    cloud::PlaceMenus menus = cloud::default_place_menus(shown_geo);
    restore_address(shown_geo, menus, c.stored);
    EXPECT_EQ(menus.country, c.country);
    EXPECT_EQ(menus.state, c.state);
    EXPECT_EQ(menus.municipality, c.municipality);
  }
}

TEST_F(StoreProfileTest, TheStoredAddressRowWinsOverTheStoreAddress) {
  // The store's own address is used while there is no cloud row. Once both exist the cloud row
  // wins, so the second check must find Boufarik and not Arzew.
  set_setting("store_address", "Algeria - Oran - Arzew");
  EXPECT_EQ(prefill().place.state, _("oran"));
  set_setting("cloud_store_address", "Algeria - Blida - Boufarik");
  EXPECT_EQ(prefill().place.municipality, _("boufarik"));
}

// The activity key sent to the service is also used to look up the shared product catalogue. A key
// added to one list and not to the other would leave a shop type without its catalogue.
TEST_F(StoreProfileTest, TheActivityKeysAreTheOnesTheCatalogueKnows) {
  for (const char* key : cloud::kStoreActivityKeys)
    EXPECT_TRUE(products::catalog_activity_for_business_type(key).has_value()) << key;
}

// --- The cloud service's record over the fields -----------------------------------------------

TEST_F(StoreProfileTest, OnlyNonEmptyValuesOfTheRecordReplaceFields) {
  struct Case {
    const char* what;
    const char* record;
    QString ProfileForm::*field;
    QString expected;
  } cases[] = {
      {"name_ar", R"({"name_ar": "أمل", "cloud_store_name": "Cloud"})", &ProfileForm::name_ar,
       "أمل"},
      {"cloud_store_name for an empty name_ar", R"({"name_ar": "", "cloud_store_name": "Cloud"})",
       &ProfileForm::name_ar, "Cloud"},
      {"null phone", R"({"phone": null})", &ProfileForm::phone, "0555-555-555"},
      {"zero phone", R"({"phone": 0})", &ProfileForm::phone, "0555-555-555"},
      {"false phone", R"({"phone": false})", &ProfileForm::phone, "0555-555-555"},
      {"numeric phone", R"({"phone": 555123})", &ProfileForm::phone, "555123"},
      {"phone", R"({"phone": "0799"})", &ProfileForm::phone, "0799"},
      {"name_fr", R"({"name_fr": "Espoir"})", &ProfileForm::name_fr, "Espoir"},
      {"name_en", R"({"name_en": "Hope"})", &ProfileForm::name_en, "Hope"},
      {"email", R"({"email": "a@b.dz"})", &ProfileForm::email, "a@b.dz"},
      {"location_url", R"({"location_url": "https://maps/y"})", &ProfileForm::location,
       "https://maps/y"},
      {"business_type key", R"({"business_type": "restaurant"})", &ProfileForm::activity, "مطعم"},
      {"business_type Arabic word", R"({"business_type": "مطعم"})", &ProfileForm::activity, "مطعم"},
      {"unknown business_type", R"({"business_type": "zoo"})", &ProfileForm::activity,
       "مواد غذائية"},
      {"https logo", R"({"store_logo": "https://cdn/logo.png"})", &ProfileForm::logo_path,
       "https://cdn/logo.png"},
      {"http logo", R"({"store_logo": "http://cdn/logo.png"})", &ProfileForm::logo_path,
       "http://cdn/logo.png"},
      {"a path named by the service", R"({"store_logo": "/etc/passwd"})", &ProfileForm::logo_path,
       ""},
      {"http without ://", R"({"store_logo": "httplogo.png"})", &ProfileForm::logo_path, ""},
      {"credentials never touched", R"({"store_id": "other", "api_key": "other"})",
       &ProfileForm::store_id, "s1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts from the prefilled form each time, so the expected value shows whether the record
    // replaced the field or left it.
    ProfileForm form = prefill();
    apply_store_record(QJsonDocument::fromJson(c.record).object(), geo, activities, form);
    EXPECT_EQ(form.*c.field, c.expected);
    EXPECT_EQ(form.api_key, "key-1");
  }
}

TEST_F(StoreProfileTest, TheRecordsAddressIsReadInTheCurrentLanguageOnly) {
  // Stricter than the stored address: the parts must match the current language exactly, spaces
  // included, so the Arabic address changes nothing in English. It is applied step by step,
  // however. With "Algeria - Oran - Nowhere" the state is already Oran when the municipality
  // fails, and the menu keeps the one that came with the state, also called Oran.
  struct Case {
    const char* lang;
    QString address;
    QString country, state, municipality;
  } cases[] = {
      {"en", "Algeria - Oran - Arzew", "Algeria", "Oran", "Arzew"},
      {"en", "Algeria - Oran - Nowhere", "Algeria", "Oran", "Oran"},
      {"en", "Algeria - Nowhere - Arzew", "Algeria", "Algiers", "Algiers Center"},
      {"en", "Algeria - Oran", "Algeria", "Algiers", "Algiers Center"},
      {"en", "الجزائر - وهران - أرزيو", "Algeria", "Algiers", "Algiers Center"},
      {"en", " Algeria - Oran - Arzew", "Algeria", "Algiers", "Algiers Center"},  // not trimmed
      {"en", "Tunisia - Sousse - -", "Tunisia", "Sousse", "-"},
      {"ar", "الجزائر - وهران - أرزيو", "الجزائر", "وهران", "أرزيو"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lang) + " " + c.address.toStdString());
    test::LanguageGuard language(c.lang);
    const cloud::GeoData shown_geo = cloud::build_geo_data();
    const cloud::ActivityTable shown_activities = cloud::build_activity_table();
    // Nothing but the place menus is filled in, so the e-mail checked at the end can only have
    // come from the record.
    ProfileForm form;
    form.place = cloud::default_place_menus(shown_geo);
    QJsonObject record{{"address", c.address}, {"email", "after@address.dz"}};
    apply_store_record(record, shown_geo, shown_activities, form);
    EXPECT_EQ(form.place.country, c.country);
    EXPECT_EQ(form.place.state, c.state);
    EXPECT_EQ(form.place.municipality, c.municipality);
    // A failed address step ends only the address.
    EXPECT_EQ(form.email, "after@address.dz");
  }
}

TEST_F(StoreProfileTest, TheRecordIsFetchedWithTheStoreHeaders) {
  // A record counts only when the status is 200 and "store" is an object with something in it. A
  // 401 with a usable body gives none, and neither does {"store": {}}, which would otherwise look
  // like a store with no data. Each case must also make exactly one request.
  struct Case {
    const char* what;
    test::CloudReply reply;
    bool record;
  } cases[] = {
      {"200 with a store", {200, R"({"store": {"name_en": "Hope"}})"}, true},
      {"401", {401, R"({"store": {"name_en": "Hope"}})"}, false},
      {"an empty store", {200, R"({"store": {}})"}, false},
      {"no store", {200, R"({"stores": []})"}, false},
      {"not JSON", {200, "<html>"}, false},
      {"a store that is no object", {200, R"({"store": "Hope"})"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cloud.clear_requests();
    cloud.on("GET", "/stores/s1", c.reply);
    const std::optional<QJsonObject> record = fetch_store_record(manager.request_context());
    EXPECT_EQ(record.has_value(), c.record);
    const auto requests = cloud.requests_to("GET", "/stores/s1");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].header("X-Store-ID"), "s1");
    EXPECT_EQ(requests[0].header("X-API-Key"), "key-1");
  }
  // With nobody listening the fetch gives no record, just as it does for a bad answer, so a caller
  // has one failure to handle.
  cloud.stop();
  EXPECT_FALSE(fetch_store_record(manager.request_context()).has_value());
}

// --- What a submission captures and checks ----------------------------------------------------

TEST_F(StoreProfileTest, TheRequiredFieldsAreNamedInTheirOrder) {
  // The id and the key are trimmed when the form is captured, so spaces or a tab alone count as
  // missing. The English name is not trimmed, so a single space passes. No missing field gives no
  // message at all, not an empty one.
  struct Case {
    const char* what;
    QString name_en, store_id, api_key;
    QStringList missing;  // label keys
  } cases[] = {
      {"English name", "", "s1", "k", {"store_name_en"}},
      {"all three", "", "", "", {"store_name_en", "store_id_label", "api_key_label"}},
      {"id and key of spaces", "Hope", "   ", "\t", {"store_id_label", "api_key_label"}},
      {"a name of spaces counts", " ", "s1", "k", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProfileForm form = prefill();
    form.name_en = c.name_en;
    form.store_id = c.store_id;
    form.api_key = c.api_key;
    const std::optional<QString> message =
        missing_fields_message(capture_submission(form, activities, false));
    if (c.missing.isEmpty()) {
      EXPECT_FALSE(message.has_value());
      continue;
    }
    QStringList labels;
    for (const QString& key : c.missing) labels << _(key);
    // One heading, then a line starting with "- " for each label, in the order English name, id,
    // key.
    EXPECT_EQ(message, _("required_fields_error") + "\n- " + labels.join("\n- "));
  }
}

TEST_F(StoreProfileTest, TheStoreNameIsTheFirstNameGiven) {
  // The names are tried in the order Arabic, French, English, and the first that is not empty
  // becomes the store's name; with two emptied it is "Hope". The activity is turned from the shown
  // word back into its key. The address is joined with " - ", so a municipality of "-" ends it in
  // " - -", a form restore_address can read back.
  ProfileForm form = prefill();
  form.name_ar = "";
  form.name_fr = "";
  form.name_en = "Hope";
  form.store_id = "  s9 ";
  form.api_key = " key-9\n";
  form.place.country = _("tunisia");
  form.place.state = _("sousse");
  form.place.municipality = "-";
  form.activity = _("cafe");
  const ProfileSubmission s = capture_submission(form, activities, false);
  EXPECT_EQ(s.name, "Hope");
  EXPECT_EQ(s.store_id, "s9");
  EXPECT_EQ(s.api_key, "key-9");
  EXPECT_EQ(s.b_type, "cafe");
  EXPECT_EQ(s.address, _("tunisia") + " - " + _("sousse") + " - -");
}

// --- The submission ---------------------------------------------------------------------------

TEST_F(StoreProfileTest, TheSettingsAreWrittenInOrderInOneTransaction) {
  {
    // The triggers note the key of each row written, and the note's rowid gives the order. Inserts
    // and updates are both covered, since a setting may have a row already.
    auto conn = connect_db();
    conn.execute_script(
        "CREATE TABLE written (key TEXT); CREATE TRIGGER note_insert AFTER INSERT ON settings "
        "BEGIN INSERT INTO written VALUES (NEW.key); END; CREATE TRIGGER note_update AFTER "
        "UPDATE ON settings BEGIN INSERT INTO written VALUES (NEW.key); END;");
  }
  ProfileSubmission s = submission();
  // A web address needs no file, and it makes sure that the logo row is written: an empty logo
  // would leave that setting alone.
  s.logo_path = "https://cdn/logo.png";
  const SubmitOutcome outcome = submit_profile(manager.request_context(), s, std::nullopt);
  EXPECT_FALSE(outcome.stopped.has_value());
  QStringList written;
  auto conn = connect_db();
  // device_id is not part of the profile, so it is left out of the comparison.
  for (const db::Row& r : conn.execute("SELECT key FROM written ORDER BY rowid"))
    if (r.text(0) != "device_id") written << r.text(0);
  EXPECT_EQ(written,
            QStringList({"store_id", "cloud_store_name", "cloud_store_name_ar",
                         "cloud_store_name_fr", "cloud_store_name_en", "cloud_business_type",
                         "cloud_store_phone", "cloud_store_email", "cloud_store_address",
                         "cloud_location_url", "cloud_store_logo"}));
  EXPECT_EQ(setting("cloud_store_name"), "متجر الأمل");
  EXPECT_EQ(setting("cloud_business_type"), "alimentation");
  EXPECT_EQ(setting("cloud_store_address"), "الجزائر - الجزائر - الجزائر الوسطى");
  // The key went where keys are kept, not into the settings.
  EXPECT_EQ(store->held(cloud::api_key_name()), "key-1");
  EXPECT_FALSE(setting("api_key").has_value());
}

TEST_F(StoreProfileTest, NothingIsStoredOrSentWhenASettingCannotBeWritten) {
  // The first, a middle and the last key of the writing order. When cloud_store_logo fails the ten
  // keys before it have already been written, so finding none of them proves that they were rolled
  // back together.
  for (const char* failing : {"store_id", "cloud_store_email", "cloud_store_logo"}) {
    SCOPED_TRACE(failing);
    renew();
    test::make_setting_writes_fail(failing);
    cloud.clear_requests();
    ProfileSubmission s = submission();
    // Differs from the manager's s1, so the check below shows that the manager does not take the
    // new id when storing fails. The logo has to be set as well, or its setting would not be
    // written and its fault would not be met.
    s.store_id = "s2";
    s.logo_path = "https://cdn/logo.png";
    const SubmitOutcome outcome = submit_profile(manager.request_context(), s, std::nullopt);
    EXPECT_EQ(outcome.stopped, _("msg_store_profile_not_saved"));
    for (const QString& key : profile_setting_keys()) {
      if (key.startsWith("cloud_")) {
        EXPECT_FALSE(setting(key.toUtf8()).has_value()) << key.toStdString();
      }
    }
    EXPECT_FALSE(setting("store_id").has_value());
    EXPECT_EQ(manager.store_id(), "s1");
    EXPECT_TRUE(cloud.requests().empty());
    // An error that keeps the window open, so the user does not lose what was typed and can try
    // again.
    EXPECT_EQ(outcome_box(outcome).kind, OutcomeBox::Kind::Error);
    EXPECT_FALSE(outcome_box(outcome).close_window);
  }
}

TEST_F(StoreProfileTest, CredentialsThatCannotBeKeptStopTheSubmission) {
  // Both places for the key have to fail: with the key store alone refusing, the settings row
  // could still take it. The message differs from the one for the profile's settings, and neither
  // the id nor the profile is stored.
  store->set_mode(test::FakeKeyStore::Mode::Fails);
  test::make_setting_writes_fail("api_key");
  const SubmitOutcome outcome = submit_profile(manager.request_context(), submission(), {});
  EXPECT_EQ(outcome.stopped, _("msg_store_credentials_not_saved"));
  EXPECT_FALSE(setting("store_id").has_value());
  EXPECT_FALSE(setting("cloud_store_name").has_value());
  EXPECT_TRUE(cloud.requests().empty());
}

TEST_F(StoreProfileTest, EachOutcomeOfTheTwoStepsHasItsBox) {
  // Takes a free address and then stops listening on it, so that requests to it are refused. That
  // is the "unreachable" of the table.
  test::CloudStandIn closed;
  const QString unreachable = closed.base_url();
  closed.stop();
  // The web site counts as updated with 200 alone, the cloud service with 200 or 201, so 201 from
  // both is a warning and not a full success. The site's success is enough for an Info box even
  // when the service fails, and the service's success alone gives a Warning. When both fail the
  // Error box names the service's reason, 404 and not the site's 403, and it is the one box that
  // leaves the window open.
  struct Case {
    const char* what;
    std::optional<int> site;   // none: unreachable
    std::optional<int> cloud;  // none: unreachable
    bool empty_site = false;
    OutcomeBox::Kind kind;
    QString title;
    QString text;
    bool closes;
    QStringList log_keys;  // lines after the first, by their starts
  } cases[] = {
      {"both 200",
       200,
       200,
       false,
       OutcomeBox::Kind::Info,
       _("success"),
       _("msg_update_full_success"),
       true,
       {_("log_sending_to_website"), _("log_website_update_success"),
        _("log_server_sync_confirmed")}},
      {"site 201, cloud 201",
       201,
       201,
       false,
       OutcomeBox::Kind::Warning,
       _("warning"),
       _("msg_update_server_only_warning"),
       true,
       {_("log_sending_to_website"), _("log_website_response_error", {201}),
        _("log_server_sync_confirmed")}},
      {"site 200, cloud unreachable",
       200,
       std::nullopt,
       false,
       OutcomeBox::Kind::Info,
       _("success"),
       _("msg_update_website_only_success"),
       true,
       {_("log_sending_to_website"), _("log_website_update_success")}},
      {"site unreachable, cloud 401",
       std::nullopt,
       401,
       false,
       OutcomeBox::Kind::Error,
       _("error"),
       _("msg_update_failed_all", {_("error_auth_failed")}),
       false,
       {_("log_sending_to_website"), _("log_website_access_error", {""})}},
      {"site 200, cloud 404",
       200,
       404,
       false,
       OutcomeBox::Kind::Info,
       _("success"),
       _("msg_update_website_only_success"),
       true,
       {_("log_sending_to_website"), _("log_website_update_success")}},
      {"site 403, cloud 404",
       403,
       404,
       false,
       OutcomeBox::Kind::Error,
       _("error"),
       _("msg_update_failed_all", {_("error_server_response", {404})}),
       false,
       {_("log_sending_to_website"), _("log_website_response_error", {403})}},
      {"no site, cloud 200",
       std::nullopt,
       200,
       true,
       OutcomeBox::Kind::Warning,
       _("warning"),
       _("msg_update_server_only_warning"),
       true,
       {_("log_server_sync_confirmed")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    renew();
    cloud.clear_requests();
    // Without this the answers set for the case before would still be given in this one.
    cloud.reset_replies();
    if (c.site) cloud.on("POST", "/site/wp-json/dorvane-vbk/v1/update-store", {*c.site});
    if (c.cloud) cloud.on("PUT", "/stores/s1", {*c.cloud});
    // The trailing slash is there on purpose: the request must still arrive at /site/wp-json/,
    // without a doubled slash. An empty address means that there is no site, and the step must be
    // skipped without a request.
    manager.set_website_url(c.empty_site ? "" : c.site ? cloud.base_url() + "/site/" : unreachable);
    manager.set_server_url(c.cloud ? cloud.base_url() : unreachable);
    const SubmitOutcome outcome = submit_profile(manager.request_context(), submission(), {});
    const OutcomeBox box = outcome_box(outcome);
    EXPECT_EQ(box.kind, c.kind);
    EXPECT_EQ(box.title, c.title);
    EXPECT_EQ(box.text, c.text);
    EXPECT_EQ(box.close_window, c.closes);
    const QStringList lines = logged();
    // The store's name fenced in the line.
    QStringList expected = {_("log_submitting_data", {_("update"), fenced("متجر الأمل")})};
    expected << c.log_keys;
    // The error's detail varies with the system. With an empty detail and the last character cut
    // off, what is left is a beginning that the real line can be matched against.
    if (!c.cloud)
      expected << _("log_server_error_detailed", {_("error_server_unavailable"), ""}).chopped(1);
    // Each expected line in this order; retries and the activity upload add their own.
    int next = 0;
    // Walks through the log once and moves on whenever a line starts with the next expected text,
    // so extra lines in between do no harm but a wrong order does. With A and B expected, the
    // lines A, x, B take next to 2, while B, A stops at 1.
    for (const QString& line : lines)
      if (next < expected.size() && line.startsWith(expected[next])) ++next;
    EXPECT_EQ(next, expected.size()) << lines.join("\n").toStdString();
    if (c.empty_site) {
      EXPECT_EQ(cloud.count("POST", "/site/wp-json/dorvane-vbk/v1/update-store"), 0);
    }
    // The settings stay whatever the steps gave.
    EXPECT_EQ(setting("cloud_store_name_en"), "Hope");
    manager.set_store_id(QString("s1"));
  }
}

TEST_F(StoreProfileTest, ASuccessIsRecordedInTheActivityLogAndUploaded) {
  // One successful step out of two is enough for an entry: 404 from the site and 201 from the
  // service are recorded, two 404s are not. is_update chooses between the words for updating and
  // registering, and an empty phone leaves its part out of the details.
  struct Case {
    const char* what;
    bool is_update;
    QString phone;
    int site, cloud_status;
    bool recorded;
    QString action;
    QString details;
  } cases[] = {
      {"an update", true, "0555", 200, 200, true, "تحديث",
       "تم تحديث بيانات المحل بنجاح. (الاسم: متجر الأمل, النشاط: alimentation, "
       "رقم الهاتف:: 0555)"},
      {"a first registration without phone", false, "", 404, 201, true, "تسجيل",
       "تم تسجيل بيانات المحل بنجاح. (الاسم: متجر الأمل, النشاط: alimentation)"},
      {"both failed", true, "0555", 404, 404, false, "", ""},
  };
  UserData user;
  user.full_name = "Amina";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    renew();
    cloud.clear_requests();
    cloud.on("POST", "/site/wp-json/dorvane-vbk/v1/update-store", {c.site});
    cloud.on("PUT", "/stores/s1", {c.cloud_status});
    ProfileSubmission s = submission();
    s.phone = c.phone;
    s.is_update = c.is_update;
    submit_profile(manager.request_context(), s, user);
    auto conn = connect_db();
    const auto rows = conn.execute(
        "SELECT user_name, action_type, entity_type, entity_name, details FROM activity_log "
        "WHERE entity_type = 'المحل'");
    ASSERT_EQ(rows.size(), c.recorded ? 1u : 0u);
    // The entry is also sent to the service at once, in one batch, and nothing is sent when
    // nothing was recorded.
    EXPECT_EQ(cloud.count("POST", "/stores/s1/activity_log/batch"), c.recorded ? 1 : 0);
    if (!c.recorded) continue;
    EXPECT_EQ(rows[0].text(0), "Amina#computer");
    EXPECT_EQ(rows[0].text(1), c.action);
    EXPECT_EQ(rows[0].text(3), "متجر الأمل");
    EXPECT_EQ(rows[0].text(4), c.details);
  }
}

TEST_F(StoreProfileTest, TheLogoIsSentAsItsRuleSays) {
  QDir().mkpath(dir->file("pics"));
  const QByteArray png = test::png_of_size(4, 4, true);
  // The three files hold the same PNG bytes, so any difference in the outcome comes from the name.
  // The extension decides, in either case of letters: LOGO.JPG is sent as image/jpeg, and logo.gif
  // is refused.
  for (const char* name : {"pics/logo.png", "pics/LOGO.JPG", "pics/logo.gif"}) {
    QFile f(dir->file(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(png);
  }
  {
    QFile big(dir->file("pics/big.png"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write(png);
    // One byte over the limit: 10 x 1024 x 1024 + 1 = 10485761. The file still begins as a PNG
    // with an accepted name, so its size is the only ground for refusing it.
    big.resize(10 * 1024 * 1024 + 1);
  }
  const QString b64 = QString::fromLatin1(png.toBase64());
  // The two receivers get a file in different shapes: the web site a data URI with its type, the
  // cloud service the bare base64 text. A web address goes to the site as it is and leaves the
  // service's field empty. An empty path sends empty fields to both but keeps the logo stored
  // earlier.
  struct Case {
    const char* what;
    QString path;
    std::optional<QString> data_uri;  // none: refused, nothing sent
    QString raw;
    std::optional<QString> stored;  // cloud_store_logo afterwards
  } cases[] = {
      {"a PNG file", dir->file("pics/logo.png"), "data:image/png;base64," + b64, b64,
       dir->file("pics/logo.png")},
      {"a JPG in capitals", dir->file("pics/LOGO.JPG"), "data:image/jpeg;base64," + b64, b64,
       dir->file("pics/LOGO.JPG")},
      {"a web address", "https://cdn/logo.png", "https://cdn/logo.png", "", "https://cdn/logo.png"},
      {"empty keeps the stored logo", "", "", "", "earlier.png"},
      {"a missing file", dir->file("pics/none.png"), std::nullopt, "", "earlier.png"},
      {"another kind of file", dir->file("pics/logo.gif"), std::nullopt, "", "earlier.png"},
      {"a folder", dir->file("pics"), std::nullopt, "", "earlier.png"},
      {"over 10 MB", dir->file("pics/big.png"), std::nullopt, "", "earlier.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Put back for each case, so that a refused or empty logo can be seen to leave the row as it
    // was.
    set_setting("cloud_store_logo", "earlier.png");
    cloud.clear_requests();
    ProfileSubmission s = submission();
    s.logo_path = c.path;
    const SubmitOutcome outcome = submit_profile(manager.request_context(), s, {});
    EXPECT_EQ(setting("cloud_store_logo"), c.stored);
    if (!c.data_uri) {
      // The logo is checked before anything is stored or sent. An unusable file therefore stops
      // the whole submission instead of going out as a profile without a logo.
      EXPECT_EQ(outcome.stopped, _("msg_store_logo_unusable"));
      EXPECT_TRUE(cloud.requests().empty());
      continue;
    }
    const auto site = cloud.requests_to("POST", "/site/wp-json/dorvane-vbk/v1/update-store");
    const auto put = cloud.requests_to("PUT", "/stores/s1");
    ASSERT_EQ(site.size(), 1u);
    ASSERT_EQ(put.size(), 1u);
    EXPECT_EQ(site[0].json().object().value("store_logo").toString(), *c.data_uri);
    EXPECT_EQ(put[0].json().object().value("logo_b64").toString(), c.raw);
  }
}

TEST_F(StoreProfileTest, TheTrimmedStoreIdIsUsedEverywhereAndTheBodiesKeepTheirOrder) {
  ProfileForm form = prefill();
  form.name_en = "Hope";
  form.store_id = "  s9 ";
  form.api_key = " key-9 ";
  const SubmitOutcome outcome =
      submit_profile(manager.request_context(), capture_submission(form, activities, false), {});
  EXPECT_TRUE(outcome.wp_success);
  EXPECT_TRUE(outcome.server_success);
  EXPECT_EQ(setting("store_id"), "s9");
  EXPECT_EQ(manager.store_id(), "s9");
  EXPECT_EQ(manager.api_key(), "key-9");
  const auto put = cloud.requests_to("PUT", "/stores/s9");
  ASSERT_EQ(put.size(), 1u);
  EXPECT_EQ(put[0].header("X-Store-ID"), "s9");
  EXPECT_EQ(put[0].header("X-API-Key"), "key-9");
  EXPECT_EQ(put[0].header("Content-Type"), "application/json");
  // Compared as raw text, not as parsed JSON, so the order of the fields, the space after each
  // colon and comma and the unescaped Arabic are checked too. The id and key travel in the headers
  // here and are absent from the body.
  EXPECT_EQ(put[0].text(),
            R"({"cloud_store_name": "متجر الأمل", "name_ar": "متجر الأمل", "name_fr": "", )"
            R"("name_en": "Hope", "business_type": "alimentation", "phone": "0555-555-555", )"
            R"("email": "", "address": "الجزائر - الجزائر - الجزائر الوسطى", )"
            R"("location_url": "", "logo_b64": ""})");
  const auto site = cloud.requests_to("POST", "/site/wp-json/dorvane-vbk/v1/update-store");
  ASSERT_EQ(site.size(), 1u);
  // The web site gets its credentials inside the body, ahead of the profile, and the logo under
  // another name than in the service's body.
  EXPECT_EQ(site[0].text(),
            R"({"store_id": "s9", "api_key": "key-9", "cloud_store_name": "متجر الأمل", )"
            R"("name_ar": "متجر الأمل", "name_fr": "", "name_en": "Hope", )"
            R"("business_type": "alimentation", "phone": "0555-555-555", "email": "", )"
            R"("address": "الجزائر - الجزائر - الجزائر الوسطى", "location_url": "", )"
            R"("store_logo": ""})");
  // The key is never written to the sync log.
  EXPECT_FALSE(logged().join("\n").contains("key-9"));
}

}  // namespace
}  // namespace pos::cloud_ui
