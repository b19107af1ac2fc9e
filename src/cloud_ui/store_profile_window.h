#pragma once
// The store profile window: the shop's public profile (logo, names, phone, e-mail, address,
// map link, activity) and its cloud credentials, published to the cloud service and the web
// site. In update mode (the manager has a store id) it also fetches the profile the service
// holds and shows it over the local values.

#include <QJsonObject>
#include <QPointer>

#include "cloud/store_profile_tables.h"
#include "cloud_ui/logic/store_profile.h"
#include "ui/modal_window.h"

class QLineEdit;
class QPushButton;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QWidget;

namespace pos {
class CloudSyncManager;
class RTLOptionMenu;
}  // namespace pos

namespace pos::cloud_ui {

class StoreProfileWindow : public ModalWindow {
  Q_OBJECT

 public:
  StoreProfileWindow(QWidget* parent, CloudSyncManager& manager);

  bool is_update() const { return is_update_; }
  // What the fields hold now.
  ProfileForm form() const;
  bool submitting() const { return submitting_; }
  // The submit button and Return: checks, then publishes on a thread of the manager's; does
  // nothing while a submission runs.
  void submit_registration();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // A label on the language's start side with the given widgets after it, in start order,
  // `gap` pixels apart.
  void add_row(const QString& label, const std::vector<QWidget*>& widgets, int gap = 0);
  QLineEdit* add_entry_row(const QString& label, Qt::Alignment alignment);
  RTLOptionMenu* add_menu_row(const QString& label);
  QPushButton* icon_button(const char* name, const char* icon, const char* fill, const char* hover);
  void build_rows();
  void build_submit_button();
  void show_form(const ProfileForm& form);
  void show_place();
  void choose_logo();
  void copy_field(QLineEdit* entry, const char* message_key);
  void toggle_key();
  // The key the credential store has not given yet, filled in when it comes.
  void fill_key_when_read();
  void load_remote_data();
  void finalize(const SubmitOutcome& outcome);

  QPointer<CloudSyncManager> manager_;
  bool is_update_ = false;
  bool is_ltr_ = false;
  bool submitting_ = false;
  cloud::GeoData geo_;
  cloud::ActivityTable activities_;
  cloud::PlaceMenus place_;

  QWidget* rows_ = nullptr;
  std::vector<QLabel*> labels_;
  QLineEdit* logo_entry_ = nullptr;
  QLineEdit* name_ar_entry_ = nullptr;
  QLineEdit* name_fr_entry_ = nullptr;
  QLineEdit* name_en_entry_ = nullptr;
  QLineEdit* phone_entry_ = nullptr;
  QLineEdit* email_entry_ = nullptr;
  RTLOptionMenu* country_menu_ = nullptr;
  RTLOptionMenu* state_menu_ = nullptr;
  RTLOptionMenu* municipality_menu_ = nullptr;
  QLineEdit* location_entry_ = nullptr;
  RTLOptionMenu* type_menu_ = nullptr;
  QLineEdit* id_entry_ = nullptr;
  QLineEdit* api_key_entry_ = nullptr;
  QPushButton* toggle_api_btn_ = nullptr;
  QPushButton* submit_btn_ = nullptr;
};

// Opens the store profile window over `parent` (none: the manager's owner window) and returns
// it at once; nullptr when there is no window to open it over. After a submission that closed
// it, the owner's `refresh_cloud_ui` slot is called when it has one.
ModalWindow* show_registration_window(CloudSyncManager& manager, QWidget* parent = nullptr);

}  // namespace pos::cloud_ui
