// The about page's identity texts and the check for a newer version against the stand-in
// cloud service.
#include "settings/logic/app_version.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "cloud/cloud_sync_manager.h"
#include "support/cloud_stand_in.h"
#include "support/temp_program_dir.h"

namespace pos::settings {
namespace {

// Checks the search for a newer version from the inside out: first the comparison of two version
// texts, then the reading of a reply body, then the whole request. For the last part the fixture
// points a CloudSyncManager at a server whose replies each test sets, and records pauses instead
// of sleeping. The tests can then count both the requests that arrived and the waits between them.
TEST(NewerVersion, ComparesDottedNumbersFromTheLeft) {
  struct Case {
    const char* latest;
    const char* current;
    bool newer;
  } cases[] = {
      {"1.0.2", "1.0.1", true},   {"1.1", "1.0.1", true},       {"2", "1.0.1", true},
      {"1.0.1.0", "1.0.1", true}, {"1.0.1", "1.0.1", false},    {"1.0", "1.0.1", false},
      {"1.0.0", "1.0.1", false},  {"1.1-beta", "1.0.1", false}, {"V2.0", "1.0.1", false},
      {"1.0.0", "1.0", true},     {" 1.0.10 ", "1.0.9", true},  {"1. 2", "1.1", true},
      {"+2", "1.9", true},        {"", "1.0.1", false},         {"1..1", "1.0.0", true},
      {"-1", "0", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(_is_newer_version(c.latest, c.current), c.newer) << c.latest << " vs " << c.current;
  }
}

TEST(VersionReplyBody, ReadsAnObjectAndRefusesAnythingElse) {
  const auto full = parse_version_reply(R"({"version": "1.0.2", "download_url": "https://x/d"})");
  EXPECT_EQ(full.version, "1.0.2");
  EXPECT_EQ(full.download_url, "https://x/d");
  // Missing members are no error; they come back as empty text.
  const auto empty = parse_version_reply("{}");
  EXPECT_TRUE(empty.version.isEmpty());
  EXPECT_TRUE(empty.download_url.isEmpty());
  // The first two bodies are valid JSON but no object, and they raise the same error as broken
  // text.
  for (const char* body : {"[1, 2]", "\"1.0.2\"", "not json", ""}) {
    EXPECT_THROW(parse_version_reply(body), VersionCheckError) << body;
  }
}

class VersionCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The extra slashes must be gone from the request's address, or the expected path below would
    // not match.
    manager.set_server_url(cloud.base_url() + "//");
    // The store id and key are set so that their absence from the sent headers means something.
    manager.set_store_id(QString("s1"));
    manager.set_api_key(QString("secret-key"));
    manager.set_pause_function([this](std::chrono::milliseconds d) { pauses.push_back(d); });
  }

  // Members are built in this order and destroyed in reverse, so the program folder exists before
  // the manager and outlives it.
  test::TempProgramDir dir{true};
  test::CloudStandIn cloud;
  CloudSyncManager manager;
  std::vector<std::chrono::milliseconds> pauses;
};

TEST_F(VersionCheckTest, OneGetWithoutStoreHeadersWithinEightSeconds) {
  const auto request = app_version_request(manager.server_url());
  EXPECT_EQ(request.url, cloud.base_url() + "/app_version");
  EXPECT_EQ(request.options.timeout, 8.0);
  EXPECT_FALSE(request.options.retry);
  EXPECT_TRUE(request.options.headers.empty());

  cloud.on("GET", "/app_version", {200, R"({"version": "1.0.2", "download_url": "https://d"})"});
  const auto reply = fetch_app_version(manager.request_context());
  EXPECT_EQ(reply.version, "1.0.2");
  EXPECT_EQ(reply.download_url, "https://d");
  const auto sent = cloud.requests_to("GET", "/app_version");
  // This must stop the test when nothing arrived, because the next lines index the first request.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].target, "/app_version");
  EXPECT_FALSE(sent[0].has_header("X-Store-ID"));
  EXPECT_FALSE(sent[0].has_header("X-API-Key"));
}

TEST_F(VersionCheckTest, TheBodyIsReadWhateverTheStatusAndNothingIsRepeated) {
  // A status the manager's session would otherwise retry three times.
  cloud.on("GET", "/app_version", {503, R"({"version": "9.9"})"});
  EXPECT_EQ(fetch_app_version(manager.request_context()).version, "9.9");
  EXPECT_EQ(cloud.count("GET", "/app_version"), 1);
  EXPECT_TRUE(pauses.empty());

  // A good status does not help an unreadable body: a page of HTML and a JSON array both raise
  // VersionCheckError.
  cloud.on("GET", "/app_version", {200, "<html>down</html>"});
  EXPECT_THROW(fetch_app_version(manager.request_context()), VersionCheckError);
  cloud.on("GET", "/app_version", {200, "[]"});
  EXPECT_THROW(fetch_app_version(manager.request_context()), VersionCheckError);
}

TEST_F(VersionCheckTest, AFailedConnectionIsReportedAtOnce) {
  cloud.stop();
  // A lost connection comes out as net::HttpError, where an unreadable reply gives
  // VersionCheckError.
  EXPECT_THROW(fetch_app_version(manager.request_context()), net::HttpError);
  EXPECT_TRUE(pauses.empty());
}

}  // namespace
}  // namespace pos::settings
