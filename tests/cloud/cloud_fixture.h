#pragma once
// A manager over a fresh program folder and the loopback stand-in, with its key in a fake
// credential store, no real pauses, and every line it logs kept. After each test the store's
// key must be nowhere: console, sync_log, activity_log, receivers, outcome texts.

#include <gtest/gtest.h>

#include <QStringList>
#include <iostream>
#include <memory>
#include <mutex>

#include "cloud/cloud_sync_manager.h"
#include "core/db.h"
#include "core/translator.h"
#include "support/closing_listener.h"
#include "support/cloud_stand_in.h"
#include "support/db_rows.h"
#include "support/fake_key_store.h"
#include "support/temp_program_dir.h"
#include "support/widget_test_util.h"

namespace pos::test {

class CloudFixture : public ::testing::Test, public DbRows {
 protected:
  CloudFixture() {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    store = std::make_shared<FakeKeyStore>();
    m = std::make_unique<CloudSyncManager>(&owner);
    m->set_key_store(store);
    m->set_server_url(cloud.base_url());
    m->set_website_url(cloud.base_url() + "/site");
    m->set_store_id(QString("s1"));
    m->set_api_key(QString("key-1"));
    m->set_pause_function([](std::chrono::milliseconds) {});
    m->set_log_callback(this, [this](const SyncLogLine& logged) {
      const QString line = logged.message();
      std::lock_guard guard(mutex);
      lines << line;
    });
  }

  void TearDown() override {
    if (m) m->wait_for_log();
    m.reset();
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    // What the test printed, its failures among them, is shown after all.
    std::cout << out << std::flush;
    std::cerr << err << std::flush;
    const QString console = QString::fromStdString(out + err);
    QStringList stored;
    auto conn = connect_db();
    for (const char* table : {"sync_log", "activity_log"}) {
      if (!conn.table_exists(table)) continue;
      for (const db::Row& r : conn.execute(QString("SELECT * FROM %1").arg(table)))
        for (const QVariant& v : r.values()) stored << v.toString();
    }
    for (const QString& secret : secrets) {
      EXPECT_FALSE(console.contains(secret)) << "console";
      EXPECT_FALSE(stored.join('\n').contains(secret)) << "sync_log or activity_log";
      EXPECT_FALSE(logged().join('\n').contains(secret)) << "receivers";
      EXPECT_FALSE(texts.join('\n').contains(secret)) << "outcome texts";
    }
  }

  QStringList logged() {
    std::lock_guard guard(mutex);
    return lines;
  }
  // Waits until a logged line contains `part`.
  bool wait_logged(const QString& part) {
    return wait_until([&] { return logged().join('\n').contains(part); }, 10000);
  }

  TempProgramDir dir;
  CloudStandIn cloud;
  QObject owner;
  std::shared_ptr<FakeKeyStore> store;
  std::unique_ptr<CloudSyncManager> m;
  std::mutex mutex;
  QStringList lines;
  QStringList secrets{"key-1"};
  QStringList texts;  // error texts a test received
};

}  // namespace pos::test
