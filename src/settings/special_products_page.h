#pragma once
// The special-products page: the online store's switch that hides every product from its
// public catalogue, and the whitelist of customer e-mails that still see them. Both live on the
// cloud service; every request runs off the user-interface thread and its result comes back
// while the settings window lives.

#include <QPointer>
#include <QString>
#include <QWidget>
#include <vector>

#include "cloud/store_settings.h"

class QCheckBox;
class QLineEdit;
class QVBoxLayout;

namespace pos::settings_ui {

class SettingsTab;

// The whitelist card's entry, its "+" button and the list drawn from the service's answer.
class WhitelistSection : public QWidget {
  Q_OBJECT

 public:
  WhitelistSection(SettingsTab& tab, QWidget* parent);

  // Fetches the list off this thread and draws it; a failed fetch draws the empty state.
  void refresh_whitelist_emails();
  void render_whitelist_emails(const std::vector<cloud::WhitelistEntry>& emails);
  // The typed address, trimmed, once it holds an "@"; else a warning and nothing sent.
  void add_whitelist_email_ui();
  void delete_whitelist_email_ui(const QString& email_id);

 private:
  SettingsTab& tab_;
  QPointer<QObject> window_;
  bool from_left_;
  QLineEdit* entry_ = nullptr;
  QWidget* list_frame_ = nullptr;
  QVBoxLayout* list_layout_ = nullptr;
};

class SpecialProductsPage : public QWidget {
  Q_OBJECT

 public:
  // Without a store id only the notice; otherwise the switch (off and disabled until the
  // service's state is read) and the whitelist, both loading at once.
  SpecialProductsPage(SettingsTab& tab, QWidget* parent);

  // Sends the switch's new position; a refusal puts it back and says so.
  void on_special_products_toggle();

 private:
  void load_enabled_state();

  SettingsTab& tab_;
  QPointer<QObject> window_;
  bool from_left_;
  QPointer<QCheckBox> special_switch_;
};

}  // namespace pos::settings_ui
