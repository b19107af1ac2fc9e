#pragma once
// The employee login window: the first window of every start and after every logout.

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "core/user.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;

namespace pos {

// Asks for one password (masked); nullopt when the user cancels.
using PasswordPrompt = std::function<std::optional<QString>(QWidget* owner, const QString& title,
                                                            const QString& label)>;
// Test seam: replaces the real prompt; an empty prompt restores it. Returns the previous one.
PasswordPrompt set_password_prompt(PasswordPrompt prompt);

// Make it with `new`: it deletes itself when closed or after a successful login. `on_success`
// runs once, with the employee record, after the window has been destroyed; closing the window
// never calls it.
class LoginWindow : public QWidget {
  Q_OBJECT

 public:
  using SuccessCallback = std::function<void(const UserData&)>;

  explicit LoginWindow(SuccessCallback on_success, QWidget* parent = nullptr);
  ~LoginWindow() override;

  // Shows the window and waits until it is gone; a successful login's callback has run by the
  // time this returns.
  void run();

  void center_window();
  void create_widgets();
  void load_remembered_data();
  void toggle_password_visibility();
  void change_language();
  // The login button and the Return key.
  void login();

  QLineEdit* user_ent() const { return user_ent_; }
  QLineEdit* pass_ent() const { return pass_ent_; }
  QPushButton* toggle_pass_btn() const { return toggle_pass_btn_; }
  QPushButton* login_btn() const { return login_btn_; }
  QCheckBox* remember_cb() const { return remember_cb_; }
  QRadioButton* language_button(const QString& code) const;
  QLabel* title_label() const { return title_label_; }
  QLabel* subtitle_label() const { return subtitle_label_; }
  QLabel* first_use_label() const { return first_use_label_; }
  bool show_password() const { return show_password_; }
  QString login_language() const { return login_language_var_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  struct Handover;

  void attempt(const QString& username, const QString& password);
  void ask_first_password(const QString& username);
  void finish(const UserData& user);
  void apply_entry_direction();

  std::shared_ptr<Handover> handover_;
  bool show_password_ = false;
  QString login_language_var_;

  QScrollArea* main_frame_ = nullptr;
  QLabel* title_label_ = nullptr;
  QLabel* subtitle_label_ = nullptr;
  QLabel* first_use_label_ = nullptr;
  QLineEdit* user_ent_ = nullptr;
  QLineEdit* pass_ent_ = nullptr;
  QPushButton* toggle_pass_btn_ = nullptr;
  QLabel* lang_label_ = nullptr;
  QRadioButton* english_btn_ = nullptr;
  QRadioButton* french_btn_ = nullptr;
  QRadioButton* arabic_btn_ = nullptr;
  QCheckBox* remember_cb_ = nullptr;
  QPushButton* login_btn_ = nullptr;
  QLabel* copyright_label_ = nullptr;
};

}  // namespace pos
