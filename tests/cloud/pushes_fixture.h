#pragma once
// A shop registered with the stand-in service, with helpers to store the rows the pushes send.

#include <gtest/gtest.h>

#include <QStringList>
#include <mutex>

#include "cloud/cloud_sync_manager.h"
#include "cloud/pushes.h"
#include "core/db.h"
#include "support/cloud_stand_in.h"
#include "support/db_rows.h"
#include "support/temp_program_dir.h"

namespace pos::test {

class PushesTest : public ::testing::Test, public DbRows {
 public:
  void SetUp() override {
    manager.set_server_url(service.base_url());
    manager.set_store_id(QString("s1"));
    manager.set_api_key(QString("key-1"));
    manager.set_pause_function([](std::chrono::milliseconds) {});
    manager.set_log_callback(this, [this](const SyncLogLine& logged) {
      const QString line = logged.message();
      std::lock_guard guard(log_mutex);
      log << line;
    });
  }

  QVariant synced(const QString& table, qint64 id) {
    return value(QString("SELECT is_synced FROM %1 WHERE id = ?").arg(table), {id});
  }
  cloud::PushRun run(cloud::PushKind kind, std::optional<double> timeout = std::nullopt) {
    return cloud::run_push(kind, manager.request_context(), {timeout});
  }
  QStringList log_lines() {
    // Waits before taking log_mutex: the callback needs that mutex to append, so waiting while
    // holding it could block forever.
    manager.wait_for_log();
    std::lock_guard guard(log_mutex);
    return log;
  }

  TempProgramDir dir;
  CloudStandIn service;
  std::mutex log_mutex;
  QStringList log;
  CloudSyncManager manager;
};

}  // namespace pos::test
