/*
 * Runs CloudSyncManager against a settings table in a temporary program folder and a loopback HTTP
 * service, then checks what was stored, sent, raised and logged. The settings tests write rows
 * first and then build a manager, which takes them up only when load_settings is called. The
 * request tests put pauses and log lines into one mutex-guarded list, so the order of a retry
 * sequence can be compared exactly. Log lines are written on another thread, so wait_for_log has
 * to come before that list is read. The pauses are replaced by functions that return without
 * sleeping.
 */
#include "cloud/cloud_sync_manager.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <memory>
#include <mutex>

#include "core/db.h"
#include "core/qstring_printer.h"
#include "core/translator.h"
#include "support/closing_listener.h"
#include "support/cloud_stand_in.h"
#include "support/temp_program_dir.h"

namespace pos {
namespace {

using namespace std::chrono_literals;
using net::ErrorKind;
using net::HttpError;
using test::CloudStandIn;

// Commits before returning, so a connection opened later sees the row. REPLACE lets the
// table-driven tests store the same key once per case.
void store(const QString& key, const QVariant& value) {
  auto conn = connect_db();
  conn.execute("INSERT OR REPLACE INTO settings (key, value) VALUES (?, ?)", {key, value});
  conn.commit();
}

// Reads the column directly instead of through get_cloud_setting, so a test can check the type
// that was stored as well as the text.
QVariant stored(const QString& key) {
  auto conn = connect_db();
  return conn.scalar("SELECT value FROM settings WHERE key = ?", {key});
}

// --- Construction and settings -------------------------------------------------------------

class CloudSettingsTest : public ::testing::Test {
 protected:
  // gtest builds a new fixture for each test, so rows stored by one test never reach the next.
  test::TempProgramDir dir;
};

// The stored rows differ from what a bare manager holds, so a constructor that read the database
// would fail here. Automatic sync stays off until load_settings runs, although loading an empty
// table switches it on.
TEST_F(CloudSettingsTest, ConstructorAloneReadsNothing) {
  store("store_id", "s1");
  store("auto_sync_enabled", "1");
  CloudSyncManager m;
  EXPECT_EQ(m.server_url(), cloud::builtin_server_url());
  EXPECT_EQ(m.website_url(), cloud::builtin_website_url());
  EXPECT_FALSE(m.store_id().has_value());
  EXPECT_FALSE(m.api_key().has_value());
  EXPECT_FALSE(m.auto_sync_enabled);
  EXPECT_FALSE(m.auto_status_sync);
  EXPECT_FALSE(m.is_syncing);
  EXPECT_FALSE(m.stopped());
  EXPECT_EQ(m.sync_interval, 300);
  EXPECT_EQ(m.app(), nullptr);
  EXPECT_EQ(m.root(), nullptr);
}

// Request paths are appended with their own leading slash, as in server_url() + "/stores/s1", so a
// trailing slash here would double it.
TEST_F(CloudSettingsTest, BuiltInAddressesHaveNoTrailingSlashAndAreHttps) {
  for (const QString& url : {cloud::builtin_server_url(), cloud::builtin_website_url()}) {
    EXPECT_TRUE(url.startsWith("https://")) << url.toStdString();
    EXPECT_FALSE(url.endsWith('/')) << url.toStdString();
  }
}

// The manager is a QObject child of its owner, so destroying the owner deletes it and the QPointer
// turns null. That is why the plain new has no matching delete.
TEST_F(CloudSettingsTest, TheOwnerWindowIsTheParent) {
  auto owner = std::make_unique<QObject>();
  QPointer<CloudSyncManager> m = new CloudSyncManager(owner.get());
  EXPECT_EQ(m->app(), owner.get());
  EXPECT_EQ(m->parent(), owner.get());
  owner.reset();
  EXPECT_TRUE(m.isNull());
}

// A missing row is not the same as "off" for both flags: without rows, automatic sync is on and
// status sync is off.
TEST_F(CloudSettingsTest, EmptyDatabaseGivesTheDefaults) {
  CloudSyncManager m;
  m.load_settings();
  EXPECT_EQ(m.server_url(), cloud::builtin_server_url());
  EXPECT_EQ(m.website_url(), cloud::builtin_website_url());
  EXPECT_FALSE(m.store_id().has_value());
  EXPECT_FALSE(m.has_store_id());
  EXPECT_FALSE(m.request_context().has_api_key());
  EXPECT_TRUE(m.auto_sync_enabled);
  EXPECT_FALSE(m.auto_status_sync);
  EXPECT_EQ(m.sync_interval, 300);
}

TEST_F(CloudSettingsTest, StoredSettingsAreCopied) {
  // The trailing slash must come back unchanged: loading copies the stored text and does not tidy
  // it.
  store("server_url", "http://127.0.0.1:9/");
  store("website_url", "https://shop.example.com");
  store("store_id", "s-17");
  store("api_key", "key-abc");
  // Both flags and the interval are given values other than the load defaults (on, off, 300), so a
  // key that was not read would show up.
  store("auto_sync_enabled", "0");
  store("auto_status_sync", "1");
  store("sync_interval", "900");
  CloudSyncManager m;
  m.load_settings();
  EXPECT_EQ(m.server_url(), "http://127.0.0.1:9/");
  EXPECT_EQ(m.website_url(), "https://shop.example.com");
  EXPECT_EQ(m.store_id(), "s-17");
  EXPECT_EQ(m.api_key(), "key-abc");
  EXPECT_TRUE(m.has_store_id());
  EXPECT_FALSE(m.auto_sync_enabled);
  EXPECT_TRUE(m.auto_status_sync);
  EXPECT_EQ(m.sync_interval, 900);
}

// The comparison is exact, with no trimming and no other words for true: " 1" and "True" both read
// as off. For auto_sync_enabled an unrecognised text therefore turns off a flag that a missing row
// would leave on.
TEST_F(CloudSettingsTest, OnlyTheExactTextOneSwitchesAFlagOn) {
  struct Case {
    QString text;
    bool on;
  } cases[] = {{"1", true},   {"0", false}, {"true", false}, {"True", false},
               {" 1", false}, {"", false},  {"yes", false}};
  for (const Case& c : cases) {
    store("auto_sync_enabled", c.text);
    store("auto_status_sync", c.text);
    // A new manager for each case, so a value left from the previous case cannot pass for this
    // one's result.
    CloudSyncManager m;
    m.load_settings();
    EXPECT_EQ(m.auto_sync_enabled, c.on) << c.text.toStdString();
    EXPECT_EQ(m.auto_status_sync, c.on) << c.text.toStdString();
  }
}

// Zero is a valid interval and is kept, not taken as missing. Text that is not a whole number
// falls back entirely: "12.5" gives 300, not 12.
TEST_F(CloudSettingsTest, SyncIntervalReadsWholeSecondsElseTheDefault) {
  struct Case {
    QString text;
    int seconds;
  } cases[] = {{"0", 0}, {"60", 60}, {"3600", 3600}, {"abc", 300}, {"12.5", 300}, {"", 300}};
  for (const Case& c : cases) {
    store("sync_interval", c.text);
    CloudSyncManager m;
    m.load_settings();
    EXPECT_EQ(m.sync_interval, c.seconds) << c.text.toStdString();
  }
}

TEST_F(CloudSettingsTest, EmptyStoredIdentityStaysEmptyAndCountsAsNotSet) {
  store("store_id", "");
  store("api_key", "");
  store("server_url", "");
  CloudSyncManager m;
  m.load_settings();
  EXPECT_EQ(m.store_id(), QString(""));
  EXPECT_FALSE(m.has_store_id());
  EXPECT_FALSE(m.request_context().has_api_key());
  EXPECT_EQ(m.server_url(), "");
}

// A missing row and a row holding null are different cases: the first gives the caller's default,
// the second gives no value even when a default was passed.
TEST_F(CloudSettingsTest, GetCloudSettingKeepsStoredEmptyText) {
  store("empty", "");
  store("filled", "v");
  store("nulled", QVariant());
  EXPECT_EQ(CloudSyncManager::get_cloud_setting("missing"), QString(""));
  EXPECT_EQ(CloudSyncManager::get_cloud_setting("missing", QString("d")), QString("d"));
  // Passing nullopt as the default makes a missing row come back as no value, the same result a
  // null row gives.
  EXPECT_FALSE(CloudSyncManager::get_cloud_setting("missing", std::nullopt).has_value());
  EXPECT_EQ(CloudSyncManager::get_cloud_setting("empty", QString("d")), QString(""));
  EXPECT_EQ(CloudSyncManager::get_cloud_setting("filled", QString("d")), QString("v"));
  EXPECT_FALSE(CloudSyncManager::get_cloud_setting("nulled", QString("d")).has_value());
}

TEST_F(CloudSettingsTest, SaveCloudSettingWritesTextForms) {
  EXPECT_TRUE(CloudSyncManager::save_cloud_setting("sync_interval", 900));
  EXPECT_EQ(stored("sync_interval").toString(), "900");
  // The type is checked separately because toString() would turn a stored integer 900 into the
  // same text.
  EXPECT_EQ(stored("sync_interval").typeId(), QMetaType::QString);
  EXPECT_TRUE(CloudSyncManager::save_cloud_setting("store_status", "open"));
  EXPECT_TRUE(CloudSyncManager::save_cloud_setting("store_status", "closed"));
  EXPECT_EQ(stored("store_status").toString(), "closed");
  EXPECT_TRUE(CloudSyncManager::save_cloud_setting("api_key", ""));
  EXPECT_EQ(CloudSyncManager::get_cloud_setting("api_key", QString("d")), QString(""));
}

// A plain TEST, since the fixture's folder comes with a settings table and this one must not have
// it. Loading then ends with the same defaults as an empty table.
TEST(CloudSettingsBroken, FailuresGiveTheDefaultAndFalseNeverAThrow) {
  // A database without a settings table.
  test::TempProgramDir bare(false);
  EXPECT_EQ(CloudSyncManager::get_cloud_setting("store_id", QString("d")), QString("d"));
  EXPECT_FALSE(CloudSyncManager::save_cloud_setting("store_id", "s1"));
  CloudSyncManager m;
  EXPECT_NO_THROW(m.load_settings());
  EXPECT_TRUE(m.auto_sync_enabled);
  EXPECT_EQ(m.sync_interval, 300);
  EXPECT_FALSE(m.has_store_id());

  // A database file that cannot be opened at all.
  QFile::remove(bare.file("pos_system.db"));
  // A directory under the database's name cannot be opened as a file. Removing the file alone
  // would not be enough, because SQLite can create a new one; it must still go first, or mkdir
  // would find the name taken.
  ASSERT_TRUE(QDir(bare.path()).mkdir("pos_system.db"));
  EXPECT_EQ(CloudSyncManager::get_cloud_setting("k", QString("d")), QString("d"));
  EXPECT_FALSE(CloudSyncManager::save_cloud_setting("k", "v"));
}

// --- Plain-http addresses ------------------------------------------------------------------

TEST_F(CloudSettingsTest, PlainHttpToAnotherComputerIsRefusedWhenSaved) {
  struct Case {
    QString key;
    QString url;
    bool saved;
  } cases[] = {
      {"server_url", "http://cloud.example.com", false},
      {"website_url", "http://shop.example.com/", false},
      {"server_url", "HTTP://192.168.1.5:8000", false},
      {"server_url", "https://cloud.example.com", true},
      {"server_url", "http://127.0.0.1:8000", true},
      {"website_url", "http://localhost:8080", true},
      {"server_url", "", true},
      {"store_name", "http://cloud.example.com", true},  // not an address the key travels to
  };
  for (const Case& c : cases) {
    // A known earlier value shows that a refusal leaves the row alone: refused cases must read
    // back "before", not merely return false.
    store(c.key, "before");
    EXPECT_EQ(CloudSyncManager::save_cloud_setting(c.key, c.url), c.saved) << c.url.toStdString();
    EXPECT_EQ(stored(c.key).toString(), c.saved ? c.url : "before") << c.url.toStdString();
  }
}

TEST_F(CloudSettingsTest, TheRefusalCarriesAClearTranslatedMessage) {
  const auto message = cloud::address_refusal("http://cloud.example.com");
  ASSERT_TRUE(message.has_value());
  EXPECT_EQ(*message, _("msg_plain_http_address_refused"));
  // Catches a lookup that hands back the key itself for want of a text; the comparison above would
  // still pass then.
  EXPECT_NE(*message, "msg_plain_http_address_refused");
  // Each language needs its own text, and each text must name the scheme the user has to type.
  for (const QString& lang : translator().get_all_languages()) {
    const auto text = translator().text(lang, "msg_plain_http_address_refused");
    ASSERT_TRUE(text.has_value()) << lang.toStdString();
    EXPECT_TRUE(text->contains("https://")) << lang.toStdString();
  }
  EXPECT_FALSE(cloud::address_refusal("https://cloud.example.com").has_value());
  EXPECT_FALSE(cloud::address_refusal("http://127.0.0.1:5000").has_value());
  EXPECT_FALSE(cloud::address_refusal("").has_value());
}

// --- The request function ------------------------------------------------------------------

class MakeRequestTest : public ::testing::Test {
 protected:
  // Retry pauses reach the manager's pause function, which records them. The session's own sleep
  // is silenced separately, so it neither slows the tests nor adds events.
  MakeRequestTest() {
    m.set_server_url(cloud.base_url());
    m.set_store_id(QString("s1"));
    m.set_api_key(QString("key-1"));
    m.session().set_sleep_function([](std::chrono::milliseconds) {});
    m.set_pause_function([this](std::chrono::milliseconds ms) {
      // Lines are written on their own thread: let the earlier ones land first.
      m.wait_for_log();
      // Locked only after the wait: the log receiver takes the same mutex, so waiting while
      // holding it would block the very lines being waited for.
      std::lock_guard guard(mutex);
      events.push_back("pause " + QString::number(ms.count()));
    });
    m.set_log_callback(this, [this](const SyncLogLine& logged) {
      const QString line = logged.message();
      std::lock_guard guard(mutex);
      events.push_back("log " + line);
    });
  }

  // Dereferences both optionals, so the store id and the key must be set, as the constructor does.
  net::Pairs store_headers() const {
    return {{"X-Store-ID", *m.store_id()}, {"X-API-Key", *m.api_key()}};
  }
  QStringList recorded_events() {
    m.wait_for_log();
    std::lock_guard guard(mutex);
    return events;
  }

  test::TempProgramDir dir;
  CloudStandIn cloud;
  CloudSyncManager m;
  std::mutex mutex;
  // What happened, in order: "pause " with the milliseconds, or "log " with the line's text.
  QStringList events;
};

TEST_F(MakeRequestTest, StoreHeadersBodyAndQueryReachTheService) {
  auto r = m.make_request("POST", m.server_url() + "/stores/s1/expenses",
                          {.headers = store_headers(),
                           .json = json::Value::object({{"title", "كراء"}, {"amount", 2500.0}}),
                           .timeout = 20});
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->status, 200);
  m.make_request("GET", m.server_url() + "/parts-catalog/by-barcode",
                 {.headers = store_headers(), .params = {{"barcode", "6111 245"}}, .timeout = 15});

  const auto posts = cloud.requests_to("POST", "/stores/s1/expenses");
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].header("X-Store-ID"), "s1");
  EXPECT_EQ(posts[0].header("X-API-Key"), "key-1");
  EXPECT_EQ(posts[0].header("Content-Type"), "application/json");
  // Compared as text, so this pins the wire format: members in the order given, Arabic letters
  // unescaped, and a whole double written as 2500.0.
  EXPECT_EQ(posts[0].text(), QString(R"({"title": "كراء", "amount": 2500.0})"));
  const auto gets = cloud.requests_to("GET", "/parts-catalog/by-barcode");
  ASSERT_EQ(gets.size(), 1u);
  // The space has to be encoded in the address; the service must read it back as a space.
  EXPECT_EQ(gets[0].query_value("barcode"), "6111 245");
  EXPECT_EQ(gets[0].header("X-API-Key"), "key-1");
  EXPECT_TRUE(recorded_events().isEmpty());
}

// An error status such as 401 is returned, not thrown, so callers must check it themselves. It is
// not repeated either, and a lower-case method name goes out in capitals.
TEST_F(MakeRequestTest, AnyStatusComesBackAsAnAnswer) {
  cloud.on("GET", "/stores/s1", {.status = 401, .body = R"({"detail": "bad key"})"});
  const auto r = m.make_request("get", m.server_url() + "/stores/s1", {.headers = store_headers()});
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->status, 401);
  EXPECT_EQ(cloud.requests().at(0).method, "GET");
  EXPECT_EQ(cloud.count("GET", "/stores/s1"), 1);
}

// An unsupported method gives an empty result rather than an HttpError, so a caller has to test
// the result before using it.
TEST_F(MakeRequestTest, AnotherMethodSendsNothingAndGivesNone) {
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(m.make_request("PATCH", m.server_url() + "/stores/s1").has_value());
  EXPECT_FALSE(m.make_request("HEAD", m.server_url() + "/stores/s1").has_value());
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
  EXPECT_TRUE(cloud.requests().empty());
  EXPECT_TRUE(recorded_events().isEmpty());
}

// Repeating a POST could store the same thing twice, so its 503 comes back after one attempt. The
// other methods are tried three times, and then the last answer is replaced by a RetriesExhausted
// error.
TEST_F(MakeRequestTest, FiveHundredsAreRepeatedOnlyWhereSafe) {
  for (const QString method : {"GET", "PUT", "DELETE", "POST"}) {
    cloud.clear_requests();
    cloud.on(method, "/stores/s1/x", {.status = 503});
    if (method == "POST") {
      const auto r = m.make_request(method, m.server_url() + "/stores/s1/x");
      ASSERT_TRUE(r.has_value());
      EXPECT_EQ(r->status, 503);
      EXPECT_EQ(cloud.count(method, "/stores/s1/x"), 1);
    } else {
      try {
        m.make_request(method, m.server_url() + "/stores/s1/x");
        ADD_FAILURE() << method.toStdString() << ": answer returned";
      } catch (const HttpError& e) {
        EXPECT_EQ(e.kind(), ErrorKind::RetriesExhausted) << method.toStdString();
      }
      EXPECT_EQ(cloud.count(method, "/stores/s1/x"), 3) << method.toStdString();
    }
  }
  // Three attempts in all, 2 s then 4 s apart; no connection-failure lines for answers.
  const QStringList pauses{"pause 2000", "pause 4000"};
  // GET, PUT and DELETE each add two pauses, six events in all; POST adds none.
  EXPECT_EQ(recorded_events(), pauses + pauses + pauses);
}

// Even a POST is repeated here: a refused connection means the service never received it, so a
// second attempt cannot store it twice.
TEST_F(MakeRequestTest, ARefusedConnectionIsTriedThreeTimesWithPausesAndLines) {
  const QString dead = "http://127.0.0.1:" + QString::number(test::unused_port());
  try {
    m.make_request("POST", dead + "/stores/s1/update_status",
                   {.headers = store_headers(), .json = json::Value::object({{"status", "open"}})});
    ADD_FAILURE() << "no error";
  } catch (const HttpError& e) {
    EXPECT_EQ(e.kind(), ErrorKind::ConnectionRefused);
  }
  const QStringList expected = {"pause 2000", "log " + _("log_conn_retry", {1, 3}), "pause 4000",
                                "log " + _("log_conn_retry", {2, 3})};
  EXPECT_EQ(recorded_events(), expected);
}

// The texts are written out because an expectation built with the same lookup would not notice the
// attempt number and the total changing places.
TEST_F(MakeRequestTest, RetryLinesNameTheFailedAttemptOfThree) {
  const QString language = translator().current_language();
  ASSERT_TRUE(translator().set_language("en"));
  const QString dead = "http://127.0.0.1:" + QString::number(test::unused_port());
  EXPECT_THROW(m.make_request("GET", dead + "/stores/s1/suppliers"), HttpError);
  // A line is rendered when it is written.
  ASSERT_TRUE(m.wait_for_log());
  // Put back only after the wait, since a line still queued would otherwise appear in the earlier
  // language.
  translator().set_language(language);
  EXPECT_EQ(recorded_events(),
            (QStringList{"pause 2000", "log ⚠️ Warning: Connection failed (Attempt 1/3)...",
                         "pause 4000", "log ⚠️ Warning: Connection failed (Attempt 2/3)..."}));
}

TEST_F(MakeRequestTest, AServiceThatComesBackIsAnsweredOnTheNextAttempt) {
  const int port = test::unused_port();
  std::unique_ptr<CloudStandIn> later;
  m.set_pause_function([&](std::chrono::milliseconds ms) {
    m.wait_for_log();
    std::lock_guard guard(mutex);
    events.push_back("pause " + QString::number(ms.count()));
    // The service starts listening during the first pause, so attempt 1 is refused and attempt 2
    // is answered. Later pauses must not open the port again.
    if (!later) later = std::make_unique<CloudStandIn>(port);
  });
  const QString url = "http://127.0.0.1:" + QString::number(port) + "/stores/s1/categories";
  const auto r = m.make_request("GET", url, {.headers = store_headers(), .timeout = 20});
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->status, 200);
  EXPECT_EQ(recorded_events(), (QStringList{"pause 2000", "log " + _("log_conn_retry", {1, 3})}));
  ASSERT_TRUE(later);
  EXPECT_EQ(later->count("GET", "/stores/s1/categories"), 1);
}

TEST_F(MakeRequestTest, ATimeOutIsRaisedAtOnce) {
  cloud.on("GET", "/stores/s1/products", {.delay = 5s});
  const auto start = std::chrono::steady_clock::now();
  try {
    m.make_request("GET", m.server_url() + "/stores/s1/products",
                   {.headers = store_headers(), .timeout = 0.3});
    ADD_FAILURE() << "no error";
  } catch (const HttpError& e) {
    EXPECT_EQ(e.kind(), ErrorKind::Timeout);
  }
  // Shows only that the 5 s answer was not waited for. With pauses that do not sleep, a repeat
  // would also fit within 2 s, so it is the count of 1 below that rules one out.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  EXPECT_EQ(cloud.count("GET", "/stores/s1/products"), 1);
  EXPECT_TRUE(recorded_events().isEmpty());
}

// Here the connection opens and then breaks, so the service may already have acted on the request.
// A POST is therefore sent once, while a GET, which changes nothing, is repeated.
TEST_F(MakeRequestTest, ABrokenPostIsNotSentAgain) {
  test::ClosingListener broken;
  EXPECT_THROW(m.make_request("POST", broken.base_url() + "/stores/s1/customer-payments",
                              {.headers = store_headers(), .json = json::Value::object()}),
               HttpError);
  EXPECT_EQ(broken.connections(), 1);
  EXPECT_TRUE(recorded_events().isEmpty());

  test::ClosingListener broken_get;
  EXPECT_THROW(m.make_request("GET", broken_get.base_url() + "/stores/s1/customers"), HttpError);
  EXPECT_EQ(broken_get.connections(), 3);  // one retry layer: 3 attempts in all
  // Two pauses and two retry lines; the third failure adds no event.
  EXPECT_EQ(recorded_events().size(), 4);
}

// A certificate or handshake failure fails the same way every time: tried once.
TEST_F(MakeRequestTest, ATlsFailureIsNotRepeated) {
  // A plain listener addressed through https: the connection opens and is counted, but the
  // handshake cannot succeed.
  test::ClosingListener not_tls;
  QString https = not_tls.base_url();
  https.replace("http://", "https://");
  try {
    m.make_request("GET", https + "/stores/s1/customers", {.timeout = 5});
    ADD_FAILURE() << "no error";
  } catch (const HttpError& e) {
    EXPECT_EQ(e.kind(), ErrorKind::Tls) << e.what();
  }
  EXPECT_EQ(not_tls.connections(), 1);
  EXPECT_TRUE(recorded_events().isEmpty());
}

// Credentials are looked for in headers, query, address, JSON and raw body. The key's value counts
// even inside longer text, as in "xkey-1x", and a field named api_key counts at any depth shown,
// even when its value is "other". An address without a scheme is refused as well.
TEST_F(MakeRequestTest, TheKeyNeverTravelsOverPlainHttpToAnotherComputer) {
  struct Case {
    QString url;
    net::RequestOptions options;
  } cases[] = {
      {"http://cloud.example.com/stores/s1", {.headers = store_headers()}},
      {"http://shop.example.com/wp-json/dorvane-vbk/v1/sync-ping",
       {.json = json::Value::object({{"store_id", "s1"}, {"api_key", "key-1"}})}},
      {"cloud.example.com/stores/s1", {.headers = store_headers()}},
      {"http://cloud.example.com/stores/s1", {.params = {{"api_key", "key-1"}}}},
      {"http://cloud.example.com/stores/s1", {.params = {{"k", "key-1"}}}},
      {"http://cloud.example.com/stores/s1?key=key-1", {}},
      {"http://cloud.example.com/stores/s1", {.headers = {{"Authorization", "Bearer key-1"}}}},
      {"http://cloud.example.com/stores/s1",
       {.json = json::Value::object(
            {{"auth", json::Value::array({json::Value::object({{"api_key", "other"}})})}})}},
      {"http://cloud.example.com/stores/s1", {.json = json::Value::object({{"k", "xkey-1x"}})}},
      {"http://cloud.example.com/stores/s1", {.body = QByteArray("token=key-1")}},
  };
  for (const Case& c : cases) {
    try {
      m.make_request("POST", c.url, c.options);
      ADD_FAILURE() << c.url.toStdString();
    } catch (const HttpError& e) {
      EXPECT_EQ(e.kind(), ErrorKind::InvalidRequest) << c.url.toStdString();
      // Error texts can end up in logs or on screen, so the refusal must not quote the key it held
      // back.
      EXPECT_FALSE(QString(e.what()).contains("key-1"));
    }
  }
  // The refusal comes before the retry logic, so there is neither a pause nor a connection line.
  EXPECT_TRUE(recorded_events().isEmpty());
  // Loopback is fine, and so is a request without credentials.
  EXPECT_TRUE(m.make_request("GET", cloud.base_url() + "/stores/s1", {.headers = store_headers()}));
}

// --- Log receivers -------------------------------------------------------------------------

TEST_F(CloudSettingsTest, LogLinesReachEveryReceiverInOrderDespiteAThrowingOne) {
  CloudSyncManager m;
  QStringList seen;
  // Only the addresses matter: each one identifies a receiver, for setting it and later for
  // removing it.
  const int a = 0, b = 0, c = 0;
  m.set_log_callback(&a, [&](const SyncLogLine& s) { seen << "a:" + s.message(); });
  // Placed between the other two, so "c:one" arrives only if the exception is contained and
  // delivery goes on.
  m.set_log_callback(&b, [](const SyncLogLine&) { throw std::runtime_error("broken receiver"); });
  m.set_log_callback(&c, [&](const SyncLogLine& s) { seen << "c:" + s.message(); });
  m.add_log(LogText::plain("one"));
  ASSERT_TRUE(m.wait_for_log());
  // Removed only after the wait; otherwise "one" might still be queued and never reach this
  // receiver.
  m.remove_log_callback(&c);
  m.add_log(LogText::plain("two"));
  ASSERT_TRUE(m.wait_for_log());
  EXPECT_EQ(seen, (QStringList{"a:one", "c:one", "a:two"}));
}

}  // namespace
}  // namespace pos
