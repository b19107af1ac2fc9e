// Requests from the phone app, end to end: the stand-in cloud service lists them, the fake
// modem answers their codes, the log and the guard rows are read back. The store's identity and
// its key come from a cloud manager over a credential store in memory.
#include <gtest/gtest.h>

#include <QJsonObject>

#include "cloud/cloud_sync_manager.h"
#include "core/db.h"
#include "core/plugins.h"
#include "scaled_clock.h"
#include "support/cloud_stand_in.h"
#include "support/fake_key_store.h"
#include "support/fake_modem.h"
#include "support/temp_program_dir.h"
#include "topup/logic/flexy_poll_service.h"
#include "topup/logic/ussd.h"

namespace pos::topup {
namespace {

using namespace std::chrono_literals;

const QString kList = "/stores/s1/flexy-requests";
// The mobilis template from SetUp once filled in: {phone} becomes 0661234567, {amount} becomes
// 100, and the rest is sent as it stands.
const QString kRequestLine = "AT+CUSD=1,\"*610*0661234567*100*1234#\",15";

class PollService : public ::testing::Test {
 protected:
  // Mobilis alone gets a template and a port, so a number of another operator is refused as not
  // set up. The base URL is saved with two extra slashes, yet the tests expect plain targets such
  // as "/stores/s1/...", which holds the service to joining the two without doubled slashes. The
  // key is put in the store before load_settings, and the service receives the manager's context
  // last.
  void SetUp() override {
    set_setting("store_id", "s1");
    set_setting("server_url", cloud.base_url() + "//");
    set_setting("flexy_ussd_template_mobilis", "*610*{phone}*{amount}*1234#");
    set_setting("flexy_com_port_mobilis", modem.port());
    set_setting("flexy_baud_rate_mobilis", "9600");
    modem.answer_prefix("AT+CUSD=1,", {{"\r\nOK\r\n"}, {"\r\n+CUSD: 0,\"Flexy OK\",15\r\n", 10ms}});
    // The key is in the credential store, its settings row long emptied, as on a shop's computer.
    keys->put(cloud::api_key_name(), "k1");
    manager.set_key_store(keys);
    manager.load_settings();
    service.set_cloud(manager.request_context());
  }
  // The array is pasted into the body as raw text, so a test can list elements of the wrong type
  // or with fields left out.
  void list(const QByteArray& requests) {
    cloud.on("GET", kList, {200, "{\"requests\": " + requests + "}"});
  }
  // The comma matters: each exchange first writes a bare "AT+CUSD=1", which must not count as a
  // code sent to the network.
  int request_lines() const {
    int n = 0;
    for (const QString& l : modem.lines())
      if (l.startsWith("AT+CUSD=1,")) ++n;
    return n;
  }
  std::vector<test::RecordedRequest> posts() const {
    std::vector<test::RecordedRequest> out;
    for (const auto& r : cloud.requests())
      if (r.method == "POST") out.push_back(r);
    return out;
  }
  // Each count opens its own connection, so it sees what the service has committed and not what is
  // still pending in a transaction.
  int count(const QString& sql) {
    auto conn = connect_db();
    return conn.scalar(sql).toInt();
  }

  // Members are destroyed in reverse order: the service goes first, while the clock whose address
  // it holds, the modem and the cloud are still there, and the temporary directory goes last.
  test::TempProgramDir dir;
  test::CloudStandIn cloud;
  test::FakeModem modem;
  std::shared_ptr<test::FakeKeyStore> keys = std::make_shared<test::FakeKeyStore>();
  CloudSyncManager manager;
  ScaledClock clock;
  FlexyPollService service{{50ms, &clock, 3s}};
};

// The phone number arrives in international form with a space and must be dialled and logged as
// 0661234567; the blanks around the requester's name are dropped before the suffix is added.
TEST_F(PollService, ARequestGivesOneExchangeOneMaskedRowAndOneResult) {
  list(
      R"([{"id": 7, "phone_number": "+213 661234567", "amount": 100, "requested_by": " Karim "}])");
  service.poll_now();

  const auto gets = cloud.requests_to("GET", kList);
  ASSERT_EQ(gets.size(), 1u);
  EXPECT_EQ(gets[0].query_value("status"), "pending");
  EXPECT_EQ(gets[0].header("X-Store-ID"), "s1");
  EXPECT_EQ(gets[0].header("X-API-Key"), "k1");
  EXPECT_EQ(gets[0].header("Content-Type"), "application/json");

  // Comparing the whole filtered list proves both the text of the line and that it was written
  // once.
  EXPECT_EQ(modem.lines().filter("AT+CUSD=1,"), QStringList{kRequestLine});
  auto conn = connect_db();
  const auto row = conn.fetch_one(
      "SELECT phone_number, amount, ussd_code, response_text, status, employee_name "
      "FROM flexy_transactions");
  ASSERT_TRUE(row);
  EXPECT_EQ(row->text(0), "0661234567");
  EXPECT_EQ(row->real(1), 100);
  // The log masks the template's own digits, 610 and 1234, and leaves the phone number and the
  // amount readable.
  EXPECT_EQ(row->text(2), "*xxx*0661234567*100*xxxx#");
  EXPECT_EQ(row->text(3), "Flexy OK");
  EXPECT_EQ(row->text(4), "success");
  EXPECT_EQ(row->text(5), QString::fromUtf8("Karim (طلب من الهاتف)"));

  const auto sent = posts();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].target, "/stores/s1/flexy-requests/7/result");
  // The body is compared as text, so the order of the fields and the spaces after colons and
  // commas count too.
  EXPECT_EQ(sent[0].text(), "{\"status\": \"completed\", \"response_text\": \"Flexy OK\"}");
  EXPECT_EQ(sent[0].header("X-API-Key"), "k1");
}

TEST_F(PollService, TheKeyComesFromTheCredentialStoreAndIsNeverPrinted) {
  list(R"([{"id": 7, "phone_number": "0661234567", "amount": 100}])");
  // A key renewed since, in the credential store only, is the one the next poll sends.
  ASSERT_TRUE(manager.save_api_key("k2-renewed"));
  // set_cloud is not called again after the renewal, so the context handed over in SetUp has to
  // yield the new key. The capture spans the poll alone.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  service.poll_now();
  const std::string printed =
      testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
  EXPECT_EQ(printed.find("k2-renewed"), std::string::npos);
  const auto gets = cloud.requests_to("GET", kList);
  ASSERT_EQ(gets.size(), 1u);
  EXPECT_EQ(gets[0].header("X-API-Key"), "k2-renewed");
  const auto sent = posts();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].header("X-API-Key"), "k2-renewed");
}

// Here the id and the amount are strings, not numbers. The first post is answered 404, so the
// result is still owed; each later poll that finds the request listed posts the stored result
// again without another exchange, hence three equal posts for one request line.
TEST_F(PollService, ARequestListedAgainIsNotSentAgain) {
  list(R"([{"id": "r-1", "phone_number": "0661234567", "amount": "100"}])");
  cloud.on_sequence("POST", kList + "/r-1/result", {{404, "{}"}, {200, "{}"}});
  service.poll_now();
  service.poll_now();
  service.poll_now();
  EXPECT_EQ(request_lines(), 1);
  const auto sent = posts();
  ASSERT_EQ(sent.size(), 3u);
  for (const auto& p : sent) EXPECT_EQ(p.text(), sent[0].text());
  EXPECT_EQ(count("SELECT COUNT(*) FROM flexy_transactions"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM flexy_remote_requests WHERE status='completed'"), 1);
}

// A row at 'sending' means an exchange began and its end was not recorded. The top-up may have
// gone through, so sending it again could charge twice; the request is closed as failed with an
// unknown outcome. The numeric id 9 must match the row's text '9'.
TEST_F(PollService, ARowLeftSendingIsPostedFailedAndNotSent) {
  {
    auto conn = connect_db();
    conn.execute("INSERT INTO flexy_remote_requests (request_id, status) VALUES ('9', 'sending')");
    conn.commit();
  }
  list(R"([{"id": 9, "phone_number": "0661234567", "amount": 100}])");
  service.poll_now();
  EXPECT_EQ(request_lines(), 0);
  const auto sent = posts();
  ASSERT_EQ(sent.size(), 1u);
  const QJsonObject body = sent[0].json().object();
  EXPECT_EQ(body["status"].toString(), "failed");
  EXPECT_EQ(body["response_text"].toString(), remote_text::kOutcomeUnknown);
  EXPECT_EQ(count("SELECT COUNT(*) FROM flexy_remote_requests WHERE status='failed'"), 1);
}

// Six elements give four posts: the bare string and the object without an id have nothing to
// address a result to, so they are passed over.
TEST_F(PollService, ABadElementDoesNotBlockTheNext) {
  list(R"(["junk", {"phone_number": "0661234567"},
           {"id": "a/b?", "phone_number": "066123456#", "amount": 100},
           {"id": 8, "phone_number": "0551234567", "amount": 100},
           {"id": 5, "phone_number": "0661234567", "amount": 0},
           {"id": 6, "phone_number": "0661234567", "amount": 100}])");
  service.poll_now();
  const auto sent = posts();
  ASSERT_EQ(sent.size(), 4u);
  // The id's slash and question mark are percent-encoded; left raw, they would split the path and
  // start a query.
  EXPECT_EQ(sent[0].target, "/stores/s1/flexy-requests/a%2Fb%3F/result");
  EXPECT_EQ(sent[0].json().object()["response_text"].toString(), remote_text::kNoOperator);
  EXPECT_EQ(sent[1].target, "/stores/s1/flexy-requests/8/result");  // ooredoo: not set up
  EXPECT_EQ(sent[1].json().object()["response_text"].toString(), remote_text::kNotSetUp);
  EXPECT_EQ(sent[2].json().object()["response_text"].toString(), remote_text::kBadAmount);
  EXPECT_EQ(sent[3].target, "/stores/s1/flexy-requests/6/result");
  EXPECT_EQ(sent[3].json().object()["status"].toString(), "completed");
  EXPECT_EQ(request_lines(), 1);
  // Refused requests leave no log row, only their guard.
  EXPECT_EQ(count("SELECT COUNT(*) FROM flexy_transactions"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM flexy_remote_requests"), 4);
}

TEST_F(PollService, ABusyModemKeepsTheRequestForTheNextPoll) {
  list(R"([{"id": 3, "phone_number": "0661234567", "amount": 100}])");
  {
    // The lock lasts as long as this variable, so the inner block is what frees the port before
    // the second poll.
    const auto counter = PortLock::try_lock(modem.port());
    service.poll_now();
    EXPECT_TRUE(posts().empty());
    // No guard row may remain after a busy port: one left at 'sending' would make the next poll
    // report the request as failed instead of sending it.
    EXPECT_EQ(count("SELECT COUNT(*) FROM flexy_remote_requests"), 0);
  }
  service.poll_now();
  EXPECT_EQ(request_lines(), 1);
  EXPECT_EQ(posts().size(), 1u);
}

// The modem stays silent at the opening "AT", so the code is never written, yet the attempt gets a
// log row, unlike requests refused before the modem is tried.
TEST_F(PollService, AModemFailureIsLoggedAndPostedFailed) {
  modem.answer("AT", {});
  list(R"([{"id": 4, "phone_number": "0661234567", "amount": 100}])");
  service.poll_now();
  const auto sent = posts();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].json().object()["status"].toString(), "failed");
  EXPECT_EQ(sent[0].json().object()["response_text"].toString(), ussd_text::kNoAnswer);
  EXPECT_EQ(count("SELECT COUNT(*) FROM flexy_transactions WHERE status='failed'"), 1);
}

// One condition is taken away at a time and restored before the next, so each poll has a single
// reason to stay quiet.
TEST_F(PollService, NothingIsAskedWhileSwitchedOffOrWithoutIdentity) {
  list(R"([{"id": 7, "phone_number": "0661234567", "amount": 100}])");
  set_plugin_local_state("flexy", false);
  service.poll_now();
  set_plugin_local_state("flexy", true);
  manager.set_api_key(QString());
  service.poll_now();
  manager.set_api_key(QString("k1"));
  manager.set_store_id(QString());
  service.poll_now();
  manager.set_store_id(QString("s1"));
  FlexyPollService without_manager{{50ms, &clock, 3s}};
  without_manager.poll_now();
  {
    // This manager has a full identity but is destroyed before the poll, so the context must
    // notice that its manager is gone rather than reach into it.
    CloudSyncManager gone;
    gone.set_server_url(cloud.base_url());
    gone.set_store_id(QString("s1"));
    gone.set_api_key(QString("k1"));
    without_manager.set_cloud(gone.request_context());
  }
  without_manager.poll_now();
  EXPECT_TRUE(cloud.requests().empty());
  // From here on the service does ask, so these cases follow the check that no request was made; a
  // body without a list of requests, or a status other than 200, must lead to no post.
  for (const QByteArray& body :
       {QByteArray("[]"), QByteArray("{}"), QByteArray("{\"requests\": 5}")}) {
    cloud.on("GET", kList, {200, body});
    service.poll_now();
  }
  cloud.on("GET", kList, {201, R"({"requests": [{"id": 7, "phone_number": "0661234567"}]})"});
  service.poll_now();
  EXPECT_TRUE(posts().empty());
}

TEST_F(PollService, StopAndWaitReturnsWhileARequestIsHeld) {
  cloud.on("GET", kList, {200, "{\"requests\": []}", "application/json", 20s});
  service.start();
  service.start();
  // Waiting for the request to arrive makes sure the stop interrupts a held answer, due after 20
  // s, and not an idle pause. The limit is measured in real time, not on the scaled clock.
  ASSERT_TRUE(cloud.wait_for_requests(1, 5s));
  const auto before = std::chrono::steady_clock::now();
  service.stop_and_wait();
  EXPECT_LT(std::chrono::steady_clock::now() - before, 3s);
  EXPECT_FALSE(service.running());
  // Started again, it polls again.
  cloud.on("GET", kList, {200, "{\"requests\": []}"});
  service.start();
  EXPECT_TRUE(cloud.wait_for_requests(2, 5s));
  service.stop_and_wait();
}

// Unless told otherwise, as the program's own service is, the poll pauses four seconds between
// two asks: the one constant says so.
TEST(PollInterval, TheServicePausesFourSecondsBetweenPolls) {
  // The literal pins the constant's value, and the next check ties the default options to it.
  EXPECT_EQ(kPollInterval, 4s);
  EXPECT_EQ(PollOptions{}.interval, kPollInterval);
}

}  // namespace
}  // namespace pos::topup
