/*
 * Checks that an id becomes one URL path segment and that waits and held requests end promptly
 * once a stop is signalled. The StopSignal tests work on the signal alone. The manager test goes
 * through a RequestContext, copied out of the manager, whose pause, stopped and make_request all
 * follow the manager's stop. Timings are upper bounds far below the waits being cut short, so a
 * stop that was ignored fails the bound.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "cloud/cloud_sync_manager.h"
#include "core/qstring_printer.h"
#include "support/cloud_stand_in.h"
#include "support/temp_program_dir.h"

namespace pos {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A dot is encoded only when the whole id is "." or "..", which URL handling would resolve as a
// step in the path. "v1.2" therefore keeps its dot.
TEST(PathSegment, AnIdIsAlwaysOneSegment) {
  struct Case {
    QString id;
    QString segment;
  } cases[] = {
      {"s1", "s1"},           {"store 7", "store%207"}, {"a/b", "a%2Fb"},
      {"x?y#z", "x%3Fy%23z"}, {"50%", "50%25"},         {"..", "%2E%2E"},
      {".", "%2E"},           {"v1.2", "v1.2"},         {"متجر", "%D9%85%D8%AA%D8%AC%D8%B1"},
  };
  for (const Case& c : cases) EXPECT_EQ(cloud::path_segment(c.id), c.segment) << c.id.toStdString();
}

TEST(PathSegment, TheStorePathEncodesTheStoreId) {
  cloud::RequestContext context;
  context.server_url = "https://cloud.example.com";
  context.store_id = QString("../admin");
  // Encoding the slash is enough here: "..%2Fadmin" is one segment that is not "..", so its dots
  // stay as they are.
  EXPECT_EQ(context.store_path(), "https://cloud.example.com/stores/..%2Fadmin");
  context.store_id = QString("s1");
  EXPECT_EQ(context.store_path(), "https://cloud.example.com/stores/s1");
}

TEST(PathSegment, TheManagersContextDropsTrailingSlashes) {
  test::TempProgramDir dir;
  CloudSyncManager m;
  m.set_server_url("https://cloud.example.com//");
  m.set_website_url("https://shop.example.com/");
  m.set_store_id(QString("s 1"));
  const cloud::RequestContext context = m.request_context();
  EXPECT_EQ(context.store_path(), "https://cloud.example.com/stores/s%201");
  EXPECT_EQ(context.website_url, "https://shop.example.com");
}

TEST(StopSignal, APauseEndsAtOnceWhenStoppedAndNoneStartsAfter) {
  cloud::StopSignal stop;
  // Starts as true so that the later EXPECT_FALSE proves pause() returned false, not merely that
  // nothing was written.
  std::atomic<bool> whole{true};
  const auto start = Clock::now();
  std::thread loop([&] { whole = stop.pause(600s); });
  // Gives the thread time to get into the pause. Should it be late, pause() still returns false,
  // because a stopped signal starts no wait.
  std::this_thread::sleep_for(50ms);
  stop.stop();
  loop.join();
  EXPECT_FALSE(whole);
  EXPECT_LT(Clock::now() - start, 2s);
  EXPECT_FALSE(stop.pause(600s));
  EXPECT_TRUE(stop.stopped());
}

TEST(StopSignal, AnInjectedPauseIsCalledInsteadOfWaiting) {
  cloud::StopSignal stop;
  std::vector<long long> asked;
  // The function receives milliseconds, so 1s arrives as 1000 and 600s as 600000. The call after
  // stop() leaves no third entry.
  stop.set_pause_function([&](std::chrono::milliseconds ms) { asked.push_back(ms.count()); });
  EXPECT_TRUE(stop.pause(1s));
  EXPECT_TRUE(stop.pause(600s));
  stop.stop();
  EXPECT_FALSE(stop.pause(1s));
  EXPECT_EQ(asked, (std::vector<long long>{1000, 600000}));
}

// A worker waiting on a held answer and a loop in its long pause: stopping and destroying the
// manager end both at once, and nothing runs in the manager afterwards.
TEST(ManagerStop, AHeldAnswerAndALoopPauseDoNotHoldTheManagerBack) {
  test::TempProgramDir dir;
  test::CloudStandIn cloud;
  // The held answer takes 30s and the request's own timeout is 60, so neither can explain an end
  // within the 5s checked below.
  cloud.on("GET", "/stores/s1/products", {.delay = 30s});
  auto m = std::make_unique<CloudSyncManager>();
  m->set_server_url(cloud.base_url());
  m->set_store_id(QString("s1"));
  m->set_api_key(QString("key-1"));
  // The flags are shared with the lambdas by value, so they stay valid for a thread and for the
  // checks after the manager is destroyed.
  auto request_ended = std::make_shared<std::atomic<bool>>(false);
  auto loop_ended = std::make_shared<std::atomic<bool>>(false);
  const cloud::RequestContext context = m->request_context();
  m->run_in_background([context, request_ended] {
    try {
      context.make_request("GET", context.store_path() + "/products", {.timeout = 60});
    } catch (...) {
    }
    *request_ended = true;
  });
  m->run_in_background([context, loop_ended] {
    while (context.pause(600s)) {
    }
    *loop_ended = true;
  });
  // Without this wait the stop could come before the request is in flight, and the held answer
  // would not be exercised.
  ASSERT_TRUE(cloud.wait_for_requests(1));
  const auto start = Clock::now();
  m->stop();
  m.reset();
  EXPECT_LT(Clock::now() - start, 5s);
  EXPECT_TRUE(*request_ended);
  EXPECT_TRUE(*loop_ended);
  EXPECT_TRUE(context.stopped());
  // What the threads held outlives the manager and refuses new work.
  EXPECT_THROW(context.make_request("GET", context.store_path() + "/products"), net::HttpError);
}

}  // namespace
}  // namespace pos
