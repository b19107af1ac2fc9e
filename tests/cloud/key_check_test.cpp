/*
 * Runs the manager's key check against the loopback service, one pass at a time or through the
 * loop that start-up begins. A pass asks for the store's status without the key and, once that is
 * answered, probes the store with it; a 401 there opens the key dialog, stood in for by a counter.
 * An open dialog, or one put off until later, holds back the probe but not the status request. The
 * renewal tests then prove a typed key at the service before it replaces the one in use.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "cloud/api_key_check.h"
#include "cloud_fixture.h"
#include "core/qstring_printer.h"
#include "support/setting_faults.h"

namespace pos {
namespace {

using namespace std::chrono_literals;

class KeyCheckTest : public test::CloudFixture {
 protected:
  KeyCheckTest() {
    m->set_root(&root);
    m->set_key_prompt([this] { ++prompts; });
  }
  void pass() {
    m->check_store_still_registered();
    // Runs the events the pass left for this thread, so a prompt among them is counted before a
    // test reads the counter.
    test::flush_events();
  }

  QObject root;
  int prompts = 0;
};

TEST_F(KeyCheckTest, OnlyA401OpensTheDialogAndOnlyOnce) {
  struct Case {
    const char* what;
    std::optional<test::CloudReply> probe;  // none: the status request fails
    int prompts;
    int probes;
  } cases[] = {
      {"401", test::CloudReply{.status = 401}, 1, 1},
      {"403", test::CloudReply{.status = 403}, 0, 1},
      {"500", test::CloudReply{.status = 500}, 0, 3},  // a GET is repeated on 5xx
      {"200", test::CloudReply{.status = 200}, 0, 1},
      {"no answer to the status request", std::nullopt, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cloud.clear_requests();
    prompts = 0;
    // Closes the dialog the case before left open, without silencing the check: after "401", the
    // "403" case would otherwise send no probe.
    m->close_key_prompt(false);
    cloud.on("GET", "/stores/s1/status", {.status = c.probe ? 200 : 404});
    if (!c.probe) m->set_server_url("http://127.0.0.1:" + QString::number(test::unused_port()));
    if (c.probe) cloud.on("GET", "/stores/s1", *c.probe);
    pass();
    pass();  // a second refusal while the dialog is open: no probe, no second dialog
    m->set_server_url(cloud.base_url());
    EXPECT_EQ(prompts, c.prompts);
    // Two passes run per case, but an open dialog stops the second one's probe: "401" gives 1 * 1
    // = 1, while "500" gives 3 * 2 = 6, its repeats included.
    EXPECT_EQ(cloud.count("GET", "/stores/s1"), c.probes * (c.prompts ? 1 : 2));
    EXPECT_EQ(m->key_prompt_open(), c.prompts == 1);
    if (c.probes == 0) continue;
    const auto probe = cloud.requests_to("GET", "/stores/s1").at(0);
    EXPECT_EQ(probe.header("X-Store-ID"), "s1");
    EXPECT_EQ(probe.header("X-API-Key"), "key-1");
    EXPECT_FALSE(cloud.requests_to("GET", "/stores/s1/status").at(0).has_header("X-API-Key"));
  }
}

TEST_F(KeyCheckTest, LaterSilencesTheCheckForTheRestOfTheRun) {
  cloud.on("GET", "/stores/s1", {.status = 401});
  pass();
  ASSERT_EQ(prompts, 1);
  m->close_key_prompt(true);
  pass();
  pass();
  EXPECT_EQ(prompts, 1);
  EXPECT_EQ(cloud.count("GET", "/stores/s1"), 1);
  EXPECT_EQ(cloud.count("GET", "/stores/s1/status"), 3);  // the status request goes on
}

TEST_F(KeyCheckTest, NoStoreIdOrNoKeyMeansNoProbe) {
  m->set_api_key(QString(""));
  pass();
  EXPECT_EQ(cloud.count("GET", "/stores/s1/status"), 1);
  EXPECT_EQ(cloud.count("GET", "/stores/s1"), 0);
  m->set_store_id(std::nullopt);
  pass();
  // Still the one status request of the first pass: without a store id a pass sends nothing.
  EXPECT_EQ(cloud.requests().size(), 1u);
  EXPECT_FALSE(cloud::probe_api_key(m->request_context(), "any").has_value());
}

TEST_F(KeyCheckTest, WithoutAMainWindowNoDialogAndTheNextPassTriesAgain) {
  cloud.on("GET", "/stores/s1", {.status = 401});
  m->set_root(nullptr);
  pass();
  EXPECT_EQ(prompts, 0);
  EXPECT_FALSE(m->key_prompt_open());
  m->set_root(&root);
  pass();
  EXPECT_EQ(prompts, 1);
}

// The first pass sends a status request and a probe, then the first pause takes the store id away,
// so the second pass sends nothing. The second pause brings the id back with a 401 waiting, and
// the third pass prompts: two of each request.
TEST_F(KeyCheckTest, TheLoopRunsOncePerManagerIdlesWithoutAStoreIdAndEndsAtTheStop) {
  std::atomic<int> pauses{0};
  m->set_loop_pause_function([&](std::chrono::milliseconds ms) {
    EXPECT_EQ(ms, 600s);
    ++pauses;
    if (pauses == 1) m->set_store_id(std::nullopt);
    if (pauses == 2) {
      cloud.on("GET", "/stores/s1", {.status = 401});
      m->set_store_id(QString("s1"));
    }
    std::this_thread::sleep_for(20ms);
  });
  m->start_auto_sync_on_startup();
  m->start_auto_sync_on_startup();  // a second start is no second loop
  ASSERT_TRUE(test::wait_until([&] { return prompts == 1; }));
  EXPECT_EQ(cloud.count("GET", "/stores/s1/status"), 2);
  EXPECT_EQ(cloud.count("GET", "/stores/s1"), 2);
  const auto start = std::chrono::steady_clock::now();
  m.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  const int requests = int(cloud.requests().size());
  // Leaves time for about five of the 20 ms pauses, so a loop that outlived the manager would show
  // itself by new requests.
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(int(cloud.requests().size()), requests);
}

TEST_F(KeyCheckTest, ARenewedKeyIsProvedThenKept) {
  secrets << "new-key";
  // Answers by the key received, so a renewal succeeds only when its probe carries the typed key
  // and not the one in use.
  cloud.on_request("GET", "/stores/s1", [](const test::RecordedRequest& r) {
    return test::CloudReply{.status = r.header("X-API-Key") == "new-key" ? 200 : 401};
  });
  QObject dialog;
  struct Case {
    QString typed;
    CloudSyncManager::KeyRenewal result;
  } cases[] = {
      {"wrong-key", CloudSyncManager::KeyRenewal::Refused},
      {"new-key", CloudSyncManager::KeyRenewal::Saved},
  };
  for (const Case& c : cases) {
    std::optional<CloudSyncManager::KeyRenewal> got;
    m->renew_api_key(c.typed, &dialog, [&](CloudSyncManager::KeyRenewal r) { got = r; });
    ASSERT_TRUE(test::wait_until([&] { return got.has_value(); }));
    EXPECT_EQ(*got, c.result);
  }
  EXPECT_EQ(m->api_key(), "new-key");
  EXPECT_EQ(store->held(cloud::api_key_name()), "new-key");
  EXPECT_TRUE(wait_logged(_("msg_api_key_saved")));
  // The next pass probes the new key: no dialog.
  pass();
  EXPECT_EQ(prompts, 0);
}

TEST_F(KeyCheckTest, AKeyThatCannotBeKeptIsNotTakenAndNotLoggedAsSaved) {
  secrets << "new-key";
  cloud.on("GET", "/stores/s1", {.status = 200});
  store->set_mode(test::FakeKeyStore::Mode::Fails);
  // The credential store and the setting both refuse the write, so the key is accepted by the
  // service but has nowhere to stay.
  test::make_setting_writes_fail("api_key");
  QObject dialog;
  std::optional<CloudSyncManager::KeyRenewal> got;
  m->renew_api_key("new-key", &dialog, [&](CloudSyncManager::KeyRenewal r) { got = r; });
  ASSERT_TRUE(test::wait_until([&] { return got.has_value(); }));
  EXPECT_EQ(*got, CloudSyncManager::KeyRenewal::NotStored);
  EXPECT_EQ(m->api_key(), "key-1");
  // The log must be written out first, or the missing line would prove nothing.
  m->wait_for_log();
  EXPECT_FALSE(logged().contains(_("msg_api_key_saved")));
}

TEST_F(KeyCheckTest, AProbeResultAfterTheDialogClosedIsDropped) {
  secrets << "new-key";
  // The delay holds the answer back until the dialog is gone; the 500 ms wait below outlasts it.
  cloud.on("GET", "/stores/s1", {.status = 200, .delay = 300ms});
  auto dialog = std::make_unique<QObject>();
  bool called = false;
  m->renew_api_key("new-key", dialog.get(), [&](CloudSyncManager::KeyRenewal) { called = true; });
  dialog.reset();
  ASSERT_TRUE(cloud.wait_for_requests(1));
  std::this_thread::sleep_for(500ms);
  test::flush_events();
  EXPECT_FALSE(called);
  EXPECT_EQ(m->api_key(), "key-1");
  EXPECT_FALSE(store->held(cloud::api_key_name()).has_value());
}

}  // namespace
}  // namespace pos
