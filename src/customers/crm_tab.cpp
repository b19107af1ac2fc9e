/*
 * Builds the customers page and carries requests between its views and the windows and cloud cycle
 * supplied by the caller. A sub-tab click restyles both buttons, discards the view on screen, then
 * builds, connects, scales and loads the new one. The views send signals, and the page answers
 * them by calling the matching service when it is set. Callbacks handed outside hold the page
 * through a QPointer, so one that arrives after the page is gone does nothing. What must outlast a
 * view, such as the sales log's quick period, is kept in the page.
 */
#include "customers/crm_tab.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>
#include <exception>

#include "core/translator.h"
#include "customers/crm_style.h"
#include "customers/customers_view.h"
#include "customers/sales_log_view.h"
#include "ui/caption.h"
#include "ui/fonts.h"
#include "ui/logic/bidi_text.h"
#include "ui/themed_style.h"
#include "ui/widget_style.h"

namespace pos {

namespace {

// A record with either name filled is returned as it came. Otherwise just the two names are
// replaced: id, role and permissions stay as given.
UserData with_defaults(const UserData& user) {
  if (!user.username.isEmpty() || !user.full_name.isEmpty()) return user;
  UserData unnamed = user;
  unnamed.full_name = QString::fromUtf8("موظف");
  unnamed.username = QStringLiteral("unknown");
  return unnamed;
}

}  // namespace

CRMTab::CRMTab(QWidget* parent, const UserData& user_data, CrmServices services)
    : QFrame(parent),
      user_data_(with_defaults(user_data)),
      is_ltr_(pos::is_ltr()),
      services_(std::move(services)) {
  // The style sheet below selects by this name, so its background applies to the page and not to
  // the frames inside it. Change both together.
  setObjectName(QStringLiteral("crm_tab"));
  set_themed_style(this, QStringLiteral("QFrame#crm_tab { background: %1; }"),
                   {ColorPair("#f8f9fa", "#1a1a1a")});
  // Started first: the widgets register with it as they are made.
  _init_live_scaling(1366);
  try {
    create_widgets();
  } catch (const std::exception& e) {
    std::printf("Error in CRM create_widgets: %s\n", e.what());
  }
}

void CRMTab::create_widgets() {
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);
  auto* bar = new QWidget(this);
  auto* bar_row = crm_style::start_row(bar, is_ltr_);
  bar_row->setContentsMargins(20, 20, 20, 10);
  bar_row->setSpacing(10);
  // Each call also adds its button to the bar, so the order of the calls is the order on screen.
  // The height 38 and font size 13 given to the scaling registry repeat those set on the button;
  // keep them equal.
  auto tab_button = [&](const char* key) {
    auto* b = new QPushButton(ui::caption(_(QString::fromLatin1(key))), bar);
    b->setFont(cairo_font(13, true));
    ui_style::hold_height(b, 38);
    b->setMinimumWidth(140);
    _register_scale(b, 38, std::nullopt, 13, QStringLiteral("Cairo"), true);
    bar_row->addWidget(b);
    return b;
  };
  customers_tab_btn_ = tab_button("crm_customers_subtab");
  customers_tab_btn_->setObjectName(QStringLiteral("customers_subtab"));
  sales_log_tab_btn_ = tab_button("crm_sales_log_subtab");
  sales_log_tab_btn_->setObjectName(QStringLiteral("sales_log_subtab"));
  // The stretch takes the spare width, which keeps both buttons at the start side.
  bar_row->addStretch(1);
  connect(customers_tab_btn_, &QPushButton::clicked, this, &CRMTab::show_customers_view);
  connect(sales_log_tab_btn_, &QPushButton::clicked, this, &CRMTab::show_sales_log_view);
  page->addWidget(bar);

  view_container_ = new QWidget(this);
  view_layout_ = new QVBoxLayout(view_container_);
  view_layout_->setContentsMargins(0, 0, 0, 0);
  page->addWidget(view_container_, 1);
  // This comes last because it styles both tab buttons and empties and fills the container, which
  // must all exist by now.
  show_customers_view();
}

void CRMTab::_set_active_subtab(QPushButton* active_btn) {
  for (QPushButton* b : {customers_tab_btn_, sales_log_tab_btn_}) {
    if (b == active_btn) {
      ui_style::style_button(b, "#720eec", "#6609c2", "white");
    } else {
      ui_style::style_button(b, crm_style::kNeutral, ColorPair("#d0d0d0", "#3b3b3b"),
                             crm_style::kNeutralText);
    }
  }
}

// Direct children are enough, since deleting a widget deletes those inside it. The registry is
// cleaned before the deletion, while the parent links that isAncestorOf follows are still whole.
void CRMTab::_clear_view_container() {
  const auto children =
      view_container_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
  // Widgets of the view that goes leave the scaling registry with it.
  std::erase_if(_scale_widgets, [&children](const ScaleWidgetRecord& r) {
    // Records whose widget is already gone are dropped on the same pass.
    if (!r.widget) return true;
    for (QWidget* child : children) {
      // isAncestorOf is false for the widget itself, so the view's own record needs the separate
      // comparison.
      if (child == r.widget || child->isAncestorOf(r.widget)) return true;
    }
    return false;
  });
  // deleteLater waits for the event loop, so the view is hidden and taken out of the layout at
  // once. Until the deletion runs, the QPointer to the old view is still set.
  for (QWidget* child : children) {
    view_layout_->removeWidget(child);
    child->hide();
    child->deleteLater();
  }
}

// Choosing the sub-tab already shown builds its view again and reloads its list.
void CRMTab::show_customers_view() {
  _set_active_subtab(customers_tab_btn_);
  _clear_view_container();
  // A failing build leaves the container empty; nothing may escape into the event loop.
  try {
    build_customers_view();
  } catch (const std::exception& e) {
    std::printf("Error in CRM build_customers_view: %s\n", e.what());
  }
}

void CRMTab::build_customers_view() {
  const CustomerWindows& windows = services_.customer_windows;
  // The three flags tell the view which windows exist, in the order add, edit, details.
  auto* view = new CustomersView(view_container_, this, is_ltr_, scale_registrar().widget,
                                 {static_cast<bool>(windows.add), static_cast<bool>(windows.edit),
                                  static_cast<bool>(windows.details)});
  customers_view_ = view;
  connect(view, &CustomersView::add_requested, this, &CRMTab::add_customer_window);
  connect(view, &CustomersView::edit_requested, this, &CRMTab::show_edit);
  connect(view, &CustomersView::details_requested, this, &CRMTab::show_details);
  connect(view, &CustomersView::refresh_requested, this, &CRMTab::refresh_customers_from_cloud);
  // A new view does not know the scale reached so far, and resizeEvent passes it on only at the
  // next resize.
  view->set_scale(_scale_current);
  view_layout_->addWidget(view);
  view->search_entry()->setFocus(Qt::OtherFocusReason);
  // The list is loaded last, once the signals are connected and the scale is set.
  view->load_customers();
}

void CRMTab::show_sales_log_view() {
  _set_active_subtab(sales_log_tab_btn_);
  _clear_view_container();
  try {
    build_sales_log_view();
  } catch (const std::exception& e) {
    std::printf("Error in CRM build_sales_log_view: %s\n", e.what());
  }
}

void CRMTab::build_sales_log_view() {
  // The view starts from the period key kept in the page; the quick_period_chosen handler below
  // writes each new choice back, ready for the next build.
  auto* view =
      new SalesLogView(view_container_, this, is_ltr_, scale_registrar().widget, sales_log_filter_,
                       static_cast<bool>(services_.sale_windows.open_edit),
                       static_cast<bool>(services_.sale_windows.open_details));
  sales_log_view_ = view;
  connect(view, &SalesLogView::quick_period_chosen, this,
          [this](const QString& key) { sales_log_filter_ = key; });
  connect(view, &SalesLogView::edit_requested, this, &CRMTab::open_edit_sale);
  connect(view, &SalesLogView::details_requested, this, &CRMTab::open_sale_details);
  view->set_scale(_scale_current);
  view_layout_->addWidget(view);
  view->customer_entry()->setFocus(Qt::OtherFocusReason);
  view->load_sales_log();
}

CustomersView* CRMTab::customers_view() const { return customers_view_; }

SalesLogView* CRMTab::sales_log_view() const { return sales_log_view_; }

void CRMTab::load_customers() {
  if (customers_view_) customers_view_->load_customers();
}

void CRMTab::load_sales_log() {
  if (sales_log_view_) sales_log_view_->load_sales_log();
}

void CRMTab::restore_refresh_button() {
  if (!customers_view_) return;
  QPushButton* b = customers_view_->refresh_cloud_btn();
  b->setEnabled(true);
  b->setText(ic(QStringLiteral("🔄")));
}

// Without a cloud service, or with the customers view gone, this is a plain reload of the local
// list. Otherwise the button is disabled, so it cannot be clicked again while the cycle runs.
void CRMTab::refresh_customers_from_cloud() {
  if (!services_.cloud_refresh || !customers_view_) {
    load_customers();
    return;
  }
  QPushButton* b = customers_view_->refresh_cloud_btn();
  b->setEnabled(false);
  b->setText(QStringLiteral("⏳"));
  QPointer<CRMTab> self(this);
  const bool started = services_.cloud_refresh([self] {
    // The view may have been rebuilt or switched while the cycle ran.
    if (!self) return;
    // The button is looked up again rather than captured: the one disabled above may have been
    // deleted with its view, and a rebuilt view has another.
    self->restore_refresh_button();
    self->load_customers();
  });
  // With no cycle started there is no end to wait for, so the button is restored and the list
  // reloaded here.
  if (!started) {
    restore_refresh_button();
    load_customers();
  }
}

// The page is held weakly because a window may call this after the page has been destroyed. The
// view is looked up at the time of the call, so a switch to the sales log in between makes it do
// nothing.
std::function<void()> CRMTab::customers_reloader() {
  QPointer<CRMTab> self(this);
  return [self] {
    if (self) self->load_customers();
  };
}

void CRMTab::add_customer_window() {
  // The page's methods are public, so each checks its own window even though the view is told
  // which ones exist.
  if (services_.customer_windows.add) services_.customer_windows.add(this, customers_reloader());
}

void CRMTab::show_edit(qint64 customer_id) {
  if (services_.customer_windows.edit) {
    services_.customer_windows.edit(this, customer_id, customers_reloader());
  }
}

void CRMTab::show_details(qint64 customer_id) {
  if (services_.customer_windows.details) {
    services_.customer_windows.details(this, customer_id, customers_reloader());
  }
}

void CRMTab::open_sale_details(qint64 sale_id) {
  if (services_.sale_windows.open_details) services_.sale_windows.open_details(this, sale_id);
}

void CRMTab::open_edit_sale(qint64 sale_id) {
  if (!services_.sale_windows.open_edit) return;
  QPointer<CRMTab> self(this);
  // The edit window also gets the employee record, with the default names filled in if it came
  // without any. Saving reloads the sales log, not the customers list.
  services_.sale_windows.open_edit(this, sale_id, user_data_, [self] {
    if (self) self->load_sales_log();
  });
}

// The base class handles the event first. Each view is checked separately, as either pointer may
// be null.
void CRMTab::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  // The mixin has applied the new scale by now; the tables add their text-size step to it.
  if (customers_view_) customers_view_->set_scale(_scale_current);
  if (sales_log_view_) sales_log_view_->set_scale(_scale_current);
}

}  // namespace pos
