#include "cloud/store_settings.h"

#include <gtest/gtest.h>

#include <QJsonObject>

#include "cloud_fixture.h"
#include "core/qstring_printer.h"
#include "support/setting_faults.h"

namespace pos {
namespace {

// Paths are compared as the service receives them, for store "s1" and still percent-encoded, so an
// unencoded id or a doubled slash shows as a mismatch.
const QString kRestricted = "/stores/s1/settings/restricted-products";
const QString kWhitelist = "/stores/s1/whitelist-emails";
const QString kReset = "/stores/s1/reset-all-data";
const QString kBatch = "/stores/s1/activity_log/batch";

// Adds direct database reads to the shared fixture, so that results are judged by what was stored
// and not by what the manager reports.
class StoreSettingsTest : public test::CloudFixture {
 protected:
  // Counts rows whether or not they have been uploaded; tests that care about the upload look at
  // is_synced themselves.
  int activity_rows(const QString& action) {
    return connect_db()
        .scalar("SELECT COUNT(*) FROM activity_log WHERE action_type = ?", {action})
        .toInt();
  }
  QString stored(const QString& key) {
    return connect_db().scalar("SELECT value FROM settings WHERE key = ?", {key}).toString();
  }
};

TEST_F(StoreSettingsTest, TheSwitchIsOnOnlyForTheJsonValueTrue) {
  struct Case {
    const char* what;
    test::CloudReply reply;
    // Three outcomes: true, false for a 200 whose JSON object lacks a real true, and nullopt when
    // the state is unknown. The 1 and the "true" text count as false, while an array or a 201
    // counts as no answer at all.
    std::optional<bool> result;
  } cases[] = {
      {"true", {.body = R"({"enabled": true})"}, true},
      {"false", {.body = R"({"enabled": false})"}, false},
      {"one", {.body = R"({"enabled": 1})"}, false},
      {"text", {.body = R"({"enabled": "true"})"}, false},
      {"missing", {.body = "{}"}, false},
      {"401", {.status = 401, .body = R"({"enabled": true})"}, std::nullopt},
      {"201", {.status = 201, .body = R"({"enabled": true})"}, std::nullopt},
      {"an array", {.body = "[true]"}, std::nullopt},
      {"not JSON", {.body = "enabled"}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cloud.on("GET", kRestricted, c.reply);
    EXPECT_EQ(m->get_restricted_products_enabled(), c.result);
  }
}

TEST_F(StoreSettingsTest, TheSwitchSendsItsFlagAndOnly200Counts) {
  struct Case {
    bool enabled;
    int status;
    bool result;
  } cases[] = {{true, 200, true}, {false, 200, true}, {true, 201, false}, {false, 403, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    // Forgets the previous case's request, so the size check below means exactly one request per
    // call.
    cloud.clear_requests();
    cloud.on("POST", kRestricted, {.status = c.status});
    EXPECT_EQ(m->set_restricted_products_enabled(c.enabled), c.result);
    const auto sent = cloud.requests_to("POST", kRestricted);
    ASSERT_EQ(sent.size(), 1u);
    // Compares the raw text, including the space after the colon, so a change of JSON formatting
    // fails here as well.
    EXPECT_EQ(sent[0].text(), c.enabled ? R"({"enabled": true})" : R"({"enabled": false})");
  }
}

// Unlike the switch, which takes a 201 as failure, adding an address accepts 200 and 201. Spaces
// and capitals are sent as typed: the client neither trims nor lowercases.
TEST_F(StoreSettingsTest, AnAddedAddressGoesUnchangedAnd201Counts) {
  struct Case {
    int status;
    bool result;
  } cases[] = {{200, true}, {201, true}, {400, false}, {403, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    cloud.clear_requests();
    cloud.on("POST", kWhitelist, {.status = c.status});
    EXPECT_EQ(m->add_whitelist_email(" Ali@Shop.DZ "), c.result);
    const auto sent = cloud.requests_to("POST", kWhitelist);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].text(), R"({"email": " Ali@Shop.DZ "})");
  }
}

TEST_F(StoreSettingsTest, TheListIsTheAnswersEntriesElseEmpty) {
  cloud.on(
      "GET", kWhitelist,
      {.body = R"({"emails": [{"id": 7, "email": "a@b.dz"}, {"id": "x/1", "email": "c@d.dz"}]})"});
  const auto entries = m->get_whitelist_emails();
  ASSERT_EQ(entries.size(), 2u);
  // A numeric id arrives as the text "7". Ids are handled as text throughout, since the service
  // may also send one such as "x/1".
  EXPECT_EQ(entries[0].id, "7");
  EXPECT_EQ(entries[0].email, "a@b.dz");
  EXPECT_EQ(entries[1].id, "x/1");
  EXPECT_EQ(entries[1].email, "c@d.dz");

  // Every failure looks the same to the caller as an empty list. The 500 case carries a usable
  // entry, which shows that the status decides before the body is read.
  struct Case {
    const char* what;
    test::CloudReply reply;
  } empty[] = {
      {"null", {.body = R"({"emails": null})"}},
      {"missing", {.body = "{}"}},
      {"empty", {.body = R"({"emails": []})"}},
      {"500", {.status = 500, .body = R"({"emails": [{"id": 1, "email": "a@b"}]})"}},
      {"not JSON", {.body = "emails"}},
  };
  for (const Case& c : empty) {
    SCOPED_TRACE(c.what);
    cloud.on("GET", kWhitelist, c.reply);
    EXPECT_TRUE(m->get_whitelist_emails().empty());
  }
}

TEST_F(StoreSettingsTest, ADeletionCountsOnlyA200AndTheIdIsOneSegment) {
  struct Case {
    int status;
    bool result;
  } cases[] = {{200, true}, {204, false}, {404, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    // A 204 carries no body; one left on the connection would spoil the next answer.
    cloud.on("DELETE", kWhitelist + "/7", {.status = c.status, .body = ""});
    EXPECT_EQ(m->delete_whitelist_email("7"), c.result);
  }
  cloud.clear_requests();
  // Holds the characters that would change the target: the slash would add a segment, "?" would
  // start a query and "#" a fragment. Encoded, they all stay within the id.
  m->delete_whitelist_email("../1?x#y");
  const auto sent = cloud.requests();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].target, kWhitelist + "/..%2F1%3Fx%23y");
}

TEST_F(StoreSettingsTest, AResetNeedsAStoreIdAndReportsTheAnswer) {
  // With an empty id the call fails locally. The request count of 0 shows that nothing reached the
  // service.
  m->set_store_id(QString(""));
  auto outcome = m->reset_server_data();
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.message, _("store_not_registered"));
  EXPECT_EQ(cloud.requests().size(), 0u);

  m->set_store_id(QString("s1"));
  const QByteArray body = R"({"detail": "not allowed"})";
  cloud.on("POST", kReset, {.status = 403, .body = body});
  outcome = m->reset_server_data();
  EXPECT_FALSE(outcome.ok);
  // The refusal's body is handed on whole, JSON braces included, and not reduced to its "detail"
  // text.
  EXPECT_EQ(outcome.message, QString::fromUtf8(body));
  EXPECT_EQ(activity_rows("إعادة ضبط"), 0);
}

TEST_F(StoreSettingsTest, AWipeIsRecordedAndUploadedBeforeItReturns) {
  // Trailing slashes are dropped when the request path is built, so the reset still arrives at
  // exactly kReset.
  m->set_server_url(cloud.base_url() + "//");
  m->set_user(UserData{.username = "ali", .full_name = "Ali B"});
  const auto outcome = m->reset_server_data();
  EXPECT_TRUE(outcome.ok);
  EXPECT_EQ(outcome.message, _("data_cleared_success"));
  ASSERT_EQ(cloud.count("POST", kReset), 1);
  EXPECT_GE(cloud.count("POST", kBatch), 1);
  const auto row = connect_db().execute(
      "SELECT user_name, entity_type, entity_name, details, is_synced FROM activity_log "
      "WHERE action_type = 'إعادة ضبط'");
  ASSERT_EQ(row.size(), 1u);
  // The row carries the full name, not the login "ali". Only the start is compared, which leaves
  // room for text after the name.
  EXPECT_TRUE(row[0].text(0).startsWith("Ali B"));
  EXPECT_EQ(row[0].text(1), "نظام");
  EXPECT_EQ(row[0].text(2), "المحل");
  EXPECT_EQ(row[0].text(3), "تم مسح بيانات المحل من السيرفر (ID: s1)");
  // Read straight after the call with no waiting, so a 1 here proves that the upload finished
  // before reset_server_data returned.
  EXPECT_EQ(row[0].integer(4), 1);
}

TEST_F(StoreSettingsTest, AnUnreachableOrBusyServiceGivesTheFailureResultWithoutAThrow) {
  // The busy case runs first, because the refused case stops the service for the remainder of the
  // test.
  for (const bool refused : {false, true}) {
    SCOPED_TRACE(refused ? "refused connection" : "persisting 503");
    if (refused) {
      cloud.stop();
    } else {
      // Registers each method on each path, more than the calls use, so that no call can get a
      // reply other than 503.
      for (const QString method : {"GET", "POST", "DELETE"}) {
        for (const QString& path :
             {kRestricted, kWhitelist, kWhitelist + "/7", kReset, QString("/health")})
          cloud.on(method, path, {.status = 503, .body = "busy"});
      }
    }
    // Each call has its own way to say failure: nullopt, false, an empty list or a message. An
    // exception escaping from one of them would fail the test.
    EXPECT_EQ(m->get_restricted_products_enabled(), std::nullopt);
    EXPECT_FALSE(m->set_restricted_products_enabled(true));
    EXPECT_TRUE(m->get_whitelist_emails().empty());
    EXPECT_FALSE(m->add_whitelist_email("a@b.dz"));
    EXPECT_FALSE(m->delete_whitelist_email("7"));
    const auto reset = m->reset_server_data();
    EXPECT_FALSE(reset.ok);
    EXPECT_FALSE(reset.message.isEmpty());
    texts << reset.message;
    const auto health = cloud::check_server_health(m->request_context(), cloud.base_url());
    // A persisting 503 is reported as Failed with an error text, not as OtherStatus, so the busy
    // and the refused case look alike here.
    EXPECT_EQ(health.kind, cloud::HealthCheck::Kind::Failed);
    EXPECT_FALSE(health.error.isEmpty());
  }
}

TEST_F(StoreSettingsTest, EveryCallCarriesItsHeadersOnItsPath) {
  struct Case {
    const char* what;
    std::function<void()> call;
    QString method;
    QString path;
    // True only for the calls that send a JSON body. The reset is a POST too, but goes without a
    // Content-Type.
    bool json;  // Content-Type sent
  } cases[] = {
      {"read switch", [&] { m->get_restricted_products_enabled(); }, "GET", kRestricted, false},
      {"set switch", [&] { m->set_restricted_products_enabled(true); }, "POST", kRestricted, true},
      {"list", [&] { m->get_whitelist_emails(); }, "GET", kWhitelist, false},
      {"add", [&] { m->add_whitelist_email("a@b.dz"); }, "POST", kWhitelist, true},
      {"delete", [&] { m->delete_whitelist_email("9"); }, "DELETE", kWhitelist + "/9", false},
      {"reset", [&] { m->reset_server_data(); }, "POST", kReset, false},
  };
  // A slash at the end of the address must not double in the path, or requests_to would find
  // nothing under the exact paths.
  m->set_server_url(cloud.base_url() + "/");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cloud.clear_requests();
    c.call();
    const auto sent = cloud.requests_to(c.method, c.path);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].header("X-Store-ID"), "s1");
    EXPECT_EQ(sent[0].header("X-API-Key"), "key-1");
    EXPECT_EQ(sent[0].has_header("Content-Type"), c.json);
  }
}

// --- The health check ----------------------------------------------------------------------

TEST_F(StoreSettingsTest, TheHealthCheckGoesToTheTypedAddressWithoutCredentials) {
  struct Case {
    const char* what;
    test::CloudReply reply;
    cloud::HealthCheck::Kind kind;
    // The status is 0 when the check failed, even though the service did answer 503 each time.
    int status;
  } cases[] = {
      {"200", {.status = 200}, cloud::HealthCheck::Kind::Connected, 200},
      {"404", {.status = 404}, cloud::HealthCheck::Kind::OtherStatus, 404},
      {"503 on every try", {.status = 503}, cloud::HealthCheck::Kind::Failed, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cloud.clear_requests();
    {
      // The log lines are shared with the code that writes them, so they are cleared under the
      // fixture's mutex. Lines left from the previous case would break the exact comparison below.
      std::lock_guard guard(mutex);
      lines.clear();
    }
    cloud.on("GET", "//health", c.reply);
    // The typed address is used as it stands: its slash and "/health" make "//health". That
    // differs from the store calls, which drop trailing slashes.
    const auto check = cloud::check_server_health(m->request_context(), cloud.base_url() + "/");
    EXPECT_EQ(check.kind, c.kind);
    EXPECT_EQ(check.status, c.status);
    const auto sent = cloud.requests_to("GET", "//health");
    // At least one, not exactly one, because a 503 may be tried again.
    ASSERT_GE(sent.size(), 1u);
    EXPECT_FALSE(sent[0].has_header("X-Store-ID"));
    EXPECT_FALSE(sent[0].has_header("X-API-Key"));
    // Lets pending log lines arrive, since the comparison covers the whole list. A 404 or a
    // failure leaves only the line about testing.
    m->wait_for_log();
    QStringList expected{_("log_testing_conn")};
    if (c.kind == cloud::HealthCheck::Kind::Connected) expected << _("log_conn_success");
    EXPECT_EQ(logged(), expected);
  }
}

// --- Saving the addresses ------------------------------------------------------------------

TEST_F(StoreSettingsTest, SavedAddressesAreTrimmedAndRecorded) {
  // Only outer whitespace goes, tabs and newlines included. The space in "my shop" and the final
  // slash are kept, and blank input is stored as an empty address without an error.
  struct Case {
    QString server, website;
    QString stored_server, stored_website;
  } cases[] = {
      {"", "  ", "", ""},
      {"  " + cloud.base_url() + "/ ", "\thttps://shop.dz/my shop/\n", cloud.base_url() + "/",
       "https://shop.dz/my shop/"},
  };
  // Rows of earlier cases stay in the database, so the expected count grows by one with each save.
  int saves = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored_server.toStdString());
    EXPECT_EQ(m->save_server_settings(c.server, c.website), std::nullopt);
    EXPECT_EQ(stored("server_url"), c.stored_server);
    EXPECT_EQ(stored("website_url"), c.stored_website);
    EXPECT_EQ(m->server_url(), c.stored_server);
    EXPECT_EQ(m->website_url(), c.stored_website);
    ++saves;
    // The row can appear after save_server_settings has returned, hence the wait of up to ten
    // seconds.
    EXPECT_TRUE(test::wait_until([&] { return activity_rows("تحديث") == saves; }, 10000));
  }
  EXPECT_TRUE(wait_logged(_("log_settings_saved")));
  // The second save's upload, to the saved address, carries both rows.
  ASSERT_TRUE(test::wait_until(
      [&] {
        return connect_db()
                   .scalar(
                       "SELECT COUNT(*) FROM activity_log WHERE is_synced = 1 AND details = "
                       "'تم تحديث إعدادات الاتصال بالسيرفر (ID: s1)'")
                   .toInt() == 2;
      },
      10000));
  EXPECT_GE(cloud.count("POST", kBatch), 1);
}

TEST_F(StoreSettingsTest, ARefusedOrFailedSaveIsReportedAndNotLogged) {
  set_setting("server_url", "https://before.dz");
  set_setting("website_url", "https://before-shop.dz");
  // One plain http address refuses the whole save: the server address is acceptable by itself, yet
  // both stored values stay as they were.
  const auto refused = m->save_server_settings("https://cloud.dz", "http://shop.example.com");
  EXPECT_EQ(refused, _("msg_plain_http_address_refused"));
  EXPECT_EQ(stored("server_url"), "https://before.dz");
  EXPECT_EQ(stored("website_url"), "https://before-shop.dz");

  // From here a write of website_url fails, which takes a valid pair of addresses past the checks
  // and into the storage step.
  test::make_setting_writes_fail("website_url");
  const auto failed = m->save_server_settings(cloud.base_url(), "https://shop.dz");
  EXPECT_EQ(failed, _("msg_server_settings_not_saved"));
  EXPECT_EQ(stored("website_url"), "https://before-shop.dz");
  // The running manager keeps the address it had. It differs from the stored one because
  // set_setting above changed the database and not the manager.
  EXPECT_EQ(m->website_url(), cloud.base_url() + "/site");
  // The next check is for an absence, so pending lines have to arrive first; otherwise a late
  // "saved" line would go unnoticed.
  m->wait_for_log();
  EXPECT_FALSE(logged().contains(_("log_settings_saved")));
  EXPECT_EQ(activity_rows("تحديث"), 0);
}

// A store not registered yet has no id: the activity row names none rather than an empty one.
TEST_F(StoreSettingsTest, ASaveBeforeRegistrationNamesNoStoreId) {
  // A copy, so changing its store_id below leaves the manager's own id alone.
  cloud::RequestContext context = m->request_context();
  // A missing id and an empty one must give the same text, without the "(ID: ...)" part. The third
  // row, with "s7", shows that the part does appear once an id is set.
  for (const std::optional<QString>& id : {std::optional<QString>(), std::optional<QString>("")}) {
    context.store_id = id;
    cloud::log_and_sync(context, std::nullopt);
  }
  context.store_id = QStringLiteral("s7");
  cloud::log_and_sync(context, std::nullopt);
  auto conn = connect_db();
  EXPECT_EQ(test::row_texts(conn, "SELECT details FROM activity_log"),
            (QStringList{QString::fromUtf8("تم تحديث إعدادات الاتصال بالسيرفر"),
                         QString::fromUtf8("تم تحديث إعدادات الاتصال بالسيرفر"),
                         QString::fromUtf8("تم تحديث إعدادات الاتصال بالسيرفر (ID: s7)")}));
}

}  // namespace
}  // namespace pos
