/*
 * Builds the modal form for a store's profile and carries its values between the widgets and the
 * profile logic. The constructor lays out the rows, shows the local settings and, for a store
 * already registered, starts a background fetch whose record is laid over the fields. form and
 * show_form convert between widgets and plain values, with place_ holding the address levels and
 * the choices offered for them. A submission captures the fields, runs submit_profile off the
 * user-interface thread and returns through _safe_after to finalize, while submitting_ bars a
 * second run. Background tasks work on copied values and guarded pointers, because the window may
 * close before they end.
 */
#include "cloud_ui/store_profile_window.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "cloud/background.h"
#include "cloud/cloud_sync_manager.h"
#include "cloud_ui/cloud_settings_actions.h"
#include "core/safe_after.h"
#include "core/translator.h"
#include "settings/logic/settings_cache.h"
#include "ui/caption.h"
#include "ui/fonts.h"
#include "ui/message_box.h"
#include "ui/option_menu.h"
#include "ui/save_dialog.h"
#include "ui/text_direction.h"
#include "ui/widget_style.h"

namespace pos::cloud_ui {

namespace {

constexpr int kLabelWidth = 140;
constexpr int kFieldHeight = 36;
// Entries take half of this, 190 px, as their least width and stretch with the row beyond it.
constexpr int kEntryWidth = 380;

QFont font_normal() { return cairo_font(13); }
QFont font_medium() { return cairo_font(14, true); }

// QLineEdit::setText moves the cursor to the end and drops the selection and undo history even for
// an equal text. Skipping it leaves a field alone when the remote record arrives with the value
// already shown.
void set_text_if_changed(QLineEdit* entry, const QString& text) {
  if (entry->text() != text) entry->setText(text);
}

// The menu offers `values` and shows `selected`, which a restored address may name without it
// being among them.
void show_menu(RTLOptionMenu* menu, const QStringList& values, const QString& selected) {
  // Clearing and refilling changes the current index several times; with signals blocked, no
  // listener takes the rebuild for a choice.
  const QSignalBlocker quiet(menu);
  QStringList items = values;
  // With values A and B and a selection of C, the menu offers A, B, C and shows index 2. The
  // selection is then certain to be found at the end of this function.
  if (!items.contains(selected)) items << selected;
  // A list that has not changed is not rebuilt. The loop runs only when the counts agree and stops
  // at the first difference, so both indexes stay in range.
  bool same = menu->count() == items.size();
  for (int i = 0; same && i < items.size(); ++i) same = menu->itemText(i) == items[i];
  if (!same) {
    menu->clear();
    menu->addItems(items);
  }
  menu->setCurrentIndex(static_cast<int>(items.indexOf(selected)));
}

void show_outcome(QWidget* owner, const OutcomeBox& box) {
  switch (box.kind) {
    case OutcomeBox::Kind::Info:
      show_info(owner, box.title, box.text);
      break;
    case OutcomeBox::Kind::Warning:
      show_warning(owner, box.title, box.text);
      break;
    case OutcomeBox::Kind::Error:
      show_error(owner, box.title, box.text);
      break;
  }
}

}  // namespace

// The title and is_update_ are both settled by whether the manager has a store id at opening;
// is_update_ later decides on the fetch and on how the activity is recorded.
StoreProfileWindow::StoreProfileWindow(QWidget* parent, CloudSyncManager& manager)
    : ModalWindow(parent, manager.has_store_id() ? _("update_store_data") : _("register_new_store"),
                  650, 850),
      manager_(&manager),
      is_update_(manager.has_store_id()),
      is_ltr_(pos::is_ltr()),
      geo_(cloud::build_geo_data()),
      activities_(cloud::build_activity_table()) {
  setObjectName(QStringLiteral("store_profile_window"));
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("store_profile_rows"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The rows lie on the dialog's own fill.
  scroll->viewport()->setObjectName(QStringLiteral("store_profile_viewport"));
  scroll->setStyleSheet(
      QStringLiteral("#store_profile_rows, #store_profile_viewport, #store_profile_body "
                     "{ background: transparent; }"));
  rows_ = new QWidget(scroll->viewport());
  rows_->setObjectName(QStringLiteral("store_profile_body"));
  auto* rows_layout = new QVBoxLayout(rows_);
  rows_layout->setContentsMargins(0, 0, 0, 0);
  rows_layout->setSpacing(0);
  scroll->setWidget(rows_);
  auto* holder = new QHBoxLayout();
  holder->setContentsMargins(10, 0, 10, 10);
  holder->addWidget(scroll);
  content_layout()->addLayout(holder, 1);

  // The rows come first because show_form writes into their widgets, and the local values go in
  // before the fetch starts so that the record lies over them.
  build_rows();
  settings::SettingsPageCache cache;
  bool key_pending = false;
  // The flag tells that the key is still to be read. The window then opens without waiting, and
  // fill_key_when_read supplies it later.
  const std::optional<QString> key = manager.api_key_now(&key_pending);
  show_form(local_prefill(cache, geo_, activities_, manager.store_id(), key));
  if (key_pending) fill_key_when_read();
  // Only a store that already has an id has a record to ask for.
  if (is_update_) load_remote_data();
  build_submit_button();
  name_ar_entry_->setFocus(Qt::OtherFocusReason);
}

// The order is turned by hand for a right-to-left language: {entry, button} is added as label,
// entry, button in one direction and as button, entry, label in the other. Callers therefore list
// the main widget first in both cases.
void StoreProfileWindow::add_row(const QString& label, const std::vector<QWidget*>& widgets,
                                 int gap) {
  auto* row = new QWidget(rows_);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(10, 6, 10, 6);
  layout->setSpacing(0);
  auto* text = new QLabel(label, row);
  text->setFont(font_normal());
  // The label reads in the language's direction whatever the window it opens over set for
  // itself: a French "Nom du Magasin (Français):" keeps its colon at its end.
  apply_text_direction(text);
  // AlignAbsolute keeps Qt from swapping left and right in a right-to-left widget; the side has
  // already been chosen here.
  text->setAlignment((is_ltr_ ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter |
                     Qt::AlignAbsolute);
  // 140 px at least; a longer translation widens every label alike (see build_rows).
  text->setFixedWidth(std::max(kLabelWidth, text->fontMetrics().boundingRect(label).width() + 6));
  // Remembered so that build_rows can bring all labels to one width once the last row exists.
  labels_.push_back(text);
  // The label is on the start side with 10 px to its right in either direction.
  std::vector<QWidget*> ordered = widgets;
  if (is_ltr_) {
    layout->addWidget(text);
    layout->addSpacing(10);
  } else {
    std::reverse(ordered.begin(), ordered.end());
  }
  for (std::size_t i = 0; i < ordered.size(); ++i) {
    // The first widget after the label takes the rest of the row.
    const bool main = is_ltr_ ? i == 0 : i + 1 == ordered.size();
    if (i > 0) layout->addSpacing(gap);
    // The widgets were made as children of rows_; from here the row is their parent, so they move
    // with it and are destroyed with it.
    ordered[i]->setParent(row);
    layout->addWidget(ordered[i], main ? 1 : 0);
  }
  if (!is_ltr_) {
    layout->addWidget(text);
    layout->addSpacing(10);
  }
  qobject_cast<QVBoxLayout*>(rows_->layout())->addWidget(row);
}

QLineEdit* StoreProfileWindow::add_entry_row(const QString& label, Qt::Alignment alignment) {
  auto* entry = new QLineEdit(rows_);
  entry->setFont(font_normal());
  ui_style::hold_height(entry, kFieldHeight);
  entry->setMinimumWidth(kEntryWidth / 2);
  apply_text_direction(entry);
  entry->setAlignment(alignment | Qt::AlignVCenter);
  add_row(label, {entry});
  return entry;
}

RTLOptionMenu* StoreProfileWindow::add_menu_row(const QString& label) {
  auto* menu = new RTLOptionMenu(rows_);
  menu->setFont(font_normal());
  menu->view()->setFont(font_normal());
  ui_style::hold_height(menu, kFieldHeight);
  apply_text_direction(menu);
  add_row(label, {menu});
  return menu;
}

// The fixed width equals the held height, which makes the button square. A missing icon gives a
// null pixmap, and the button then shows only its colour. manager_ is used without a test because
// the rows are built during construction.
QPushButton* StoreProfileWindow::icon_button(const char* name, const char* icon, const char* fill,
                                             const char* hover) {
  auto* button = new QPushButton(rows_);
  button->setObjectName(QString::fromLatin1(name));
  button->setFixedWidth(kFieldHeight);
  button->setIcon(QIcon(_get_cloud_icon(*manager_, QString::fromLatin1(icon))));
  ui_style::style_button(button, fill, hover);
  ui_style::hold_height(button, kFieldHeight);
  return button;
}

// add_row appends to the layout, so the order of the calls below is the order on screen.
void StoreProfileWindow::build_rows() {
  const Qt::Alignment start = is_ltr_ ? Qt::AlignLeft | Qt::AlignAbsolute : Qt::AlignRight;
  // The French and English names stay on the left in a right-to-left interface too.
  const Qt::Alignment left = Qt::AlignLeft | Qt::AlignAbsolute;

  logo_entry_ = new QLineEdit(rows_);
  logo_entry_->setObjectName(QStringLiteral("logo_path_entry"));
  logo_entry_->setFont(font_normal());
  ui_style::hold_height(logo_entry_, kFieldHeight);
  apply_text_direction(logo_entry_);
  logo_entry_->setAlignment(start | Qt::AlignVCenter);
  auto* choose = new QPushButton(ui::caption(_("choose_logo")), rows_);
  choose->setObjectName(QStringLiteral("choose_logo_btn"));
  choose->setFont(font_normal());
  ui_style::hold_height(choose, kFieldHeight);
  // The width follows the translated caption but does not go below 80 px: a caption of 90 px gives
  // 106, one of 50 px gives 80.
  choose->setMinimumWidth(
      std::max(80, choose->fontMetrics().boundingRect(choose->text()).width() + 16));
  connect(choose, &QPushButton::clicked, this, &StoreProfileWindow::choose_logo);
  add_row(_("store_logo_label"), {logo_entry_, choose}, 5);

  name_ar_entry_ = add_entry_row(_("store_name_ar"), Qt::AlignRight);
  name_ar_entry_->setObjectName(QStringLiteral("name_ar_entry"));
  name_fr_entry_ = add_entry_row(_("store_name_fr"), left);
  name_fr_entry_->setObjectName(QStringLiteral("name_fr_entry"));
  name_en_entry_ = add_entry_row(_("store_name_en"), left);
  name_en_entry_->setObjectName(QStringLiteral("name_en_entry"));
  phone_entry_ = add_entry_row(_("phone_label"), start);
  phone_entry_->setObjectName(QStringLiteral("phone_entry"));
  email_entry_ = add_entry_row(_("email_label"), start);
  email_entry_->setObjectName(QStringLiteral("email_entry"));

  auto* heading = new QLabel(_("address_label"), rows_);
  heading->setObjectName(QStringLiteral("address_heading"));
  heading->setFont(font_medium());
  apply_text_direction(heading);
  heading->setAlignment((is_ltr_ ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter |
                        Qt::AlignAbsolute);
  heading->setContentsMargins(10, 14, 10, 0);
  qobject_cast<QVBoxLayout*>(rows_->layout())->addWidget(heading);

  country_menu_ = add_menu_row(_("country_label"));
  country_menu_->setObjectName(QStringLiteral("country_menu"));
  state_menu_ = add_menu_row(_("state_label"));
  state_menu_->setObjectName(QStringLiteral("state_menu"));
  municipality_menu_ = add_menu_row(_("municipality_label"));
  municipality_menu_->setObjectName(QStringLiteral("municipality_menu"));
  // textActivated comes only from the user's own choice, not from changes made by code, so the
  // redraw in show_place does not call these handlers again. The choice goes into place_ first,
  // then the levels below are renewed, and last the menus are redrawn from it.
  connect(country_menu_, &QComboBox::textActivated, this, [this](const QString& choice) {
    place_.country = choice;
    cloud::update_states(geo_, place_, choice);
    show_place();
  });
  connect(state_menu_, &QComboBox::textActivated, this, [this](const QString& choice) {
    place_.state = choice;
    cloud::update_municipalities(geo_, place_, choice);
    show_place();
  });
  // Nothing depends on the municipality, so no menu needs redrawing.
  connect(municipality_menu_, &QComboBox::textActivated, this,
          [this](const QString& choice) { place_.municipality = choice; });

  location_entry_ = add_entry_row(_("location_label"), start);
  location_entry_->setObjectName(QStringLiteral("location_entry"));
  type_menu_ = add_menu_row(_("activity_type_label"));
  type_menu_->setObjectName(QStringLiteral("type_menu"));
  // show_form passes the same list to show_menu, which then only moves the selection, unless the
  // stored activity is missing from the list and has to be added.
  type_menu_->addItems(activities_.business_types_display);

  id_entry_ = new QLineEdit(rows_);
  id_entry_->setObjectName(QStringLiteral("id_entry"));
  id_entry_->setFont(font_normal());
  ui_style::hold_height(id_entry_, kFieldHeight);
  apply_text_direction(id_entry_);
  id_entry_->setAlignment(Qt::AlignCenter);
  QPushButton* copy_id = icon_button("copy_id_btn", "copy_white", "#3498db", "#2980b9");
  connect(copy_id, &QPushButton::clicked, this,
          [this] { copy_field(id_entry_, "store_id_copied"); });
  add_row(_("store_id_label"), {id_entry_, copy_id}, 5);

  api_key_entry_ = new QLineEdit(rows_);
  api_key_entry_->setObjectName(QStringLiteral("api_key_entry"));
  api_key_entry_->setFont(font_normal());
  ui_style::hold_height(api_key_entry_, kFieldHeight);
  // Masking changes only what is drawn: text() still gives the real key, which form and copy_field
  // depend on.
  api_key_entry_->setEchoMode(QLineEdit::Password);
  apply_text_direction(api_key_entry_);
  api_key_entry_->setAlignment(start | Qt::AlignVCenter);
  toggle_api_btn_ = icon_button("toggle_api_btn", "eye_white", "#95a5a6", "#7f8c8d");
  connect(toggle_api_btn_, &QPushButton::clicked, this, &StoreProfileWindow::toggle_key);
  QPushButton* copy_key = icon_button("copy_api_key_btn", "copy_white", "#3498db", "#2980b9");
  connect(copy_key, &QPushButton::clicked, this,
          [this] { copy_field(api_key_entry_, "api_key_copied"); });
  add_row(_("api_key_label"), {api_key_entry_, toggle_api_btn_, copy_key}, 4);

  // add_row fixed each label at its own width, so this pass has to follow the last row. Labels of
  // 140, 140 and 188 px all end at 188, which lines up the fields.
  int widest = 0;
  for (QLabel* label : labels_) widest = std::max(widest, label->width());
  for (QLabel* label : labels_) label->setFixedWidth(widest);
  // Takes up the spare height, so the rows stay together at the top of a tall window.
  qobject_cast<QVBoxLayout*>(rows_->layout())->addStretch(1);
}

// The button goes into the window's own layout, below the scroll area, so it stays in view while
// the rows scroll.
void StoreProfileWindow::build_submit_button() {
  submit_btn_ = new QPushButton(ui::caption(_("submit_btn")), this);
  submit_btn_->setObjectName(QStringLiteral("submit_btn"));
  submit_btn_->setFont(font_medium());
  submit_btn_->setIcon(QIcon(_get_cloud_icon(*manager_, QStringLiteral("upload_white"))));
  // The icon stays right of the text in every language.
  submit_btn_->setLayoutDirection(Qt::RightToLeft);
  // Measured after the caption, font and icon are set, as each of them changes the size hint.
  submit_btn_->setMinimumWidth(submit_btn_->sizeHint().width() + 40);
  ui_style::style_button(submit_btn_, "#720eec", "#6609c2");
  ui_style::hold_height(submit_btn_, 40);
  connect(submit_btn_, &QPushButton::clicked, this, &StoreProfileWindow::submit_registration);
  content_layout()->addSpacing(30);
  content_layout()->addWidget(submit_btn_, 0, Qt::AlignHCenter);
  content_layout()->addSpacing(30);
}

// The address is taken from place_ and not from the menus' texts, because place_ also carries the
// lists of states and municipalities that show_form needs to redraw them.
ProfileForm StoreProfileWindow::form() const {
  ProfileForm f;
  f.logo_path = logo_entry_->text();
  f.name_ar = name_ar_entry_->text();
  f.name_fr = name_fr_entry_->text();
  f.name_en = name_en_entry_->text();
  f.phone = phone_entry_->text();
  f.email = email_entry_->text();
  f.place = place_;
  f.location = location_entry_->text();
  f.activity = type_menu_->currentText();
  f.store_id = id_entry_->text();
  f.api_key = api_key_entry_->text();
  return f;
}

void StoreProfileWindow::show_form(const ProfileForm& f) {
  set_text_if_changed(logo_entry_, f.logo_path);
  set_text_if_changed(name_ar_entry_, f.name_ar);
  set_text_if_changed(name_fr_entry_, f.name_fr);
  set_text_if_changed(name_en_entry_, f.name_en);
  set_text_if_changed(phone_entry_, f.phone);
  set_text_if_changed(email_entry_, f.email);
  // show_place draws from place_, so the assignment has to come first.
  place_ = f.place;
  show_place();
  set_text_if_changed(location_entry_, f.location);
  show_menu(type_menu_, activities_.business_types_display, f.activity);
  set_text_if_changed(id_entry_, f.store_id);
  set_text_if_changed(api_key_entry_, f.api_key);
}

void StoreProfileWindow::show_place() {
  show_menu(country_menu_, geo_.countries, place_.country);
  show_menu(state_menu_, place_.state_values, place_.state);
  show_menu(municipality_menu_, place_.municipality_values, place_.municipality);
}

void StoreProfileWindow::choose_logo() {
  const QString path = ask_open_path(dialog_win(), _("choose_logo"),
                                     image_files_filter(QStringLiteral("*.png *.jpg *.jpeg")));
  // An empty path means nothing was chosen, and the field keeps its text.
  if (!path.isEmpty()) logo_entry_->setText(path);
}

void StoreProfileWindow::copy_field(QLineEdit* entry, const char* message_key) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  // What the entry holds, also while it is masked.
  clipboard->setText(entry->text());
  show_info(dialog_win(), _("copy"), _(QString::fromLatin1(message_key)));
}

void StoreProfileWindow::toggle_key() {
  if (manager_) toggle_api_key_visibility(*manager_, api_key_entry_, toggle_api_btn_);
}

// The task works from a copied context and leaves the entry to the _safe_after callback, since
// widgets may only be touched on the user-interface thread. It may finish before or after the
// remote record: load_remote_data reads the key field when its answer arrives and writes the same
// text back.
void StoreProfileWindow::fill_key_when_read() {
  const cloud::RequestContext context = manager_->request_context();
  const QPointer<StoreProfileWindow> self(this);
  manager_->run_in_background([context, self] {
    const QString key = context.api_key().value_or(QString());
    _safe_after(QPointer<QObject>(self.data()), 0, [self, key] {
      // A key typed meanwhile stays.
      if (self && self->winfo_exists() && self->api_key_entry_->text().isEmpty())
        self->api_key_entry_->setText(key);
    });
  });
}

// Runs beside the user's typing, without blocking the window or showing progress.
void StoreProfileWindow::load_remote_data() {
  if (!manager_) return;
  const cloud::RequestContext context = manager_->request_context();
  const QPointer<QObject> target(this);
  const QPointer<StoreProfileWindow> self(this);
  manager_->run_in_background([context, target, self] {
    const std::optional<QJsonObject> record = fetch_store_record(context);
    // Without a record the local values simply stay, and the user is told nothing.
    if (!record) return;
    _safe_after(target, 0, [self, record = *record] {
      // A window closed before the answer came takes nothing.
      if (!self || !self->winfo_exists()) return;
      // The fields are read again now, not remembered from the opening, so what the user typed
      // meanwhile survives wherever the record has no value. Where it has one, the record replaces
      // the typed text.
      ProfileForm f = self->form();
      apply_store_record(record, self->geo_, self->activities_, f);
      self->show_form(f);
    });
  });
}

void StoreProfileWindow::submit_registration() {
  // Disabling the button is not enough, because the Return key calls this method directly; the
  // flag stops that second submission.
  if (submitting_ || !manager_) return;
  // Captured here, on the user-interface thread, because the background task must not read
  // widgets.
  const ProfileSubmission submission = capture_submission(form(), activities_, is_update_);
  if (const std::optional<QString> missing = missing_fields_message(submission)) {
    show_error(dialog_win(), _("error"), *missing);
    return;
  }
  // Set only after the check for missing fields, so a refused form can be corrected and submitted
  // again at once.
  submitting_ = true;
  submit_btn_->setEnabled(false);
  const cloud::RequestContext context = manager_->request_context();
  const std::optional<UserData> user = manager_->user();
  const QPointer<QObject> target(this);
  const QPointer<StoreProfileWindow> self(this);
  // Everything the task needs is held by value, so closing the window does not disturb a
  // submission already under way.
  const auto body = [context, submission, user, target, self] {
    const SubmitOutcome outcome = submit_profile(context, submission, user);
    _safe_after(target, 0, [self, outcome] {
      // For a window destroyed in the meantime the outcome is dropped and no box appears, although
      // the submission itself has run to its end.
      if (self) self->finalize(outcome);
    });
  };
  // When the task is not started, no callback will come to end the submission. finalize is called
  // directly with a stopped outcome, which enables the button again and shows the reason.
  if (!context.shared || !context.shared->launch(body)) {
    SubmitOutcome refused;
    refused.stopped = _("msg_store_submit_failed", {_("error_server_unavailable")});
    finalize(refused);
  }
}

void StoreProfileWindow::finalize(const SubmitOutcome& outcome) {
  // A window closed while the submission ran shows no box and sends no refresh.
  if (!winfo_exists()) return;
  submitting_ = false;
  submit_btn_->setEnabled(true);
  const OutcomeBox box = outcome_box(outcome);
  // Nothing of the window is touched once it is closed.
  QWidget* owner = dialog_win();
  // Taken before the window closes and held in a guarded pointer, so the refresh at the end either
  // has its target or sees that it is gone.
  const QPointer<QObject> app = manager_ ? manager_->app() : nullptr;
  // After a success the window closes before the box appears; after a failure it stays open behind
  // the box with its values.
  if (box.close_window) close_modal();
  show_outcome(owner, box);
  // Every page showing the registration follows it at once.
  if (manager_) manager_->notify_registration();
  // The refresh is optional for the application object. Looking the slot up first avoids the
  // warning Qt prints when invokeMethod finds no such method; the look-up needs the parentheses,
  // the call only the name.
  if (app && app->metaObject()->indexOfMethod("refresh_cloud_ui()") >= 0)
    QMetaObject::invokeMethod(app, "refresh_cloud_ui");
}

// Return, on the main keys or the keypad, submits from a text field as well, since QLineEdit
// passes that key on to its parents. The event is accepted and kept from the base class, which
// handles the other keys.
void StoreProfileWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    submit_registration();
    return;
  }
  ModalWindow::keyPressEvent(event);
}

// The parent is the given widget, else the manager's app, else its root. qobject_cast gives null
// for an object that is not a widget, which moves the search on; when no widget is found, no
// window is made and the caller gets nullptr.
ModalWindow* show_registration_window(CloudSyncManager& manager, QWidget* parent) {
  if (!parent) parent = qobject_cast<QWidget*>(manager.app());
  if (!parent) parent = qobject_cast<QWidget*>(manager.root());
  if (!parent) return nullptr;
  return new StoreProfileWindow(parent, manager);
}

}  // namespace pos::cloud_ui
