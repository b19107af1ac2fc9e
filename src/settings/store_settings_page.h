#pragma once
// The store page: the logo card, the identity card and the button that saves the identity.

#include <QWidget>

namespace pos::settings_ui {

class SettingsTab;
class StoreIdentityCard;
class StoreLogoCard;

class StoreSettingsPage : public QWidget {
  Q_OBJECT

 public:
  StoreSettingsPage(SettingsTab& tab, QWidget* parent);

  StoreLogoCard* logo_card() const { return logo_card_; }
  StoreIdentityCard* identity_card() const { return identity_card_; }
  // The eight identity texts as typed, in one transaction.
  void save_store_settings();

 private:
  SettingsTab& tab_;
  StoreLogoCard* logo_card_ = nullptr;
  StoreIdentityCard* identity_card_ = nullptr;
};

}  // namespace pos::settings_ui
