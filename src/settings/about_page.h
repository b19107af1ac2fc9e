#pragma once
// The about page: the program's name, version and release date, the check for a newer version,
// and the add-on cards column.

#include <QString>
#include <QWidget>

#include "settings/logic/app_version.h"
#include "ui/background_job.h"

class QPushButton;

namespace pos::settings_ui {

class PluginCardsColumn;
class SettingsTab;

class AboutPage : public QWidget {
  Q_OBJECT

 public:
  AboutPage(SettingsTab& tab, QWidget* parent);

  // Asks the cloud service for the published version on a background job; the answer is shown
  // over this page's window, and dropped once the page is gone or a newer check started.
  void check_for_updates();
  PluginCardsColumn* plugins() const { return plugins_; }
  QWidget* about_column() const { return about_col_; }

 private:
  SettingsTab& tab_;
  QWidget* about_col_ = nullptr;
  PluginCardsColumn* plugins_ = nullptr;
  LatestJob check_job_;
};

// On the user-interface thread: offers the download page of a newer version, or says the
// program is up to date. Only an http or https address is opened.
void _on_update_check_success(QWidget* owner, const settings::VersionReply& reply);

}  // namespace pos::settings_ui
