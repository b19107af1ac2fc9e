/*
 * Checks the user's rights, then swaps one of two views into a shared container. The constructor
 * builds either the bar with its container or a refusal notice, and the check is repeated when the
 * page is shown. show_expenses_view and show_employees_view take the same path: mark the button,
 * discard the old view, clear the other view's pointer, then create and show a new one. Both do
 * nothing once allowed_ is false.
 */
#include "expenses/expenses_tab.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/translator.h"
#include "expenses/expenses_view.h"
#include "expenses/logic/expense_store.h"
#include "expenses/wages_view.h"
#include "ui/caption.h"
#include "ui/colors.h"
#include "ui/fonts.h"
#include "ui/page_frame.h"
#include "ui/widget_style.h"

namespace pos::expenses {

ExpensesTab::ExpensesTab(QWidget* parent, const UserData& user)
    : QWidget(parent),
      user_(user),
      user_name_(user.full_name.isEmpty() ? QString::fromUtf8(kDefaultUserName) : user.full_name),
      allowed_(may_open(user)),
      is_ltr_(pos::is_ltr()) {
  set_page_background(this, "expenses_tab");
  // Comes before create_widgets, which registers its buttons and the first view with the scaling.
  _init_live_scaling(1366);
  if (allowed_) {
    create_widgets();
  } else {
    show_refusal();
  }
}

// Defined here because QPointer casts from QObject to the view, which needs the full type; the
// header only declares it.
ExpensesView* ExpensesTab::expenses_view() const { return expenses_view_; }
WagesView* ExpensesTab::wages_view() const { return wages_view_; }

bool ExpensesTab::may_open(const UserData& user) {
  return user.is_admin() || user.has_permission(QStringLiteral("pos"));
}

void ExpensesTab::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The page guards itself, whichever way it was reached.
  if (!may_open(user_)) show_refusal();
}

// May run more than once; refusal_ keeps a second notice from being added. view_container_ is
// still null when the constructor refuses, since create_widgets has not run.
void ExpensesTab::show_refusal() {
  allowed_ = false;
  if (refusal_) return;
  if (view_container_) view_container_->hide();
  refusal_ = add_refusal_notice(this);
}

void ExpensesTab::create_widgets() {
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);

  auto* bar = new QHBoxLayout;
  bar->setContentsMargins(20, 20, 20, 10);
  bar->setSpacing(10);
  expenses_tab_btn_ =
      new QPushButton(ui::caption(_(QStringLiteral("expenses_subtab_expenses"))), this);
  expenses_tab_btn_->setObjectName(QStringLiteral("expenses_tab_btn"));
  employees_tab_btn_ =
      new QPushButton(ui::caption(_(QStringLiteral("expenses_subtab_employees"))), this);
  employees_tab_btn_->setObjectName(QStringLiteral("employees_tab_btn"));
  for (QPushButton* b : {expenses_tab_btn_, employees_tab_btn_}) {
    b->setFont(cairo_font(13, true));
    ui_style::hold_height(b, 38);
    // Measured after setFont, so it fits the bold text: a caption 90 px wide gives at least 130.
    b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 40);
    _register_scale(b, 38, std::nullopt, 13, QStringLiteral("Cairo"), true);
  }
  // Expenses first from the start side: outermost on the right in Arabic.
  if (is_ltr_) {
    bar->addWidget(expenses_tab_btn_);
    bar->addWidget(employees_tab_btn_);
    bar->addStretch(1);
  } else {
    bar->addStretch(1);
    bar->addWidget(employees_tab_btn_);
    bar->addWidget(expenses_tab_btn_);
  }
  page->addLayout(bar);
  connect(expenses_tab_btn_, &QPushButton::clicked, this, &ExpensesTab::show_expenses_view);
  connect(employees_tab_btn_, &QPushButton::clicked, this, &ExpensesTab::show_employees_view);

  view_container_ = new QWidget(this);
  view_container_->setObjectName(QStringLiteral("view_container"));
  view_layout_ = new QVBoxLayout(view_container_);
  view_layout_->setContentsMargins(0, 0, 0, 0);
  page->addWidget(view_container_, 1);
  // Last, because it uses both buttons, the container and its layout.
  show_expenses_view();
}

void ExpensesTab::set_active_subtab(QPushButton* active) {
  for (QPushButton* b : {expenses_tab_btn_, employees_tab_btn_}) {
    if (b == active)
      ui_style::style_button(b, ColorPair(kAccentColor), ColorPair("#5f0dc7"),
                             ColorPair("#ffffff"));
    else
      ui_style::style_button(b, ColorPair("#ffffff", "#242424"), ColorPair("#f1f1f1", "#333333"),
                             ColorPair("#2c3e50", "#ecf0f1"));
    b->setProperty("active", b == active);
  }
}

// deleteLater leaves the old view alive until control returns to the event loop, so it is hidden
// at once; a layout gives hidden widgets no room. Direct children are enough, as each takes its
// own children with it. view_layout_ is not a widget and stays for the next view.
void ExpensesTab::clear_view_container() {
  for (QWidget* child : view_container_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    child->hide();
    child->deleteLater();
  }
}

void ExpensesTab::show_expenses_view() {
  if (!allowed_) return;
  set_active_subtab(expenses_tab_btn_);
  clear_view_container();
  // QPointer would clear itself only at the actual deletion; until then wages_view() would return
  // a view already hidden.
  wages_view_ = nullptr;
  expenses_view_ =
      new ExpensesView(view_container_, is_ltr_, user_name_, scale_registrar(35, 11, 12));
  view_layout_->addWidget(expenses_view_);
  expenses_view_->show();
}

void ExpensesTab::show_employees_view() {
  if (!allowed_) return;
  set_active_subtab(employees_tab_btn_);
  clear_view_container();
  expenses_view_ = nullptr;
  wages_view_ = new WagesView(view_container_, is_ltr_, user_name_, scale_registrar(40, 12, 13));
  view_layout_->addWidget(wages_view_);
  wages_view_->show();
  // ExpensesView loads its list in its own constructor; this view is told to load from here.
  wages_view_->load_wage_employees();
}

}  // namespace pos::expenses
