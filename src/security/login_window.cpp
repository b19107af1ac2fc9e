/*
 * Shows the login window and hands the logged-in employee to a callback once the window is gone.
 * The button and the Return key lead through login to attempt, which runs check_login and answers
 * each outcome with a message, the first-password dialogs or finish. finish stores the record in
 * the shared Handover and schedules the window's deletion; the destroyed signal or the end of run
 * then delivers it. The chosen language takes effect as soon as its button is picked, but is saved
 * only by a successful login.
 */
#include "security/login_window.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEventLoop>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>
#include <exception>

#include "core/db.h"
#include "core/translator.h"
#include "security/logic/login_check.h"
#include "ui/caption.h"
#include "ui/colors.h"
#include "ui/fonts.h"
#include "ui/logic/bidi_text.h"
#include "ui/message_box.h"
#include "ui/qt_translations.h"
#include "ui/widget_style.h"
#include "ui/window_fit.h"

namespace pos {

namespace {

const ColorPair kTitleText("#2c3e50", "#ecf0f1");

// The language buttons' flags are drawn by the colour emoji font whatever their font names.
// Naming it after Cairo finds them there at once, instead of asking the system about every
// fallback font in turn, which took most of the login window's build; nothing else in their
// labels is missing from Cairo, so they look the same.
QFont flag_font(int point_size) {
  QFont font = cairo_font(point_size);
  const QString emoji = QStringLiteral("Noto Color Emoji");
  // Both families must be installed; otherwise the font stays as cairo_font made it.
  if (QFontDatabase::hasFamily(QStringLiteral("Cairo")) && QFontDatabase::hasFamily(emoji)) {
    font.setFamilies({QStringLiteral("Cairo"), emoji});
  }
  return font;
}

// Holds the replacement for the password dialog. While it is empty, ask_password opens the real
// one.
PasswordPrompt& prompt_slot() {
  static PasswordPrompt prompt;
  return prompt;
}

// Cancelling gives nullopt, while accepting an empty entry gives "". ask_first_password ends
// quietly on the first and warns on the second.
std::optional<QString> real_prompt(QWidget* owner, const QString& title, const QString& label) {
  QInputDialog dialog(owner);
  dialog.setWindowTitle(title);
  dialog.setLabelText(label);
  dialog.setTextEchoMode(QLineEdit::Password);
  // The program's own word: the toolkit's Arabic one, an imperative ("ألغِ"), reads as cut.
  dialog.setCancelButtonText(ui::caption(_(QStringLiteral("cancel"))));
  apply_text_direction(&dialog);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.textValue();
}

std::optional<QString> ask_password(QWidget* owner, const QString& title, const QString& label) {
  if (const PasswordPrompt& prompt = prompt_slot()) return prompt(owner, title, label);
  return real_prompt(owner, title, label);
}

// A gap of `height` that gives way on a short screen, so the login button never needs a scroll.
void add_gap(QVBoxLayout* layout, int height) {
  if (height > 0)
    layout->addSpacerItem(new QSpacerItem(0, height, QSizePolicy::Minimum, QSizePolicy::Preferred));
}

// A row that centres one widget, with the given margins above and below.
void add_centred(QVBoxLayout* layout, QWidget* widget, int above, int below) {
  add_gap(layout, above);
  layout->addWidget(widget, 0, Qt::AlignHCenter);
  add_gap(layout, below);
}

QFrame* line(QWidget* parent) {
  auto* f = new QFrame(parent);
  f->setFixedHeight(1);
  f->setStyleSheet(QStringLiteral("background: #dcdde1; border: none;"));
  return f;
}

}  // namespace

// The record waits here until the window is gone; then the callback runs exactly once.
struct LoginWindow::Handover {
  SuccessCallback on_success;
  std::optional<UserData> user;
  bool delivered = false;

  void deliver() {
    // Without a user the window was closed before a login, and the callback is not run.
    if (!user || delivered) return;
    // Set before the call, so a second deliver() does nothing, even one made from inside the
    // callback.
    delivered = true;
    if (on_success) on_success(*user);
  }
};

// Returns the prompt that was set before, so a caller can put it back afterwards. An empty prompt
// brings back the real dialog.
PasswordPrompt set_password_prompt(PasswordPrompt prompt) {
  PasswordPrompt previous = std::move(prompt_slot());
  prompt_slot() = std::move(prompt);
  return previous;
}

LoginWindow::LoginWindow(SuccessCallback on_success, QWidget* parent)
    : QWidget(parent, Qt::Window), handover_(std::make_shared<Handover>()) {
  handover_->on_success = std::move(on_success);
  // Closing the window also deletes it. run() depends on this, because its loop ends only on the
  // destroyed signal.
  setAttribute(Qt::WA_DeleteOnClose);
  // Queued, so the callback runs once this object is fully gone.
  std::shared_ptr<Handover> handover = handover_;
  // The receiver is the application and the lambda holds its own share of the handover, so nothing
  // here touches the dying window. If run() has delivered first, the timer's deliver() finds the
  // flag set and does nothing.
  connect(this, &QObject::destroyed, qApp, [handover]() {
    if (handover->user && !handover->delivered) {
      QTimer::singleShot(0, qApp, [handover]() { handover->deliver(); });
    }
  });

  set_appearance_mode(get_appearance_mode());
  // Must be set before create_widgets, which uses it to tick the language button and to align the
  // entries.
  login_language_var_ = translator().current_language();
  setWindowTitle(_(QStringLiteral("login_title")));
  center_window();
  create_widgets();
  load_remembered_data();
  center_window();
}

LoginWindow::~LoginWindow() = default;

// Blocks until the window is destroyed, then delivers the record. The window no longer exists at
// that point, so after the loop only local variables may be used.
void LoginWindow::run() {
  // If the window is destroyed during show(), the signal has already passed and the loop would
  // never end; the pointer is then null and the loop is skipped.
  QPointer<LoginWindow> self(this);
  std::shared_ptr<Handover> handover = handover_;
  show();
  if (self) {
    QEventLoop loop;
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
  }
  handover->deliver();
}

void LoginWindow::center_window() { setGeometry(fit_window_rect(this, 1300, 850)); }

void LoginWindow::create_widgets() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(30, 30, 30, 30);

  main_frame_ = new QScrollArea(this);
  main_frame_->setWidgetResizable(true);
  main_frame_->setFrameShape(QFrame::NoFrame);
  auto* panel = new QFrame();
  panel->setObjectName(QStringLiteral("login_panel"));
  ui_style::style_panel(panel, ColorPair("white", "#242424"), 20);
  // The scroll area takes ownership of the panel, which was created without a parent.
  main_frame_->setWidget(panel);
  outer->addWidget(main_frame_);

  auto* col = new QVBoxLayout(panel);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);

  title_label_ = new QLabel(_(QStringLiteral("app_name")), panel);
  title_label_->setFont(cairo_font(30, true));
  ui_style::set_text_color(title_label_, kTitleText);
  add_centred(col, title_label_, 40, 10);

  subtitle_label_ = new QLabel(_(QStringLiteral("login_subtitle")), panel);
  subtitle_label_->setFont(cairo_font(14));
  ui_style::set_text_color(subtitle_label_, "gray");
  // Only on a fresh program: which account to use, and that it has no password to guess. It
  // stands in the subtitle's place, so the login button stays in view on a short screen.
  const bool first_use = first_use_account_waiting();
  subtitle_label_->setVisible(!first_use);
  if (!first_use) add_centred(col, subtitle_label_, 0, 30);
  // Both labels are created in either case, because change_language sets the text of both. Only
  // the one that applies is put into the layout; the other stays hidden.
  first_use_label_ = new QLabel(_(QStringLiteral("login_first_use_hint")), panel);
  first_use_label_->setObjectName(QStringLiteral("first_use_hint"));
  first_use_label_->setFont(cairo_font(10));
  first_use_label_->setFixedWidth(460);
  first_use_label_->setAlignment(Qt::AlignCenter);
  ui_style::set_text_color(first_use_label_, kAccentText);
  first_use_label_->setVisible(first_use);
  if (first_use) add_centred(col, first_use_label_, 0, 20);

  user_ent_ = new QLineEdit(panel);
  user_ent_->setFixedWidth(300);
  user_ent_->setFont(cairo_font(14));
  ui_style::hold_height(user_ent_, 50);
  add_centred(col, user_ent_, 10, 10);

  auto* pass_frame = new QWidget(panel);
  auto* pass_row = new QHBoxLayout(pass_frame);
  pass_row->setContentsMargins(0, 0, 0, 0);
  pass_row->setSpacing(5);
  pass_ent_ = new QLineEdit(pass_frame);
  // 245 for the entry, 5 of spacing and 50 for the button make 300, the width of the user name
  // entry above.
  pass_ent_->setFixedWidth(245);
  pass_ent_->setFont(cairo_font(14));
  ui_style::hold_height(pass_ent_, 50);
  pass_ent_->setEchoMode(QLineEdit::Password);
  toggle_pass_btn_ = new QPushButton(ic(QStringLiteral("👁")), pass_frame);
  toggle_pass_btn_->setFixedWidth(50);
  ui_style::style_button(toggle_pass_btn_, ColorPair("#f0f0f0", "#333333"),
                         ColorPair("#e0e0e0", "#444444"), kTitleText);
  ui_style::hold_height(toggle_pass_btn_, 50);
  connect(toggle_pass_btn_, &QPushButton::clicked, this, &LoginWindow::toggle_password_visibility);
  // Entry then button, left to right, in every language.
  pass_row->addWidget(pass_ent_);
  pass_row->addWidget(toggle_pass_btn_);
  add_centred(col, pass_frame, 10, 10);

  lang_label_ = new QLabel(_(QStringLiteral("select_language")), panel);
  lang_label_->setFont(cairo_font(12));
  ui_style::set_text_color(lang_label_, kTitleText);
  add_centred(col, lang_label_, 5, 10);

  auto* lang_options = new QFrame(panel);
  lang_options->setObjectName(QStringLiteral("lang_options"));
  ui_style::style_panel(lang_options, ColorPair("#f8f9fa", "#1a1a1a"), 10);
  auto* lang_col = new QVBoxLayout(lang_options);
  lang_col->setContentsMargins(20, 10, 20, 10);
  auto* group = new QButtonGroup(this);
  // Captures by reference because it is called only within this method. The handler it connects
  // lives longer, so that one copies `this` and the button pointer.
  auto make_radio = [&](const QString& label, const QString& code) {
    auto* b = new QRadioButton(ui::caption(ic(label)), lang_options);
    b->setFont(flag_font(13));
    b->setProperty("lang_code", code);
    // Ticked before the signal is connected. Otherwise the preselected language would run
    // change_language while the widgets further down do not exist yet.
    b->setChecked(code == login_language_var_);
    group->addButton(b);
    connect(b, &QRadioButton::toggled, this, [this, b](bool on) {
      // A switch toggles two buttons, the old one off and the new one on; only the second may
      // change the language.
      if (!on) return;
      login_language_var_ = b->property("lang_code").toString();
      change_language();
    });
    return b;
  };
  english_btn_ = make_radio(QStringLiteral("🇬🇧 English"), QStringLiteral("en"));
  french_btn_ = make_radio(QStringLiteral("🇫🇷 Français"), QStringLiteral("fr"));
  arabic_btn_ = make_radio(QStringLiteral("🇩🇿 العربية"), QStringLiteral("ar"));
  lang_col->addWidget(english_btn_);
  lang_col->addWidget(line(lang_options));
  lang_col->addWidget(french_btn_);
  lang_col->addWidget(line(lang_options));
  lang_col->addWidget(arabic_btn_);
  auto* lang_row = new QHBoxLayout();
  lang_row->setContentsMargins(50, 5, 50, 5);
  lang_row->addWidget(lang_options);
  col->addLayout(lang_row);

  remember_cb_ = new QCheckBox(ui::caption(_(QStringLiteral("remember_me"))), panel);
  remember_cb_->setFont(cairo_font(12));
  add_centred(col, remember_cb_, 10, 20);

  login_btn_ = new QPushButton(ui::caption(_(QStringLiteral("login"))), panel);
  login_btn_->setFixedWidth(300);
  login_btn_->setFont(cairo_font(16, true));
  ui_style::style_button(login_btn_, "#720eec", "#6609c2");
  ui_style::hold_height(login_btn_, 50);
  connect(login_btn_, &QPushButton::clicked, this, &LoginWindow::login);
  add_centred(col, login_btn_, 40, 40);

  col->addStretch(1);
  copyright_label_ = new QLabel(_(QStringLiteral("copyright")), panel);
  copyright_label_->setFont(cairo_font(10));
  ui_style::set_text_color(copyright_label_, "gray");
  add_centred(col, copyright_label_, 10, 10);

  user_ent_->setPlaceholderText(_(QStringLiteral("username")));
  pass_ent_->setPlaceholderText(_(QStringLiteral("password")));
  apply_entry_direction();
  user_ent_->setFocus(Qt::OtherFocusReason);
}

// Called at the end of the build and again at each language change, so both entries follow the
// chosen language.
void LoginWindow::apply_entry_direction() {
  const bool arabic = login_language_var_ == QLatin1String("ar");
  // AlignAbsolute stops Qt from mirroring the sides in a right-to-left widget, where AlignRight
  // would otherwise put the text on the left.
  const Qt::Alignment align =
      (arabic ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter;
  for (QLineEdit* e : {user_ent_, pass_ent_}) {
    apply_text_direction(e);
    e->setAlignment(align);
  }
}

void LoginWindow::load_remembered_data() {
  const RememberedLogin remembered = read_remembered_login();
  if (!remembered.remember) return;
  remember_cb_->setChecked(true);
  // The constructor calls this while the entry is still empty, so the result is the remembered
  // name alone.
  if (!remembered.username.isEmpty()) user_ent_->setText(remembered.username + user_ent_->text());
}

// The flag, the echo mode and the icon change together. The icon shows what the next click does:
// the monkey while the text is readable, the eye while it is hidden.
void LoginWindow::toggle_password_visibility() {
  show_password_ = !show_password_;
  pass_ent_->setEchoMode(show_password_ ? QLineEdit::Normal : QLineEdit::Password);
  toggle_pass_btn_->setText(
      ui::caption(ic(show_password_ ? QStringLiteral("🙈") : QStringLiteral("👁"))));
}

// Sets again the translated texts that create_widgets made. A translated widget added there needs
// a line here too, or it keeps the old language. The language buttons are left out, since each
// names its language in that language.
void LoginWindow::change_language() {
  // Comes first, because the lookups below read from the translator's current language.
  translator().set_language(login_language_var_);
  load_qt_translations(translator().current_language());
  setWindowTitle(_(QStringLiteral("login_title")));
  title_label_->setText(_(QStringLiteral("app_name")));
  subtitle_label_->setText(_(QStringLiteral("login_subtitle")));
  first_use_label_->setText(_(QStringLiteral("login_first_use_hint")));
  user_ent_->setPlaceholderText(_(QStringLiteral("username")));
  pass_ent_->setPlaceholderText(_(QStringLiteral("password")));
  apply_entry_direction();
  lang_label_->setText(_(QStringLiteral("select_language")));
  remember_cb_->setText(ui::caption(_(QStringLiteral("remember_me"))));
  login_btn_->setText(ui::caption(_(QStringLiteral("login"))));
  copyright_label_->setText(_(QStringLiteral("copyright")));
}

// Gives nullptr for a code other than "en", "fr" or "ar", so the caller has to check.
QRadioButton* LoginWindow::language_button(const QString& code) const {
  if (code == QLatin1String("en")) return english_btn_;
  if (code == QLatin1String("fr")) return french_btn_;
  if (code == QLatin1String("ar")) return arabic_btn_;
  return nullptr;
}

void LoginWindow::keyPressEvent(QKeyEvent* event) {
  // One binding for the whole window: the entries pass Return on to it.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    login();
    return;
  }
  QWidget::keyPressEvent(event);
}

void LoginWindow::login() {
  // finish only hides the window and schedules its deletion, so one more click or key press can
  // still arrive before it is gone.
  if (handover_->user) return;  // already logged in, waiting to close
  attempt(user_ent_->text(), pass_ent_->text());
}

// Takes the name and password as arguments instead of reading the entries, so ask_first_password
// can log in with the password just chosen.
void LoginWindow::attempt(const QString& username, const QString& password) {
  LoginResult result;
  try {
    // The values fill LoginRequest by position: name, password, language, remember. Reordering its
    // fields would mix them up; the first two are both text, so the compiler would not notice.
    result = check_login({username, password, login_language_var_, remember_cb_->isChecked()});
  } catch (const std::exception& e) {
    // Database trouble: the window stays for a new attempt.
    std::fprintf(stderr, "Login error: %s\n", e.what());
    return;
  }
  switch (result.outcome) {
    case LoginOutcome::ok:
      finish(result.user);
      return;
    case LoginOutcome::missing_input:
      show_warning(this, _(QStringLiteral("warning")), _(QStringLiteral("login_warning")));
      return;
    case LoginOutcome::invalid:
      show_error(this, _(QStringLiteral("error")), _(QStringLiteral("login_error")));
      return;
    case LoginOutcome::throttled:
      // The remaining seconds are put into the message once; the box does not count down.
      show_error(this, _(QStringLiteral("error")),
                 _(QStringLiteral("login_locked_wait"), {result.wait_seconds}));
      return;
    case LoginOutcome::needs_first_password:
      // Leads back into attempt once a password is stored. That round finds the account with a
      // password, so the question is not asked again.
      ask_first_password(username);
      return;
  }
}

// Asks twice and stores nothing until both answers are equal. Cancelling either dialog leaves the
// account as it was and the window open.
void LoginWindow::ask_first_password(const QString& username) {
  const QString title = _(QStringLiteral("first_password_title"));
  const std::optional<QString> first =
      ask_password(this, title, _(QStringLiteral("first_password_prompt")));
  if (!first) return;
  // An empty text counts as "no password", so storing one would bring the same question back at
  // the next login.
  if (first->isEmpty()) {
    show_warning(this, _(QStringLiteral("warning")), _(QStringLiteral("first_password_empty")));
    return;
  }
  const std::optional<QString> second =
      ask_password(this, title, _(QStringLiteral("first_password_repeat")));
  if (!second) return;
  if (*second != *first) {
    show_error(this, _(QStringLiteral("error")), _(QStringLiteral("first_password_mismatch")));
    return;
  }
  try {
    // False means that the account is gone or got a password in the meantime; the message is the
    // one shown for a wrong password.
    if (!set_first_admin_password(*first)) {
      show_error(this, _(QStringLiteral("error")), _(QStringLiteral("login_error")));
      return;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Login error: %s\n", e.what());
    return;
  }
  // Goes through the full check instead of straight to finish, so the language, the remember-me
  // rows and the record are handled as in any other login.
  attempt(username, *first);
}

void LoginWindow::finish(const UserData& user) {
  // Stored before the deletion is scheduled: login() uses it to refuse further attempts, and the
  // destroyed handler delivers only when it is set.
  handover_->user = user;
  hide();
  // Not a plain delete, because this runs inside the window's own click or key handler, which
  // still has to return. The object goes once control is back in the event loop, and its destroyed
  // signal then ends the loop in run().
  deleteLater();
}

}  // namespace pos
