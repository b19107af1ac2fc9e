// The real manager as the main window drives it, against the loopback stand-in: start-up opens
// the store and uploads its activity row, the key check finds the key refused, exit closes.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include "cloud_fixture.h"
#include "core/qstring_printer.h"

namespace pos {
namespace {

using namespace std::chrono_literals;

class CloudEndToEnd : public test::CloudFixture {};

TEST_F(CloudEndToEnd, StartUpKeyCheckAndExit) {
  for (const auto& [key, value] :
       {std::pair<QString, QString>{"server_url", cloud.base_url() + "/"},
        {"store_id", "s1"},
        {"api_key", "key-1"},
        {"auto_status_sync", "1"}}) {
    set_setting(key, value);
  }
  cloud.on("GET", "/stores/s1", {.status = 401, .body = R"({"detail": "key changed"})"});
  QObject root;
  int prompts = 0;
  m = std::make_unique<CloudSyncManager>(&owner);
  m->set_key_store(store);
  m->set_log_callback(this, [this](const SyncLogLine& logged) {
    const QString line = logged.message();
    std::lock_guard guard(mutex);
    lines << line;
  });
  m->set_root(&root);
  m->set_key_prompt([&] { ++prompts; });
  m->load_settings();
  m->start_auto_sync_on_startup();

  ASSERT_TRUE(test::wait_until([&] { return prompts == 1; }));
  ASSERT_TRUE(
      test::wait_until([&] { return cloud.count("POST", "/stores/s1/activity_log/batch") == 1; }));
  ASSERT_TRUE(wait_logged("✅ تم تأكيد الحالة في السيرفر المركزي"));
  // The key is used as soon as it is read and moves into the credential store beside the
  // requests, so its row may still be there when they are answered.
  EXPECT_TRUE(test::wait_until(
      [&] { return !CloudSyncManager::get_cloud_setting("api_key", std::nullopt).has_value(); }));
  EXPECT_EQ(store->held(cloud::api_key_name()), "key-1");
  EXPECT_EQ(cloud.requests_to("POST", "/stores/s1/update_status").at(0).text(),
            R"({"status": "open"})");
  const auto upload = cloud.requests_to("POST", "/stores/s1/activity_log/batch").at(0).json();
  ASSERT_EQ(upload.array().size(), 1);
  EXPECT_EQ(upload.array()[0].toObject()["details"].toString(),
            "تم تغيير حالة المتجر إلى: ✅ المحل مفتوح");
  EXPECT_EQ(cloud.requests_to("GET", "/stores/s1").at(0).header("X-API-Key"), "key-1");

  const auto start = std::chrono::steady_clock::now();
  m->handle_app_closing();
  m.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  const auto updates = cloud.requests_to("POST", "/stores/s1/update_status");
  ASSERT_EQ(updates.size(), 2u);
  EXPECT_EQ(updates[1].text(), R"({"status": "closed"})");
  EXPECT_EQ(get_setting("store_status"), "closed");
}

}  // namespace
}  // namespace pos
