#include "cloud/store_status.h"

#include <gtest/gtest.h>

#include <QJsonObject>
#include <optional>

#include "cloud_fixture.h"
#include "core/bidi_fence.h"
#include "core/qstring_printer.h"
#include "support/closing_listener.h"
#include "support/language_guard.h"

namespace pos {
namespace {

using namespace std::chrono_literals;

// The two callback arguments kept together. set_and_wait returns it inside an optional, so a
// callback that did not come in time differs from one that reported a failure.
struct Outcome {
  bool ok = false;
  std::optional<QString> error;
};

class StoreStatusTest : public test::CloudFixture {
 protected:
  // Sets the status and waits for the callback (and the activity upload behind it).
  std::optional<Outcome> set_and_wait(const QString& status) {
    // Still empty if the callback has not run when the wait below ends, which is why callers
    // assert on the optional before reading ok or error.
    std::optional<Outcome> got;
    m->set_store_status(status, [&](bool ok, const std::optional<QString>& error) {
      got = Outcome{ok, error};
      if (error) texts << *error;
    });
    test::wait_until([&] { return got.has_value(); }, 15000);
    m->wait_for_log();
    return got;
  }
  // Counts by a fragment of the details text, so activity rows about other matters do not disturb
  // the expected numbers.
  int activity_rows() {
    return connect_db()
        .scalar("SELECT COUNT(*) FROM activity_log WHERE details LIKE ?",
                {QString("%حالة المتجر%")})
        .toInt();
  }
};

// With nothing stored the status falls back to open. A stored value is seen by the next read of
// the same manager, with no restart.
TEST_F(StoreStatusTest, NoStoredStatusReadsOpen) {
  EXPECT_EQ(m->get_store_status(), "open");
  set_setting("store_status", "closed");
  EXPECT_EQ(m->get_store_status(), "closed");
}

// An answer other than 200 gives ok false and an error made of HTTP, the code and the body. The
// stored status is closed in all five cases, because a refusal does not undo the local change.
TEST_F(StoreStatusTest, TheCloudAnswerDecidesTheOutcomeNeverTheLocalStatus) {
  // 300 characters is longer than the cut at 200, so the error and the log line must both hold
  // exactly the first 200.
  const QString long_body(300, QChar('x'));
  struct Case {
    const char* what;
    test::CloudReply reply;
    bool ok;
    QString error;  // exact, or empty for none
    // May be a fragment of the line: the 403 case looks for the code alone.
    QString line;   // a sync-log line that must appear
  } cases[] = {
      {"200", {.status = 200}, true, "", "✅ تم تأكيد الحالة في السيرفر المركزي"},
      {"201 is not 200",
       {.status = 201, .body = "made"},
       false,
       "HTTP 201: made",
       "⚠️ فشل تحديث الحالة في السيرفر المركزي - كود: 201 - " +
           fenced("made")},
      {"403",
       {.status = 403, .body = R"({"detail": "closed account"})"},
       false,
       R"(HTTP 403: {"detail": "closed account"})",
       "كود: 403"},
      {"a long body is cut at 200",
       {.status = 403, .body = long_body.toUtf8()},
       false,
       "HTTP 403: " + long_body.left(200),
       "كود: 403 - \u2068" + long_body.left(200) + "\u2069"},
      // A POST is repeated only when nothing was sent: a lasting 503 is the answer.
      {"persisting 503", {.status = 503, .body = "busy"}, false, "HTTP 503: busy", "كود: 503"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Forgetting the earlier cases' requests is what lets the size check below expect 1 each time
    // round.
    cloud.clear_requests();
    cloud.on("POST", "/stores/s1/update_status", c.reply);
    const auto got = set_and_wait("closed");
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->ok, c.ok);
    // value_or turns an absent error into the empty string that the table uses for none.
    EXPECT_EQ(got->error.value_or(""), c.error);
    EXPECT_TRUE(wait_logged(c.line)) << logged().join('\n').toStdString();
    EXPECT_EQ(m->get_store_status(), "closed");
    const auto sent = cloud.requests_to("POST", "/stores/s1/update_status");
    // An assert, not an expect, since sent[0] is read next.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].text(), R"({"status": "closed"})");
    EXPECT_EQ(sent[0].header("X-Store-ID"), "s1");
    EXPECT_EQ(sent[0].header("X-API-Key"), "key-1");
    EXPECT_EQ(sent[0].header("Content-Type"), "application/json");
  }
  // Each change is recorded on a thread of its own, beside the request.
  EXPECT_TRUE(test::wait_until([&] { return activity_rows() == 5; }));
}

// The sync log is read on the cloud page and the sync bar: its lines are in the interface
// language, with the server's words as they came.
TEST_F(StoreStatusTest, TheStatusLinesAreInTheInterfaceLanguage) {
  const test::LanguageGuard english("en");
  // The body contains {0} and {1} on purpose. It goes into the log line as a value, so these must
  // come out unchanged and not be filled in as placeholders of the line itself.
  cloud.on("POST", "/stores/s1/update_status", {.status = 201, .body = R"({"d": "{0} {1}"})"});
  // Checks that the callback came, not that it reported success: a 201 gives an Outcome with ok
  // false, and the optional is still true.
  ASSERT_TRUE(set_and_wait("closed"));
  EXPECT_TRUE(wait_logged("⚠️ The central server did not update the status - code: 201 - " +
                          fenced(R"({"d": "{0} {1}"})")))
      << logged().join('\n').toStdString();
  cloud.on("POST", "/stores/s1/update_status", {.status = 200});
  ASSERT_TRUE(set_and_wait("open"));
  EXPECT_TRUE(wait_logged("✅ Status confirmed on central server"))
      << logged().join('\n').toStdString();
}

// No answer arrives here, so the error is the connection's own text. The same text must appear,
// fenced, at the end of the log line.
TEST_F(StoreStatusTest, ARefusedConnectionGivesTheErrorText) {
  m->set_server_url("http://127.0.0.1:" + QString::number(test::unused_port()));
  const auto got = set_and_wait("open");
  ASSERT_TRUE(got.has_value());
  EXPECT_FALSE(got->ok);
  ASSERT_TRUE(got->error.has_value());
  // The prefix tells the two failures apart: with it the server answered with a code, without it
  // no answer came.
  EXPECT_FALSE(got->error->startsWith("HTTP "));
  EXPECT_TRUE(wait_logged(
      "⚠️ خطأ في الاتصال بالسيرفر المركزي أثناء تحديث "
      "الحالة: " +
      fenced(*got->error)));
  EXPECT_EQ(m->get_store_status(), "open");
}

TEST_F(StoreStatusTest, WithoutAStoreIdNothingIsSentAndTheChangeIsStillRecorded) {
  // An empty id leaves no store to report to. The callback still comes, with ok true and no error.
  m->set_store_id(QString(""));
  const auto got = set_and_wait("closed");
  ASSERT_TRUE(got.has_value());
  EXPECT_TRUE(got->ok);
  EXPECT_FALSE(got->error.has_value());
  // The row is written on another thread and may land after the callback, so it is awaited before
  // it is read.
  ASSERT_TRUE(test::wait_until([&] { return activity_rows() == 1; }));
  const auto row = connect_db().fetch_one(
      "SELECT user_name, action_type, entity_type, entity_name, details FROM activity_log");
  ASSERT_TRUE(row);
  // No user is set here, so the name before the # is the fallback for the system itself.
  // TheActivityUserIsTheEmployee covers the other names.
  EXPECT_EQ(row->text(0), "نظام#computer");
  EXPECT_EQ(row->text(1), "تحديث");
  // Indexes follow the SELECT: 0 is user_name, 1 is action_type and 4 is details.
  EXPECT_EQ(row->text(4), "تم تغيير حالة المتجر إلى: ❌ المحل مغلق");
  // The list is empty for all paths, so neither the status nor the activity row was sent.
  EXPECT_TRUE(cloud.requests().empty());
}

// A sync_interval of 0 is direct mode. The web site gets a request of its own only there, and only
// when its address is not empty. The address ending in two slashes must still give a path with one
// slash before wp-json.
TEST_F(StoreStatusTest, TheWebSiteIsToldInDirectModeOnly) {
  struct Case {
    const char* what;
    int interval;
    QString website;
    bool told;
  } cases[] = {
      {"interval 300", 300, cloud.base_url() + "/site", false},
      {"direct mode", 0, cloud.base_url() + "/site//", true},
      {"direct mode without a web site", 0, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cloud.clear_requests();
    m->sync_interval = c.interval;
    m->set_website_url(c.website);
    ASSERT_TRUE(set_and_wait("open"));
    if (c.told) {
      // The site's request is separate from the one that the callback reports on, so it may arrive
      // later and has to be awaited.
      ASSERT_TRUE(test::wait_until(
          [&] { return cloud.count("POST", "/site/wp-json/dorvane-vbk/v1/update-status") == 1; }));
      const auto sent = cloud.requests_to("POST", "/site/wp-json/dorvane-vbk/v1/update-status");
      // The site takes the store id and key from the body, while the central server takes them
      // from headers. That is why the key header must be absent here.
      EXPECT_EQ(sent[0].text(), R"({"store_id": "s1", "api_key": "key-1", "status": "open"})");
      EXPECT_FALSE(sent[0].has_header("X-API-Key"));
      EXPECT_TRUE(wait_logged("🚀 تم تحديث الموقع بنجاح"));
    } else {
      m->wait_for_log();
      // The central request shows that the change did go out, so the missing wp-json path is not
      // due to nothing having been sent.
      EXPECT_EQ(cloud.count("POST", "/stores/s1/update_status"), 1);
      for (const auto& r : cloud.requests()) EXPECT_FALSE(r.path.contains("wp-json"));
    }
  }
}

TEST_F(StoreStatusTest, AWebSiteThatRefusesOrCannotBeReachedIsOnlyLogged) {
  m->sync_interval = 0;
  cloud.on("POST", "/site/wp-json/dorvane-vbk/v1/update-status", {.status = 500});
  // The outcome rests on the central server's answer: a 500 from the site still leaves ok true and
  // shows up as a log line.
  const auto got = set_and_wait("open");
  ASSERT_TRUE(got && got->ok);
  EXPECT_TRUE(wait_logged("⚠️ الموقع رد بكود: 500"));
  // With no listener there is no code to report, so a different line is expected than for the 500.
  m->set_website_url("http://127.0.0.1:" + QString::number(test::unused_port()));
  ASSERT_TRUE(set_and_wait("open"));
  EXPECT_TRUE(wait_logged("📡 تعذر الوصول للموقع حالياً"));
}

TEST_F(StoreStatusTest, AServerAddressWithTrailingSlashesGetsOneSlash) {
  // The slashes at the end must be dropped before the path is joined, since the count below
  // matches the path exactly.
  m->set_server_url(cloud.base_url() + "///");
  ASSERT_TRUE(set_and_wait("open"));
  EXPECT_EQ(cloud.count("POST", "/stores/s1/update_status"), 1);
}

TEST_F(StoreStatusTest, TheCallbackIsDroppedWhenItsWindowIsGone) {
  // The delay keeps the answer outstanding while the window is destroyed below. With an instant
  // reply the callback could be due before the window is gone.
  cloud.on("POST", "/stores/s1/update_status", {.delay = 300ms});
  auto window = std::make_unique<QObject>();
  bool called = false;
  // The third argument ties the callback to the window's lifetime.
  m->set_store_status(
      "closed", [&](bool, const std::optional<QString>&) { called = true; }, window.get());
  window.reset();
  // Wait for the request, then for the logged confirmation, then run the pending events. Checking
  // earlier would pass merely because the answer had not been handled yet.
  ASSERT_TRUE(cloud.wait_for_requests(1));
  ASSERT_TRUE(wait_logged("✅ تم تأكيد الحالة"));
  test::flush_events();
  EXPECT_FALSE(called);
}

TEST_F(StoreStatusTest, TheActivityUserIsTheEmployee) {
  // The full name comes first, then the username, then a fixed word for an employee with neither.
  // Having no user at all gives a different word, the one for the system.
  struct Case {
    std::optional<UserData> user;
    QString name;
  } cases[] = {
      {UserData{.username = "ali", .full_name = "علي"}, "علي#computer"},
      {UserData{.username = "ali"}, "ali#computer"},
      {UserData{}, "موظف#computer"},
      {std::nullopt, "نظام#computer"},
  };
  // Without a store id no request is made, so the activity rows are all there is to wait for.
  m->set_store_id(QString(""));
  for (const Case& c : cases) {
    m->set_user(c.user);
    ASSERT_TRUE(set_and_wait("open"));
  }
  // All four rows must be in before the names are read, or the comparison would see a partial
  // list.
  ASSERT_TRUE(test::wait_until([&] { return activity_rows() == 4; }));
  QStringList names;
  for (const db::Row& r : connect_db().execute("SELECT user_name FROM activity_log ORDER BY id"))
    names << r.text(0);
  // Each change is recorded on a thread of its own: in any order.
  names.sort();
  QStringList expected{"علي#computer", "ali#computer", "موظف#computer", "نظام#computer"};
  expected.sort();
  EXPECT_EQ(names, expected);
}

TEST_F(StoreStatusTest, TheLinkSwitchStoresItselfAndOpensTheStore) {
  // Switching the link on stores 1 and also sends the status open.
  m->toggle_auto_status_sync(true);
  EXPECT_EQ(CloudSyncManager::get_cloud_setting("auto_status_sync"), "1");
  ASSERT_TRUE(
      test::wait_until([&] { return cloud.count("POST", "/stores/s1/update_status") == 1; }));
  EXPECT_EQ(cloud.requests_to("POST", "/stores/s1/update_status")[0].text(),
            R"({"status": "open"})");
  // Switching it off stores 0 and sends nothing, so the count below is still the 1 from switching
  // on.
  m->toggle_auto_status_sync(false);
  EXPECT_EQ(CloudSyncManager::get_cloud_setting("auto_status_sync"), "0");
  m->wait_for_log();
  EXPECT_EQ(cloud.count("POST", "/stores/s1/update_status"), 1);
  EXPECT_TRUE(logged().contains(_("log_link_status", {_("enabled")})));
  EXPECT_TRUE(logged().contains(_("log_link_status", {_("disabled")})));
}

// At exit the "closed" request and its waits take 8 s at most, then everything stops.
TEST_F(StoreStatusTest, ClosingReportsClosedWithinItsBudgetThenStops) {
  struct Case {
    const char* what;
    bool linked;
    std::optional<test::CloudReply> reply;  // none: nothing listens
    int requests;
    // The setting turns to closed once an answer has come, whatever its code: a 403 is enough. A
    // request that was sent but not answered in time leaves it open, as does a refused connection.
    QString status_after;
  } cases[] = {
      {"link off", false, test::CloudReply{}, 0, "open"},
      {"answered", true, test::CloudReply{.status = 403}, 1, "closed"},
      {"held answer", true, test::CloudReply{.delay = 30s}, 1, "open"},
      {"nobody listens", true, std::nullopt, 0, "open"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The answered case leaves closed behind, so each case starts again from open.
    set_setting("store_status", "open");
    // Each case gets its own service and manager, because handle_app_closing leaves the manager
    // stopped.
    test::CloudStandIn service;
    auto manager = std::make_unique<CloudSyncManager>();
    manager->set_key_store(store);
    manager->set_server_url(c.reply ? service.base_url()
                                    : "http://127.0.0.1:" + QString::number(test::unused_port()));
    manager->set_store_id(QString("s1"));
    manager->set_api_key(QString("key-1"));
    manager->auto_status_sync = c.linked;
    if (c.reply) service.on("POST", "/stores/s1/update_status", *c.reply);
    const auto start = std::chrono::steady_clock::now();
    manager->handle_app_closing();
    // One second of slack over the budget of 8. The answer held for 30 s would break this limit if
    // closing waited for it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 9s);
    EXPECT_TRUE(manager->stopped());
    manager.reset();
    // With nobody listening the manager was pointed at another port, so this service counts 0.
    EXPECT_EQ(service.count("POST", "/stores/s1/update_status"), c.requests);
    EXPECT_EQ(get_setting("store_status"), c.status_after);
  }
}

}  // namespace
}  // namespace pos
