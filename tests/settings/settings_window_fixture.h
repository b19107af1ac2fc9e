#pragma once
// A settings window in a window of its own, sharing a cloud manager that talks to the loopback
// stand-in, in a fresh program folder.

#include <gtest/gtest.h>

#include <QDir>
#include <QHBoxLayout>
#include <memory>

#include "cloud/cloud_sync_manager.h"
#include "core/translator.h"
#include "settings/addons_page.h"
#include "settings/settings_tab.h"
#include "support/cloud_stand_in.h"
#include "support/fake_key_store.h"
#include "support/temp_program_dir.h"
#include "support/widget_test_util.h"

namespace pos::test {

class SettingsWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_cwd = QDir::currentPath();
    QDir::setCurrent(dir.path());
    admin.username = "admin";
    admin.role = "admin";
    manager.set_key_store(std::make_shared<FakeKeyStore>());
    manager.set_server_url(cloud.base_url());
    manager.set_pause_function([](std::chrono::milliseconds) {});
  }
  void TearDown() override {
    window.reset();
    flush_events();
    manager.wait_for_log();
    translator().set_language("ar");
    QDir::setCurrent(old_cwd);
  }

  settings_ui::SettingsTab* open(const QString& lang = "en") {
    translator().set_language(lang);
    window = std::make_unique<QWidget>();
    window->resize(1366, 768);
    auto* layout = new QHBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (sidebar_width > 0) {
      auto* sidebar = new QWidget(window.get());
      sidebar->setFixedWidth(sidebar_width);
      layout->addWidget(sidebar);
    }
    settings_ui::SettingsHost host;
    host.cloud_manager = &manager;
    tab = new settings_ui::SettingsTab(window.get(), admin, host);
    layout->addWidget(tab);
    window->show();
    flush_events();
    return tab;
  }
  // The add-ons sub-tab, on `page` when it is offered.
  settings_ui::AddonsPage* open_addons(const QString& lang = "en",
                                       const std::optional<QString>& page = std::nullopt) {
    open(lang);
    if (page) tab->set_active_addon_subtab(page);
    tab->switch_subtab("addons");
    flush_events();
    return addons();
  }
  settings_ui::AddonsPage* addons() const {
    return qobject_cast<settings_ui::AddonsPage*>(tab->current_page());
  }
  template <typename T>
  T* find(const QString& name) const {
    return window->findChild<T*>(name);
  }

  TempProgramDir dir;
  QString old_cwd;
  CloudStandIn cloud;
  // The main window the manager reports to.
  QObject root;
  CloudSyncManager manager{&root};
  UserData admin;
  std::unique_ptr<QWidget> window;
  settings_ui::SettingsTab* tab = nullptr;
  // Above 0, the settings stand beside a sidebar of that width, as in the main window.
  int sidebar_width = 0;
};

}  // namespace pos::test
