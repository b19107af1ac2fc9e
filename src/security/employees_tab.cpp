#include "security/employees_tab.h"

#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cstdio>
#include <exception>

#include "core/display_translation.h"
#include "core/translator.h"
#include "security/employee_dialog.h"
#include "security/employee_stats_dialog.h"
#include "security/logic/employee_store.h"
#include "security/logic/permissions.h"
#include "ui/caption.h"
#include "ui/elided_label.h"
#include "ui/fonts.h"
#include "ui/message_box.h"
#include "ui/page_frame.h"
#include "ui/widget_style.h"

namespace pos {

namespace {

const ColorPair kHeadingText("#2c3e50", "#ecf0f1");
const char* const kRowProperty = "employee_row";

QHBoxLayout* start_row(QWidget* parent, bool is_ltr) {
  auto* row = new QHBoxLayout(parent);
  row->setDirection(is_ltr ? QBoxLayout::LeftToRight : QBoxLayout::RightToLeft);
  return row;
}

Qt::Alignment anchor_start(bool is_ltr) {
  return (is_ltr ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignAbsolute | Qt::AlignVCenter;
}

}  // namespace

EmployeesTab::EmployeesTab(QWidget* parent, const UserData& user)
    : QWidget(parent), user_(user), allowed_(can_manage_employees(user)), is_ltr_(pos::is_ltr()) {
  set_page_background(this, "employees_tab");
  _init_live_scaling(1366);
  if (allowed_) {
    create_widgets();
  } else {
    show_refusal();
  }
}

void EmployeesTab::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The page guards itself, whichever way it was reached.
  if (!can_manage_employees(user_)) show_refusal();
}

void EmployeesTab::show_refusal() {
  allowed_ = false;
  if (refusal_) return;
  refusal_ = add_refusal_notice(this);
}

void EmployeesTab::create_widgets() {
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);

  auto* header = new QWidget(this);
  auto* header_row = start_row(header, is_ltr_);
  header_row->setContentsMargins(20, 20, 20, 20);
  auto* title = new QLabel(_(QStringLiteral("user_management")), header);
  title->setFont(cairo_font(24, true));
  _register_scale(title, std::nullopt, std::nullopt, 24, QStringLiteral("Cairo"), true);
  add_btn_ = new QPushButton(ui::caption(_(QStringLiteral("add_user"))), header);
  add_btn_->setFont(cairo_font(14, true));
  // 150 wide, or wider where the language's text needs it.
  const int add_width =
      std::max(150, QFontMetrics(add_btn_->font()).horizontalAdvance(add_btn_->text()) + 30);
  add_btn_->setFixedWidth(add_width);
  ui_style::style_button(add_btn_, "#720eec", "#6609c2");
  ui_style::hold_height(add_btn_, 40);
  _register_scale(add_btn_, 40, add_width, 14, QStringLiteral("Cairo"), true);
  connect(add_btn_, &QPushButton::clicked, this, &EmployeesTab::add_user);
  header_row->addWidget(title);
  header_row->addStretch(1);
  header_row->addWidget(add_btn_);
  page->addWidget(header);

  auto* headings = new QFrame(this);
  headings->setObjectName(QStringLiteral("headings_bar"));
  headings->setFixedHeight(45);
  ui_style::style_panel(headings, ColorPair("#ecf0f1", "#2b2b2b"), 5);
  _register_scale(headings, 45);
  auto* headings_row = start_row(headings, is_ltr_);
  headings_row->setContentsMargins(0, 0, 0, 0);
  headings_row->setSpacing(0);
  const std::pair<const char*, int> columns[] = {
      {"full_name", 200}, {"username_small", 150}, {"role", 150}, {"actions", 150}};
  for (const auto& [key, width] : columns) {
    auto* lbl = new QLabel(_(QString::fromLatin1(key)), headings);
    lbl->setFont(cairo_font(13, true));
    lbl->setFixedWidth(width);
    lbl->setAlignment(Qt::AlignCenter);
    ui_style::set_text_color(lbl, kHeadingText);
    _register_scale(lbl, std::nullopt, width, 13, QStringLiteral("Cairo"), true);
    headings_row->addSpacing(10);
    headings_row->addWidget(lbl);
    headings_row->addSpacing(10);
  }
  headings_row->addStretch(1);
  auto* headings_wrap = new QHBoxLayout();
  headings_wrap->setContentsMargins(20, 10, 20, 0);
  headings_wrap->addWidget(headings);
  page->addLayout(headings_wrap);

  scroll_ = new QScrollArea(this);
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
  users_container_ = new QWidget();
  users_container_->setObjectName(QStringLiteral("users_container"));
  users_container_->setStyleSheet(
      QStringLiteral("QWidget#users_container { background: transparent; }"));
  users_layout_ = new QVBoxLayout(users_container_);
  users_layout_->setContentsMargins(0, 0, 0, 0);
  users_layout_->setSpacing(0);
  users_layout_->addStretch(1);
  scroll_->setWidget(users_container_);
  auto* scroll_wrap = new QHBoxLayout();
  scroll_wrap->setContentsMargins(20, 10, 20, 10);
  scroll_wrap->addWidget(scroll_);
  page->addLayout(scroll_wrap, 1);

  load_employees();
}

UserDialog* EmployeesTab::open_dialog() const { return dialog_; }

UserStatsDialog* EmployeesTab::open_stats() const { return stats_; }

QList<QWidget*> EmployeesTab::rows() const {
  QList<QWidget*> out;
  if (!users_layout_) return out;
  for (int i = 0; i < users_layout_->count(); ++i) {
    QWidget* w = users_layout_->itemAt(i)->widget();
    if (w && w->property(kRowProperty).isValid()) out << w;
  }
  return out;
}

QPushButton* EmployeesTab::stats_button(QWidget* row) {
  return row ? row->findChild<QPushButton*>(QStringLiteral("stats_btn")) : nullptr;
}

QPushButton* EmployeesTab::edit_button(QWidget* row) {
  return row ? row->findChild<QPushButton*>(QStringLiteral("edit_btn")) : nullptr;
}

void EmployeesTab::load_employees() {
  if (!allowed_ || !users_layout_) return;
  for (QWidget* row : rows()) {
    users_layout_->removeWidget(row);
    delete row;
  }
  std::vector<EmployeeListRow> employees;
  try {
    employees = list_employees();
  } catch (const std::exception& e) {
    // The list stays empty; an exception must not cross the event loop.
    std::fprintf(stderr, "Loading employees failed: %s\n", e.what());
    return;
  }
  int index = 0;
  for (const EmployeeListRow& e : employees) {
    auto* row = new QFrame(users_container_);
    row->setObjectName(QStringLiteral("employee_row"));
    row->setProperty(kRowProperty, e.username);
    row->setFixedHeight(60);
    ui_style::style_panel(row, ColorPair("white", "#242424"), 8);
    _register_scale(row, 60);
    auto* line = start_row(row, is_ltr_);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);

    auto add = [&](QWidget* w) {
      line->addSpacing(10);
      line->addWidget(w);
      line->addSpacing(10);
    };
    // A long name gives up its end in its column; the tooltip shows it whole.
    auto* name = new ElidedLabel(translate_employee_name(e.full_name), 1, row);
    name->setObjectName(QStringLiteral("name_lbl"));
    name->setFixedWidth(200);
    name->setFont(cairo_font(kDefaultFontPointSize, true));
    name->setAlignment(anchor_start(is_ltr_));
    _register_scale(name, std::nullopt, 200, 13, QStringLiteral("Cairo"), true);
    add(name);
    auto* uname = new QLabel(e.username, row);
    uname->setObjectName(QStringLiteral("username_lbl"));
    uname->setFixedWidth(150);
    uname->setFont(cairo_font());
    uname->setAlignment(Qt::AlignCenter);
    _register_scale(uname, std::nullopt, 150, 13);
    add(uname);
    auto* role = new QLabel(role_display_text(e.role), row);
    role->setObjectName(QStringLiteral("role_lbl"));
    role->setFixedWidth(150);
    role->setFont(cairo_font());
    role->setAlignment(Qt::AlignCenter);
    _register_scale(role, std::nullopt, 150, 13);
    add(role);

    // Statistics then edit, left to right, in every language.
    auto* actions = new QWidget(row);
    auto* buttons = new QHBoxLayout(actions);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    const QString username = e.username;
    auto make_button = [&](const char* key, const char* object, const ColorPair& fill,
                           const ColorPair& hover) {
      auto* b = new QPushButton(ui::caption(_(QString::fromLatin1(key))), actions);
      b->setObjectName(QString::fromLatin1(object));
      b->setFixedWidth(80);
      b->setFont(cairo_font(12));
      ui_style::style_button(b, fill, hover, "white", 6);
      ui_style::hold_height(b, 32);
      _register_scale(b, 32, 80, 12);
      buttons->addSpacing(5);
      buttons->addWidget(b);
      buttons->addSpacing(5);
      return b;
    };
    QPushButton* stats = make_button("stats", "stats_btn", "#720eec", "#6609c2");
    QPushButton* edit = make_button("edit_user", "edit_btn", "#f39c12", "#d35400");
    connect(stats, &QPushButton::clicked, this, [this, username]() { show_stats(username); });
    connect(edit, &QPushButton::clicked, this, [this, username]() { edit_user(username); });
    add(actions);
    line->addStretch(1);

    // Rows sit above the closing stretch, 5 px apart.
    users_layout_->insertSpacing(users_layout_->count() - 1, index == 0 ? 5 : 10);
    users_layout_->insertWidget(users_layout_->count() - 1, row);
    ++index;
  }
}

void EmployeesTab::add_user() {
  if (!allowed_) return;
  dialog_ = new UserDialog(
      this, _(QStringLiteral("add_new_user")), std::nullopt, [this]() { load_employees(); }, user_);
}

void EmployeesTab::edit_user(const QString& username) {
  if (!allowed_) return;
  std::optional<EmployeeRecord> rec;
  try {
    rec = load_employee(username);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Loading employee failed: %s\n", e.what());
  }
  if (rec && rec->role == QLatin1String("admin") && !user_.is_admin()) {
    show_warning(window(), _(QStringLiteral("warning")), _(QStringLiteral("employee_admin_only")));
    return;
  }
  dialog_ = new UserDialog(
      this, _(QStringLiteral("edit_user_data")), username, [this]() { load_employees(); }, user_);
}

void EmployeesTab::show_stats(const QString& username) {
  if (!allowed_) return;
  stats_ = new UserStatsDialog(this, username);
  stats_->show();
}

}  // namespace pos
