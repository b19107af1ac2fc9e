/*
 * Checks where the cloud API key is read from and written to: a key store, or the "api_key" row of
 * the settings table when the store fails or is too slow. The fixture's manager gets its store
 * before load_settings, which starts the reading and returns without waiting. After that,
 * api_key() waits for the answer for a limited time, while api_key_now() returns at once and tells
 * whether the key is still pending. Tests that need another starting state build their own store
 * and manager. The last test covers which manager answers for the whole program whether the store
 * is linked.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "cloud/push_launcher.h"
#include "cloud_fixture.h"
#include "core/qstring_printer.h"
#include "support/setting_faults.h"

namespace pos {
namespace {

using namespace std::chrono_literals;
using Mode = test::FakeKeyStore::Mode;

class ApiKeyStoreTest : public test::CloudFixture {
 protected:
  ApiKeyStoreTest() {
    secrets << "row-key"
            << "kept-key"
            << "renewed-key";
    // A manager as the program builds it: the key comes from load_settings.
    m = std::make_unique<CloudSyncManager>(&owner);
    m->set_key_store(store);
    // Lines can be logged from the thread that reads the key, so the list is only appended to
    // under the mutex.
    m->set_log_callback(this, [this](const SyncLogLine& logged) {
      const QString line = logged.message();
      std::lock_guard guard(mutex);
      lines << line;
    });
  }
  std::optional<QString> row() {
    return CloudSyncManager::get_cloud_setting("api_key", std::nullopt);
  }
  // The note follows the key's settling on the reading thread, so it may come after the key.
  void expect_database_notes(int notes) {
    const auto count = [&] { return logged().count(_("log_api_key_in_database")); };
    EXPECT_TRUE(test::wait_until([&] { return count() == notes; }, 5000)) << count() << " notes";
  }
};

TEST_F(ApiKeyStoreTest, TheKeyIsNamedAfterTheProgramFolder) {
  EXPECT_TRUE(cloud::api_key_name().contains(QDir(dir.path()).absolutePath()));
}

TEST_F(ApiKeyStoreTest, WhereTheKeyIsFoundAtStart) {
  // In the optional fields, nullopt means that no key is there. A key in the row wins over the one
  // held: with "row-key" in the row and "kept-key" in the store, the manager uses "row-key", the
  // store ends with "row-key" and the row is gone. Only a key that has to stay in the row earns a
  // note.
  struct Case {
    const char* what;
    Mode mode;
    std::optional<QString> row_before;
    std::optional<QString> held_before;
    std::optional<QString> key;
    std::optional<QString> row_after;
    std::optional<QString> held_after;
    int notes;
  } cases[] = {
      {"a key in the row moves into the store", Mode::Answers, "row-key", std::nullopt, "row-key",
       std::nullopt, "row-key", 0},
      {"the row's key replaces an older one", Mode::Answers, "row-key", "kept-key", "row-key",
       std::nullopt, "row-key", 0},
      {"the store alone", Mode::Answers, std::nullopt, "kept-key", "kept-key", std::nullopt,
       "kept-key", 0},
      {"no key anywhere", Mode::Answers, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
       std::nullopt, 0},
      {"a failing store leaves the row", Mode::Fails, "row-key", std::nullopt, "row-key", "row-key",
       std::nullopt, 1},
      {"a failing store and no row", Mode::Fails, std::nullopt, std::nullopt, std::nullopt,
       std::nullopt, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    connect_db().execute_script("DELETE FROM settings WHERE key = 'api_key'");
    if (c.row_before) set_setting("api_key", *c.row_before);
    auto fresh = std::make_shared<test::FakeKeyStore>();
    if (c.held_before) fresh->put(cloud::api_key_name(), *c.held_before);
    // Set after the put above, so that the key held beforehand is stored whatever mode the case
    // runs in.
    fresh->set_mode(c.mode);
    lines.clear();
    CloudSyncManager manager;
    manager.set_key_store(fresh);
    manager.set_log_callback(this, [this](const SyncLogLine& logged) {
      const QString line = logged.message();
      std::lock_guard guard(mutex);
      lines << line;
    });
    manager.load_settings();
    EXPECT_EQ(manager.api_key(), c.key);
    manager.load_settings();  // read once: the store is not asked again
    EXPECT_EQ(manager.api_key(), c.key);
    manager.wait_for_log();
    // The row is removed on the reading thread and may go after the key is already known, so this
    // waits instead of looking once.
    ASSERT_TRUE(test::wait_until([&] { return row() == c.row_after; }, 5000));
    // Two of the cases ran with a failing store; it has to answer again before it is asked what it
    // holds.
    fresh->set_mode(Mode::Answers);
    EXPECT_EQ(fresh->held(cloud::api_key_name()), c.held_after);
    expect_database_notes(c.notes);
  }
}

TEST_F(ApiKeyStoreTest, AStoreSlowerThanThreeSecondsGivesTheRow) {
  set_setting("api_key", "row-key");
  store->set_mode(Mode::Slow, 6s);
  m->load_settings();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(m->api_key(), "row-key");
  const auto waited = std::chrono::steady_clock::now() - start;
  // The store would take six seconds, so an answer between 2.5 and 4.5 seconds shows that the wait
  // was given up near three, with some room for a busy machine.
  EXPECT_GE(waited, 2500ms);
  EXPECT_LT(waited, 4500ms);
  expect_database_notes(1);
  EXPECT_EQ(row(), "row-key");
}

TEST_F(ApiKeyStoreTest, AKeySetWhileTheStoreIsAskedIsNotPutBackByItsLateAnswer) {
  // The row's key and the store's both come late; a key set meanwhile (emptied, or typed) stays.
  for (const QString& set_meanwhile : {QString(), QString("renewed-key")}) {
    for (const bool in_row : {false, true}) {
      SCOPED_TRACE(set_meanwhile.toStdString() + (in_row ? " row" : " store"));
      auto fresh = std::make_shared<test::FakeKeyStore>();
      if (in_row) {
        set_setting("api_key", "row-key");
      } else {
        connect_db().execute_script("DELETE FROM settings WHERE key = 'api_key'");
        fresh->put(cloud::api_key_name(), "kept-key");
      }
      // The answer comes after 300 ms, which leaves time for set_api_key below to run while the
      // store is still being asked.
      fresh->set_mode(Mode::Slow, 300ms);
      CloudSyncManager manager;
      manager.set_key_store(fresh);
      manager.load_settings();
      manager.set_api_key(set_meanwhile);
      // The expected result is that the wait runs out: for 1.5 seconds, five times the store's
      // delay, the key must not differ from the one set. An emptied key counts as an optional
      // holding an empty string, not as nullopt.
      EXPECT_FALSE(test::wait_until(
          [&] {
            bool pending = false;
            return manager.api_key_now(&pending) != std::optional(set_meanwhile);
          },
          1500));
    }
  }
}

TEST_F(ApiKeyStoreTest, TheUserInterfaceThreadDoesNotReadTheStore) {
  store->set_mode(Mode::Slow, 2s);
  const auto start = std::chrono::steady_clock::now();
  m->load_settings();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
}

TEST_F(ApiKeyStoreTest, WhatNeedsTheKeyWaitsForItOffTheInterfaceThread) {
  // The store's first answer takes two seconds: the interface asks and launches a push at once,
  // and the push's worker sends with the key once it has come.
  store->put(cloud::api_key_name(), "kept-key");
  store->set_mode(Mode::Slow, 2s);
  set_setting("server_url", cloud.base_url());
  set_setting("store_id", "s1");
  exec("INSERT INTO expenses (title, amount, is_synced) VALUES ('T', 1, 0)");
  m->load_settings();
  const auto start = std::chrono::steady_clock::now();
  bool pending = false;
  // While the store is being asked there is no key to give, but pending tells this apart from
  // having none; may_have_api_key() stays true so that a push is not turned away too early.
  EXPECT_EQ(m->api_key_now(&pending), std::nullopt);
  EXPECT_TRUE(pending);
  EXPECT_TRUE(m->may_have_api_key());
  const cloud::RequestContext context = m->request_context();
  EXPECT_TRUE(context.may_have_api_key());
  cloud::PushLauncher pushes(m.get());
  EXPECT_TRUE(pushes.launch(cloud::PushKind::Expenses));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
  // The row is marked only after the worker has waited two seconds for the key and sent the
  // expense, hence the long limit.
  ASSERT_TRUE(test::wait_until([&] { return value("SELECT is_synced FROM expenses").toInt() == 1; },
                               10000));
  EXPECT_EQ(cloud.requests_to("POST", "/stores/s1/expenses")[0].header("X-API-Key"), "kept-key");
  EXPECT_EQ(m->api_key_now(&pending), "kept-key");
  EXPECT_FALSE(pending);
}

TEST_F(ApiKeyStoreTest, ARenewedKeyGoesWhereKeysAreKept) {
  struct Case {
    const char* what;
    Mode mode;
    bool row_fails;
    bool saved;
    std::optional<QString> row_after;
    std::optional<QString> held_after;
  } cases[] = {
      {"the store", Mode::Answers, false, true, std::nullopt, "renewed-key"},
      {"the row when the store fails", Mode::Fails, false, true, "renewed-key", std::nullopt},
      {"nowhere", Mode::Fails, true, false, "row-key", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    connect_db().execute_script("DELETE FROM settings WHERE key = 'api_key'");
    // Written before the triggers below are set, which would refuse this write too.
    set_setting("api_key", "row-key");
    // Last case: the refusing triggers stay.
    if (c.row_fails) test::make_setting_writes_fail("api_key");
    auto fresh = std::make_shared<test::FakeKeyStore>();
    fresh->set_mode(c.mode);
    CloudSyncManager manager;
    manager.set_key_store(fresh);
    // The key in use before the save; when the new key can be kept nowhere, this one must stay in
    // use.
    manager.set_api_key(QString("kept-key"));
    EXPECT_EQ(manager.save_api_key("renewed-key"), c.saved);
    EXPECT_EQ(manager.api_key(), c.saved ? "renewed-key" : "kept-key");
    // Once the store has taken the new key the old row must be gone, since a key left in the row
    // would replace the store's at the next start.
    EXPECT_EQ(row(), c.row_after);
    fresh->set_mode(Mode::Answers);
    EXPECT_EQ(fresh->held(cloud::api_key_name()), c.held_after);
  }
}

}  // namespace
}  // namespace pos

namespace pos {
namespace {

// Pages ask whether the store is linked through the main window's manager, never the rows.
TEST(StoreLink, TheMainWindowsManagerAnswers) {
  test::TempProgramDir dir;
  set_setting("store_id", "s1");
  set_setting("api_key", "row-key");
  // Both rows are filled, but no manager has been given a root yet, so the answer is no.
  EXPECT_FALSE(CloudSyncManager::store_is_linked());
  QObject root;
  auto main = std::make_unique<CloudSyncManager>();
  main->set_root(&root);
  EXPECT_FALSE(CloudSyncManager::store_is_linked());
  main->set_store_id(QString("s1"));
  main->set_api_key(QString("kept-key"));
  EXPECT_TRUE(CloudSyncManager::store_is_linked());
  CloudSyncManager settings_page_own;  // no root: not the program's manager
  settings_page_own.set_api_key(QString(""));
  EXPECT_TRUE(CloudSyncManager::store_is_linked());
  // With the program's manager gone the answer falls back to no, though the rows and the settings
  // page's manager are still there.
  main.reset();
  EXPECT_FALSE(CloudSyncManager::store_is_linked());
}

}  // namespace
}  // namespace pos
