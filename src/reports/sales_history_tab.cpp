/*
 * Builds the reports screen and runs its dashboard, and holds the tab switching, permission check
 * and period handling that the other report pages rely on. A tab click enters at open_tab, and a
 * new period goes through filter_ and reload_tab back to the same place. The dashboard is then
 * drawn twice: first a loading panel, then, once the background read delivers, the cards, or a
 * short note if the load was cancelled. active_tab_ tells a late result whether it is still
 * wanted. Old content must be cleared before new widgets are added, since clearing removes every
 * widget directly inside the content area.
 */
#include "reports/sales_history_tab.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "core/clock.h"
#include "core/translator.h"
#include "reports/dashboard_cards.h"
#include "reports/dashboard_filter_bar.h"
#include "reports/loading_panel.h"
#include "reports/report_tab_bar.h"
#include "reports/returns_page.h"
#include "reports/typed_report_page.h"
#include "reports/zakat_page.h"
#include "ui/colors.h"
#include "ui/focus_return.h"
#include "ui/fonts.h"
#include "ui/logic/bidi_text.h"
#include "ui/message_box.h"
#include "ui/page_frame.h"
#include "ui/themed_style.h"
#include "ui/widget_style.h"

namespace pos {

namespace {

const ColorPair kPageFill("#f0f2f5", "#1a1a1a");
const ColorPair kHeadingText("#2c3e50", "#ecf0f1");
constexpr int kDashboardTab = 0;

}  // namespace

// grouped_ is given is_ltr_, so is_ltr_ must stay declared before it in the class: members are
// initialised in declaration order. The scale_registrar call names LiveScalingMixin because this
// class has its own version without arguments, which hides the inherited one.
SalesHistoryTab::SalesHistoryTab(QWidget* parent, const UserData& user)
    : QWidget(parent),
      user_(user),
      is_ltr_(pos::is_ltr()),
      load_job_(this, QStringLiteral("Dashboard Data Error: ")),
      grouped_(this, is_ltr_, LiveScalingMixin::scale_registrar(35, 11, 12)),
      zakat_job_(this, QStringLiteral("Zakat Error: ")),
      returns_job_(this, QStringLiteral("Returns Load Error: ")) {
  // The style sheet below selects by this name; change both together or the background is lost.
  setObjectName(QStringLiteral("sales_history_tab"));
  // A QWidget subclass does not paint a style sheet background by itself without this attribute.
  setAttribute(Qt::WA_StyledBackground);
  set_themed_style(
      this, QStringLiteral("QWidget#sales_history_tab, QWidget#content_view { background: %1; }"),
      {kPageFill});
  // The caption in the current language, not the key.
  filter_.current_filter = QStringLiteral("crm_filter_all");
  // Comes before create_layout, which already registers widgets for scaling.
  _init_live_scaling(1366);
  create_layout();
}

SalesHistoryTab::~SalesHistoryTab() = default;

// These getters are defined here because the header only forward-declares the types, and QPointer
// needs the full type to hand out the pointer. Each returns null when its widget is gone.
reports::DashboardFilterBar* SalesHistoryTab::filter_bar() const { return filter_bar_; }
reports::DashboardCards* SalesHistoryTab::cards() const { return cards_; }
reports::LoadingPanel* SalesHistoryTab::loading_panel() const { return loading_; }

// Answers from the user data stored at construction. It is asked again on every show and before
// each page is drawn here, not just once.
bool SalesHistoryTab::allowed() const {
  return user_.is_admin() || user_.has_permission(QStringLiteral("reports"));
}

// The returned function holds a bare pointer to this tab, so it must not be called after the tab
// is destroyed.
reports::RegisterScale SalesHistoryTab::scale_registrar() {
  return [this](QWidget* w, std::optional<int> height, std::optional<int> width,
                std::optional<int> font_size, bool bold) {
    _register_scale(w, height, width, font_size, QStringLiteral("Cairo"), bold);
  };
}

// The first page is drawn as the last step, because both the dashboard and the refusal use
// tab_bar_, content_view_ and content_layout_.
void SalesHistoryTab::create_layout() {
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);

  auto* header = new QWidget(this);
  auto* header_row = new QHBoxLayout(header);
  // Turns the row round for right-to-left languages; together with the stretch after the title,
  // this keeps the title at the side where reading starts.
  header_row->setDirection(is_ltr_ ? QBoxLayout::LeftToRight : QBoxLayout::RightToLeft);
  header_row->setContentsMargins(20, 15, 20, 5);
  auto* title = new QLabel(ic(_(QStringLiteral("rpt_header_title"))), header);
  title->setObjectName(QStringLiteral("title"));
  title->setFont(cairo_font(20, true));
  ui_style::set_text_color(title, kHeadingText);
  header_row->addWidget(title);
  header_row->addStretch(1);
  _register_scale(title, std::nullopt, std::nullopt, 20, QStringLiteral("Cairo"), true);
  page->addWidget(header);

  tab_bar_ = new reports::ReportTabBar(this, is_ltr_, scale_registrar());
  connect(tab_bar_, &reports::ReportTabBar::tab_clicked, this, &SalesHistoryTab::open_tab);
  page->addWidget(tab_bar_);

  auto* content_wrap = new QHBoxLayout();
  content_wrap->setContentsMargins(20, 0, 20, 20);
  content_view_ = new QWidget(this);
  content_view_->setObjectName(QStringLiteral("content_view"));
  content_layout_ = new QVBoxLayout(content_view_);
  content_layout_->setContentsMargins(0, 0, 0, 0);
  content_wrap->addWidget(content_view_);
  page->addLayout(content_wrap, 1);

  if (allowed()) {
    show_dashboard();
  } else {
    show_refusal();
  }
}

void SalesHistoryTab::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The page guards itself, whichever way it was reached.
  if (!allowed()) show_refusal();
}

void SalesHistoryTab::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // Left for another page (not minimised): the load is not wanted any more; coming back
  // loads the dashboard again.
  if (!event->spontaneous()) {
    // Only the loads stop here. Unlike leave_tab, this keeps the page pointers and active_tab_, so
    // the page stays as it was drawn.
    load_job_.cancel();
    grouped_.cancel();
    zakat_job_.cancel();
    returns_job_.cancel();
  }
}

// Deletes no widget itself; its callers go on to clear_content. The pointers are cleared by hand
// because deleteLater keeps the old pages alive for a while, and a QPointer turns null only on
// real destruction.
void SalesHistoryTab::leave_tab() {
  // The pages of the tab left go with the next clear_content.
  typed_page_ = nullptr;
  zakat_page_ = nullptr;
  returns_page_ = nullptr;
  // A late result of the tab left must not land on the next one.
  load_job_.cancel();
  grouped_.cancel();
  zakat_job_.cancel();
  returns_job_.cancel();
}

void SalesHistoryTab::show_refusal() {
  leave_tab();
  // No tab is current, so a late dashboard result is not drawn. reload_tab turns -1 into the
  // dashboard, whose own permission check leads back here.
  active_tab_ = -1;
  tab_bar_->set_none_active();
  clear_content();
  add_refusal_notice(content_view_);
}

void SalesHistoryTab::set_active(const QString& text) { tab_bar_->set_active(text); }

// Widgets removed by this call are still alive when it ends, so their scale records are dropped by
// the next call, not this one.
void SalesHistoryTab::clear_content() {
  // Records of widgets gone with an earlier page are dropped, so reloading never grows them.
  std::erase_if(_scale_widgets, [](const ScaleWidgetRecord& r) { return r.widget.isNull(); });
  std::erase_if(_scale_custom_tables, [](const ScaleTableRecord& r) { return r.table.isNull(); });
  // Direct children are enough, since deeper widgets are destroyed with their parents. The layout
  // is not a widget and stays for the next page.
  const auto children =
      content_view_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
  for (QWidget* child : children) {
    // Taken out of the layout and hidden at once, so that the old page does not share the area
    // with the new one until it is deleted.
    content_layout_->removeWidget(child);
    child->hide();
    // The pressed button may be among them: destroyed once its handler has returned.
    child->deleteLater();
  }
}

void SalesHistoryTab::add_centred_label(const QString& text, int point_size, bool bold) {
  auto* label = new QLabel(text, content_view_);
  label->setFont(cairo_font(point_size, bold));
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  ui_style::set_text_color(label, kHeadingText);
  content_layout_->addWidget(label, 1);
}

// reload_tab passes active_tab_ back in, so each case number must equal the index its page stores
// there. Any other index leaves the screen unchanged.
void SalesHistoryTab::open_tab(int index) {
  switch (index) {
    case 0:
      return show_dashboard();
    case 1:
      return show_sales_reports();
    case 2:
      return show_purchases_report();
    case 3:
      return show_zakat_report();
    case 4:
      return show_returns();
    case 5:
      return show_profits_report();
    case 6:
      return show_cashier_reports();
    case 7:
      return show_inventory_reports();
    default:
      return;
  }
}

void SalesHistoryTab::show_dashboard() {
  if (!allowed()) return show_refusal();
  // load_job_ is missing from this list because starting it below replaces a dashboard load still
  // running.
  grouped_.cancel();
  zakat_job_.cancel();
  returns_job_.cancel();
  // Set before the load starts, as the result callback compares against it.
  active_tab_ = kDashboardTab;
  set_active(_(QStringLiteral("rpt_tab_dashboard")));
  clear_content();
  loading_ = new reports::LoadingPanel(content_view_, _(QStringLiteral("rpt_loading_dashboard")));
  connect(loading_, &reports::LoadingPanel::cancel_requested, this, &SalesHistoryTab::cancel_load);
  content_layout_->addWidget(loading_, 1);

  // The filter and the clock are read once, here, for the whole load.
  const reports::ReportPeriod period =
      reports::report_period(filter_, clock::now(), reports::PeriodForm::dashboard);
  // The first function is the background part: it has its own copy of the period, so a later
  // filter change cannot alter a running read, and it touches no widget. The other two receive the
  // result and the progress and do touch widgets.
  load_job_.start<reports::DashboardData>(
      [period](JobControl& job) {
        return reports::fetch_dashboard_data(
            [&job] { return job.connect(); }, period,
            [&job](int done, int total) { job.progress(done, total); });
      },
      [this](reports::DashboardData data) {
        // Drawn only while the dashboard is the tab shown and no newer load started.
        if (active_tab_ == kDashboardTab) _render_dashboard_ui(data);
      },
      [this](int done, int total) {
        // loading_ becomes null when the panel is destroyed, so progress arriving after that is
        // ignored.
        if (loading_) loading_->set_progress(done, total);
      });
}

void SalesHistoryTab::cancel_load() {
  // A Cancel that comes after the load has ended must not replace the finished dashboard with the
  // cancelled note.
  if (!load_job_.running()) return;
  load_job_.cancel();
  show_cancelled();
}

// The custom days stay stored, so the period bar built next still shows them beside the quick
// period.
void SalesHistoryTab::set_active_filter(const QString& key) {
  filter_.current_filter = key;
  reload_tab();
}

void SalesHistoryTab::reload_tab() {
  // A period was chosen, so the keyboard should return to the period bar and not to a sub-report
  // button.
  focus_sub_report_ = false;
  open_tab(active_tab_ < 0 ? kDashboardTab : active_tab_);
}

// Both entries are checked before anything is stored. With "2024-01-05" and "2024-02-30", the
// first day passes and the second does not exist, so filter_ keeps its old period and the second
// entry gets the keyboard.
void SalesHistoryTab::apply_custom_filter() {
  if (!filter_bar_) return;
  QLineEdit* entries[] = {filter_bar_->from_date_ent(), filter_bar_->to_date_ent()};
  QString days[2];
  for (int i = 0; i < 2; ++i) {
    const auto day = reports::custom_date_text(entries[i]->text());
    if (!day) {
      // Nothing changes: the filter keeps its period and the entry keeps the typed text.
      show_warning(window(), _(QStringLiteral("rpt_invalid_date_title")),
                   isolated_dates(_(QStringLiteral("rpt_invalid_date"))));
      // Focus and selection together let the next keystroke replace the wrong date.
      entries[i]->setFocus();
      entries[i]->selectAll();
      return;
    }
    days[i] = *day;
  }
  filter_.current_filter = QString::fromLatin1(reports::kCustomFilter);
  filter_.custom_date_from = days[0];
  filter_.custom_date_to = days[1];
  reload_tab();
}

QPixmap SalesHistoryTab::_generate_stat_icon(const QString& kind, const QString& color, int size) {
  return stat_icons_.icon(kind, color, size);
}

// Used for the finished and the cancelled dashboard alike, after clear_content. The returned
// column belongs to the scrolled inner widget, so callers take column->parentWidget() as the
// parent for what they add.
QVBoxLayout* SalesHistoryTab::dashboard_page() {
  const ScrollFrame scroll = transparent_scroll(content_view_, QStringLiteral("scroll_frame"),
                                                QStringLiteral("scroll_inner"));
  QWidget* inner = scroll.inner;
  auto* column = new QVBoxLayout(inner);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  content_layout_->addWidget(scroll.area, 1);

  // The bar is new each time and takes its state from filter_, so text typed but not applied is
  // not carried over.
  filter_bar_ = new reports::DashboardFilterBar(inner, is_ltr_, filter_.current_filter,
                                                filter_.custom_date_from, filter_.custom_date_to,
                                                clock::today_text(), scale_registrar());
  connect(filter_bar_, &reports::DashboardFilterBar::quick_filter_chosen, this,
          &SalesHistoryTab::set_active_filter);
  connect(filter_bar_, &reports::DashboardFilterBar::search_requested, this,
          &SalesHistoryTab::apply_custom_filter);
  column->addWidget(filter_bar_);
  column->addSpacing(15);
  return column;
}

void SalesHistoryTab::_render_dashboard_ui(const reports::DashboardData& data) {
  clear_content();
  QVBoxLayout* column = dashboard_page();
  // The entries show the day the figures were read when no day is stored.
  const QString day = data.now.date().toString(QStringLiteral("yyyy-MM-dd"));
  // Only the entry text is filled; filter_ keeps its empty day. For figures read on 2024-03-09 an
  // empty start shows "2024-03-09", and pressing search then stores that day as a custom date.
  if (filter_.custom_date_from.isEmpty()) filter_bar_->from_date_ent()->setText(day);
  if (filter_.custom_date_to.isEmpty()) filter_bar_->to_date_ent()->setText(day);
  cards_ = new reports::DashboardCards(column->parentWidget(), is_ltr_, data, stat_icons_,
                                       scale_registrar());
  column->addWidget(cards_);
  column->addStretch(1);
  // Widgets made after the last resize take the page's present scale at once.
  apply_live_scale(_scale_current, _scale_current_h);

  // The keyboard stays on the period bar, on what was just chosen.
  int active = -1;
  // Stays at -1 when no quick period is active; the search button then takes the keyboard.
  for (int i = 0; i < static_cast<int>(reports::kQuickFilterKeys.size()); ++i) {
    if (filter_bar_->quick_active(i)) active = i;
  }
  if (isVisible()) {
    ui::return_focus(active >= 0 ? filter_bar_->quick_button(active)
                                 : filter_bar_->search_button());
  }
}

// active_tab_ still names the dashboard, so choosing a period on this bar starts the load again.
void SalesHistoryTab::show_cancelled() {
  clear_content();
  QVBoxLayout* column = dashboard_page();
  auto* note = new QLabel(_(QStringLiteral("rpt_load_cancelled")), column->parentWidget());
  note->setObjectName(QStringLiteral("load_cancelled"));
  note->setFont(cairo_font(15));
  note->setWordWrap(true);
  note->setAlignment(Qt::AlignCenter);
  ui_style::set_text_color(note, kHeadingText);
  column->addWidget(note);
  column->addStretch(1);
  if (isVisible()) filter_bar_->search_button()->setFocus();
}

}  // namespace pos
