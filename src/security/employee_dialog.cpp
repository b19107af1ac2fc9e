/*
 * Shows the form that adds an employee or edits one, and hands what was entered to the employee
 * store. Having a user name decides the mode: the constructor builds the widgets first and then,
 * when editing, fills them from the stored record. save() collects the widgets into an
 * EmployeeForm and leaves the checks to save_employee, whose status picks the message. The
 * permission boxes are held in the order of permission_keys(), which building, loading and looking
 * up a box rely on.
 */
#include "security/employee_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cstdio>
#include <exception>

#include "core/translator.h"
#include "security/logic/employee_store.h"
#include "ui/caption.h"
#include "ui/fonts.h"
#include "ui/message_box.h"
#include "ui/widget_style.h"

namespace pos {

namespace {

// Rows stack from the reading start: the left in English and French, the right in Arabic.
QHBoxLayout* start_row(bool is_ltr) {
  auto* row = new QHBoxLayout();
  // The direction is set on the row itself, so it follows the flag whatever direction the parent
  // widget has.
  row->setDirection(is_ltr ? QBoxLayout::LeftToRight : QBoxLayout::RightToLeft);
  return row;
}

// The label keeps 10 px on its left and 5 on its right, the field 5 and 10, in both
// directions; the row is filled from the reading start.
void fill_row(QHBoxLayout* row, QWidget* label, QWidget* field, bool is_ltr) {
  row->addSpacing(is_ltr ? 10 : 5);
  row->addWidget(label);
  // The margins that face each other add up here: 5 + 5 = 10 from left to right. From right to
  // left the label's left 10 meets the field's right 10, giving 20.
  row->addSpacing(is_ltr ? 10 : 20);
  row->addWidget(field, 1);
  row->addSpacing(is_ltr ? 10 : 5);
}

Qt::Alignment anchor_start(bool is_ltr) {
  // AlignAbsolute stops Qt from mirroring left and right in a right-to-left layout; the side has
  // already been chosen here.
  return (is_ltr ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignAbsolute | Qt::AlignVCenter;
}

}  // namespace

// An empty user name counts as none and so opens the form for a new employee. username_, actor_
// and is_ltr_ must be set before the body runs, as create_widgets reads them.
UserDialog::UserDialog(QWidget* parent, const QString& title,
                       const std::optional<QString>& username, std::function<void()> on_save,
                       const UserData& actor)
    : ModalWindow(parent, title, 550, 680),
      username_(username && !username->isEmpty() ? username : std::nullopt),
      on_save_(std::move(on_save)),
      actor_(actor),
      is_ltr_(pos::is_ltr()) {
  if (!content_layout()) return;  // the frame could not be built
  create_widgets();
  // Loading comes last because it writes into the widgets that create_widgets makes.
  if (username_) load_user_data();
}

QLineEdit* UserDialog::create_input(QWidget* parent, const QString& label, bool masked,
                                    const QString& placeholder) {
  auto* row = start_row(is_ltr_);
  row->setContentsMargins(0, 5, 0, 5);
  auto* lbl = new QLabel(label, parent);
  lbl->setFixedWidth(150);
  lbl->setFont(cairo_font(14, true));
  lbl->setAlignment(anchor_start(is_ltr_));
  lbl->setWordWrap(true);
  auto* ent = new QLineEdit(parent);
  ent->setFont(cairo_font(14));
  ui_style::hold_height(ent, 38);
  if (masked) ent->setEchoMode(QLineEdit::Password);
  ent->setPlaceholderText(placeholder);
  apply_text_direction(ent);
  fill_row(row, lbl, ent, is_ltr_);
  // The cast is unchecked: `parent` must already have a QVBoxLayout, which is why create_widgets
  // gives the body its layout before the first input.
  static_cast<QVBoxLayout*>(parent->layout())->addLayout(row);
  return ent;
}

void UserDialog::create_widgets() {
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
  // Made without a parent, because setWidget() below hands it to the scroll area, which then owns
  // it.
  auto* body = new QWidget();
  body->setObjectName(QStringLiteral("user_dialog_body"));
  // Naming the object in the selector keeps the transparent background from spreading to the
  // inputs inside.
  body->setStyleSheet(QStringLiteral("QWidget#user_dialog_body { background: transparent; }"));
  auto* col = new QVBoxLayout(body);
  col->setContentsMargins(10, 5, 10, 15);
  col->setSpacing(0);
  scroll->setWidget(body);
  content_layout()->addWidget(scroll, 1);

  const bool editing = username_.has_value();
  name_ent_ = create_input(body, _(QStringLiteral("full_name")), false);
  user_ent_ = create_input(body, _(QStringLiteral("username_small")), false);
  // The password and the PIN are never filled in from the record. When editing they start empty,
  // with a placeholder in their place.
  pass_ent_ = create_input(body, _(QStringLiteral("password_field")), true,
                           editing ? _(QStringLiteral("password_placeholder")) : QString());
  pin_ent_ = create_input(body, _("employee_pin_label"), true,
                          editing ? _("employee_pin_unchanged") : QString());

  // The role is picked from the list, never typed; only an administrator may give "admin".
  auto* role_row = start_row(is_ltr_);
  role_row->setContentsMargins(0, 5, 0, 5);
  auto* role_lbl = new QLabel(_(QStringLiteral("role_label")), body);
  role_lbl->setFixedWidth(150);
  role_lbl->setFont(cairo_font(14, true));
  role_lbl->setAlignment(anchor_start(is_ltr_));
  role_combo_ = new QComboBox(body);
  role_combo_->setEditable(false);
  role_combo_->setFont(cairo_font(14));
  for (const QString& role : employee_roles()) {
    if (role == QLatin1String("admin") && !actor_.is_admin()) continue;
    // The translated name is what is shown, while the raw role travels as item data; loading and
    // saving use only the data, so they do not depend on the language.
    role_combo_->addItem(role_display_text(role), role);
  }
  // The choice goes by data and not by position, since the list is shorter when "admin" is left
  // out.
  role_combo_->setCurrentIndex(role_combo_->findData(QStringLiteral("cashier")));
  fill_row(role_row, role_lbl, role_combo_, is_ltr_);
  col->addLayout(role_row);

  auto* perms_lbl = new QLabel(_(QStringLiteral("permissions")), body);
  perms_lbl->setFont(cairo_font(kDefaultFontPointSize, true));
  perms_lbl->setAlignment(anchor_start(is_ltr_));
  perms_lbl->setContentsMargins(15, 20, 15, 5);
  col->addWidget(perms_lbl);

  auto* panel = new QFrame(body);
  panel->setObjectName(QStringLiteral("perms_panel"));
  ui_style::style_panel(panel, ColorPair("#f1f2f6", "#2b2b2b"), 10);
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(10, 10, 10, 10);
  const QStringList keys = permission_keys();
  for (int i = 0; i < keys.size(); ++i) {
    auto* box = new QCheckBox(ui::caption(_(keys[i] + QStringLiteral("_module"))), panel);
    box->setFont(cairo_font());
    // save() reads the key back from this property, so it needs no index into the key list.
    box->setProperty("perm_key", keys[i]);
    // A new employee starts with just "pos" ticked; when editing, the boxes start clear and
    // load_user_data sets them.
    box->setChecked(!editing && keys[i] == QLatin1String("pos"));
    box->setContentsMargins(15, 10, 15, 10);
    // The first key of each row stands on the end side in every language.
    const int column = (i % 2 == 0) == is_ltr_ ? 1 : 0;
    // Two boxes share a row, so key 3 lands in row 1. Key 0 goes to column 1 when reading left to
    // right and to column 0 otherwise, with key 1 in the other column.
    grid->addWidget(box, i / 2, column, anchor_start(is_ltr_));
    // The index is the key's place in permission_keys(). save() uses every slot without a null
    // check, so the keys must fill them all.
    perms_[i] = box;
  }
  col->addWidget(panel, 1);

  save_btn_ = new QPushButton(ui::caption(_(QStringLiteral("save_btn"))), body);
  save_btn_->setFont(cairo_font(kDefaultFontPointSize, true));
  ui_style::style_button(save_btn_, "#720eec", "#6609c2");
  ui_style::hold_height(save_btn_, 45);
  connect(save_btn_, &QPushButton::clicked, this, &UserDialog::save);
  auto* save_row = new QHBoxLayout();
  save_row->setContentsMargins(10, 20, 10, 20);
  save_row->addWidget(save_btn_);
  col->addLayout(save_row);

  if (editing) {
    // The user name identifies the row and never changes.
    user_ent_->setText(*username_);
    // A disabled field still returns its text, so save() reads the name from it as usual.
    user_ent_->setEnabled(false);
  }
}

QCheckBox* UserDialog::permission_box(const QString& key) const {
  const qsizetype i = permission_keys().indexOf(key);
  // An unknown key gives null, so the caller has to check.
  return i < 0 ? nullptr : perms_[i];
}

void UserDialog::load_user_data() {
  std::optional<EmployeeRecord> rec;
  try {
    rec = load_employee(*username_);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Loading employee failed: %s\n", e.what());
    return;
  }
  if (!rec) return;
  name_ent_->setText(rec->full_name);
  user_ent_->setText(rec->username);
  const int idx = role_combo_->findData(rec->role);
  // A role this employee may not give, or one outside the list, shows no choice.
  role_combo_->setCurrentIndex(idx);
  const QStringList keys = permission_keys();
  // Each box is set either way, so a permission missing from the record clears its box.
  for (int i = 0; i < keys.size(); ++i) perms_[i]->setChecked(rec->permissions.contains(keys[i]));
}

void UserDialog::save() {
  EmployeeForm form;
  // Texts go out exactly as typed, without trimming or checking here.
  form.full_name = name_ent_->text();
  form.username = user_ent_->text();
  form.password = pass_ent_->text();
  form.pin = pin_ent_->text();
  // With no role chosen the data is invalid and this becomes an empty string.
  form.role = role_combo_->currentData().toString();
  for (QCheckBox* box : perms_) {
    if (box->isChecked()) form.permissions << box->property("perm_key").toString();
  }

  SaveEmployeeResult result;
  try {
    // username_ tells the store which employee is edited, or that there is none yet; actor_ tells
    // it who is asking, apart from the roles the list offered.
    result = save_employee(form, username_, actor_);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Saving employee failed: %s\n", e.what());
    return;
  }
  QWidget* owner = dialog_win();
  const QString warning = _(QStringLiteral("warning"));
  // Each refusal returns with the dialog still open and its input intact; only `saved` leaves the
  // switch and goes on to the reload.
  switch (result.status) {
    case SaveEmployeeStatus::missing_name:
      show_warning(owner, warning, _(QStringLiteral("fill_name_warning")));
      return;
    case SaveEmployeeStatus::bad_pin:
      show_warning(owner, warning, _("employee_pin_invalid"));
      return;
    case SaveEmployeeStatus::bad_role:
      show_warning(owner, warning, _(QStringLiteral("employee_role_required")));
      return;
    case SaveEmployeeStatus::not_allowed:
      show_warning(owner, warning, _(QStringLiteral("employee_admin_only")));
      return;
    case SaveEmployeeStatus::missing_password:
      show_warning(owner, warning, _(QStringLiteral("password_required")));
      return;
    case SaveEmployeeStatus::not_found:
      show_error(owner, _(QStringLiteral("error")), _(QStringLiteral("employee_not_found")));
      return;
    case SaveEmployeeStatus::failed:
      show_error(owner, _(QStringLiteral("error")),
                 _(QStringLiteral("save_failed"), {result.error}));
      return;
    case SaveEmployeeStatus::saved:
      break;
  }
  // Saved: the list reloads first, and the dialog closes whatever the reload does.
  if (on_save_) {
    try {
      on_save_();
    } catch (const std::exception& e) {
      // The employee is already stored at this point, so a failed reload is only logged and not
      // reported as a failed save.
      std::fprintf(stderr, "Refreshing employees failed: %s\n", e.what());
    }
  }
  close_modal();
}

}  // namespace pos
