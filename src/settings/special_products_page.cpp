/*
 * Builds the special-products page and passes its switch and whitelist to and from the cloud
 * service. Every request takes the same path: the request context is taken from the manager on the
 * calling thread, a lambda given to run_in_background makes the blocking call, and _safe_ui_call
 * brings the outcome back under the tab's guarded pointer. Widgets are touched in that last step
 * alone, and only after their own QPointer has been tested, since the page can be destroyed while
 * a request is under way. A successful add or delete fetches the whole list again instead of
 * editing rows, so the rows drawn are the ones the service returned.
 */
#include "settings/special_products_page.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "cloud/cloud_sync_manager.h"
#include "core/translator.h"
#include "settings/settings_cards.h"
#include "settings/settings_style.h"
#include "settings/settings_tab.h"
#include "ui/fonts.h"
#include "ui/logic/bidi_text.h"
#include "ui/message_box.h"
#include "ui/widget_style.h"

namespace pos::settings_ui {
namespace {

// The owner for an error box, found through the tab and not through the page, so a failure can
// still be reported after the page itself is gone. Null when the tab has been destroyed or is not
// a widget.
QWidget* owner_of(const QPointer<QObject>& tab) {
  auto* widget = qobject_cast<QWidget*>(tab.data());
  return widget ? widget->window() : nullptr;
}

}  // namespace

// Lays out the entry row and an empty list frame, and asks the service for nothing: the list stays
// blank until refresh_whitelist_emails is called, which the page does once the card is in place.
// The reading side is read once here, so a later change of direction needs a new section.
WhitelistSection::WhitelistSection(SettingsTab& tab, QWidget* parent)
    : QWidget(parent), tab_(tab), window_(&tab), from_left_(tab.starts_left()) {
  setObjectName(QStringLiteral("whitelist_section"));
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(20, 15, 20, 15);
  col->setSpacing(10);
  col->addWidget(side_label(_(QStringLiteral("whitelist_emails_title")), 16, true, kTitleText,
                            from_left_, this),
                 0, physical_start(from_left_));
  auto* entry_row_w = new QWidget(this);
  QBoxLayout* entry_row = side_row(from_left_, entry_row_w);
  entry_row->setContentsMargins(0, 0, 0, 0);
  entry_row->setSpacing(10);
  entry_ = new QLineEdit(entry_row_w);
  entry_->setObjectName(QStringLiteral("new_whitelist_email_entry"));
  entry_->setPlaceholderText(_(QStringLiteral("whitelist_email_hint")));
  entry_->setFont(cairo_font(13));
  entry_->setAlignment(physical_start(from_left_) | Qt::AlignVCenter);
  entry_row->addWidget(entry_, 1);
  auto* add = new QPushButton(QStringLiteral("+"), entry_row_w);
  add->setObjectName(QStringLiteral("whitelist_add_btn"));
  add->setFont(cairo_font(18, true));
  // A square as tall as the sign's line, and the entry beside it as tall.
  const int side = std::max(36, QFontMetrics(add->font()).height());
  // A line height of 30 gives the minimum side of 36; a line height of 44 gives 44, so a larger
  // font does not clip the sign.
  add->setFixedWidth(side);
  ui_style::hold_height(entry_, side);
  // Inside a dialog a push button is auto-default unless told otherwise, and Enter in the entry
  // could then press it.
  add->setAutoDefault(false);
  ui_style::style_button(add, kAccent, kAccentHover, ColorPair("white"), 18);
  ui_style::hold_height(add, side);
  connect(add, &QPushButton::clicked, this, &WhitelistSection::add_whitelist_email_ui);
  entry_row->addWidget(add);
  col->addWidget(entry_row_w);
  // Holds nothing but what render_whitelist_emails draws. That method deletes every direct child
  // of this frame, so a lasting widget must not be parented here.
  list_frame_ = new QWidget(this);
  list_frame_->setObjectName(QStringLiteral("whitelist_list_frame"));
  list_layout_ = new QVBoxLayout(list_frame_);
  list_layout_->setContentsMargins(0, 0, 0, 0);
  list_layout_->setSpacing(6);
  col->addWidget(list_frame_);
}

void WhitelistSection::refresh_whitelist_emails() {
  CloudSyncManager* manager = tab_.cloud_manager();
  if (!manager) return;
  // Taken before the work is handed over and captured by value, so the background lambda reaches
  // for neither the tab nor the manager.
  const cloud::RequestContext context = manager->request_context();
  const QPointer<QObject> window = window_;
  const QPointer<WhitelistSection> self(this);
  manager->run_in_background([context, window, self] {
    std::vector<cloud::WhitelistEntry> emails = cloud::get_whitelist_emails(context);
    // The vector is moved into the second lambda, which outlives the first one's locals; capturing
    // it by reference would leave it dangling.
    _safe_ui_call(window, [self, emails = std::move(emails)] {
      // A page left before the answer has nothing to draw into.
      if (self) self->render_whitelist_emails(emails);
    });
  });
}

void WhitelistSection::render_whitelist_emails(const std::vector<cloud::WhitelistEntry>& emails) {
  while (QLayoutItem* item = list_layout_->takeAt(0)) delete item;
  // Emptying the layout deletes only its items, while the widgets remain children of the frame and
  // must be removed here. deleteLater waits for the event loop, so each is hidden first or the old
  // rows would show beside the new ones. Direct children are enough, because labels and buttons go
  // with their row.
  for (QWidget* w : list_frame_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    w->hide();
    w->deleteLater();
  }
  if (emails.empty()) {
    auto* empty = side_label(_(QStringLiteral("whitelist_empty_state")), 12, false,
                             ColorPair("gray"), from_left_, list_frame_);
    empty->setObjectName(QStringLiteral("whitelist_empty_state"));
    list_layout_->addWidget(empty, 0, physical_start(from_left_));
    return;
  }
  for (const cloud::WhitelistEntry& record : emails) {
    auto* row_w = new QWidget(list_frame_);
    row_w->setObjectName(QStringLiteral("whitelist_row"));
    QBoxLayout* row = side_row(from_left_, row_w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto* email = side_label(record.email, 13, false, kTitleText, from_left_, row_w);
    email->setObjectName(QStringLiteral("whitelist_email"));
    // The stretch gives the address all the spare width and so pushes the delete button to the far
    // edge, in line from row to row.
    row->addWidget(email, 1);
    // Without an id there is nothing the service could delete.
    if (!record.id.isEmpty()) {
      auto* remove = new QPushButton(ic(QStringLiteral("🗑")), row_w);
      remove->setObjectName(QStringLiteral("whitelist_delete_btn"));
      remove->setFixedWidth(30);
      remove->setAutoDefault(false);
      ui_style::style_button(remove, ColorPair("transparent"), ColorPair("#fdecea", "#3a2323"),
                             ColorPair("#e74c3c"), 6);
      ui_style::hold_height(remove, 30);
      // A copy of the id, because record refers into a vector that no longer exists by the time
      // the button is clicked.
      const QString id = record.id;
      connect(remove, &QPushButton::clicked, this, [this, id] { delete_whitelist_email_ui(id); });
      row->addWidget(remove);
    }
    list_layout_->addWidget(row_w);
  }
}

// Checks the typed text, sends it off this thread and redraws the list on success. Typing " x@y "
// sends "x@y"; typing "x" brings the warning and no request.
void WhitelistSection::add_whitelist_email_ui() {
  const QString email = entry_->text().trimmed();
  if (email.isEmpty() || !email.contains(QLatin1Char('@'))) {
    show_warning(window(), _(QStringLiteral("warning")),
                 _(QStringLiteral("whitelist_email_invalid")));
    return;
  }
  CloudSyncManager* manager = tab_.cloud_manager();
  if (!manager) return;
  const cloud::RequestContext context = manager->request_context();
  // From here on the name means this guarded pointer and hides QWidget::window(), which the
  // warning above calls.
  const QPointer<QObject> window = window_;
  const QPointer<WhitelistSection> self(this);
  manager->run_in_background([context, window, self, email] {
    const bool ok = cloud::add_whitelist_email(context, email);
    _safe_ui_call(window, [window, self, ok] {
      // Tested before self, because the error needs only the tab: the user hears of a failed add
      // even after leaving the page.
      if (!ok) {
        show_error(owner_of(window), _(QStringLiteral("error")),
                   _(QStringLiteral("whitelist_email_add_failed")));
        return;
      }
      if (!self) return;
      // Cleared only on success, so a refused address stays in the entry for another try.
      self->entry_->clear();
      self->refresh_whitelist_emails();
    });
  });
}

// The row stays on screen until the service has confirmed the deletion and the fresh list is
// drawn; a failure shows an error and leaves the list as it was.
void WhitelistSection::delete_whitelist_email_ui(const QString& email_id) {
  CloudSyncManager* manager = tab_.cloud_manager();
  if (!manager) return;
  const cloud::RequestContext context = manager->request_context();
  const QPointer<QObject> window = window_;
  const QPointer<WhitelistSection> self(this);
  manager->run_in_background([context, window, self, email_id] {
    const bool ok = cloud::delete_whitelist_email(context, email_id);
    _safe_ui_call(window, [window, self, ok] {
      if (!ok) {
        show_error(owner_of(window), _(QStringLiteral("error")),
                   _(QStringLiteral("whitelist_email_delete_failed")));
        return;
      }
      if (self) self->refresh_whitelist_emails();
    });
  });
}

SpecialProductsPage::SpecialProductsPage(SettingsTab& tab, QWidget* parent)
    : QWidget(parent), tab_(tab), window_(&tab), from_left_(tab.starts_left()) {
  setObjectName(QStringLiteral("special_products_page"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(30, 20, 30, 20);
  QVBoxLayout* body = nullptr;
  // page_scroll fills in body, which is null until then, so this call must come before body is
  // used. The widgets below are parented to the scrolled container, not to the page.
  outer->addWidget(page_scroll(this, &body), 1);
  QWidget* container = body->parentWidget();

  auto* title = side_label(_(QStringLiteral("special_products_nav")), 20, true, kTitleText,
                           from_left_, container);
  title->setObjectName(QStringLiteral("special_products_title"));
  body->addWidget(title, 0, physical_start(from_left_));
  body->addSpacing(20);

  CloudSyncManager* manager = tab.cloud_manager();
  // This early return leaves special_switch_ null and starts no request. Past it a manager is
  // known to exist, which load_enabled_state relies on when it uses the pointer without a test.
  if (!manager || !manager->has_store_id()) {
    QLabel* notice = side_wrapped_label(_(QStringLiteral("special_products_no_store")), 13,
                                        ColorPair("#e67e22"), from_left_, container);
    notice->setObjectName(QStringLiteral("special_products_no_store"));
    body->addSpacing(20);
    body->addWidget(notice);
    body->addStretch(1);
    return;
  }

  QFrame* switch_card = settings_card(container, QStringLiteral("special_switch_card"));
  auto* switch_col = new QVBoxLayout(switch_card);
  switch_col->setContentsMargins(20, 15, 20, 15);
  switch_col->setSpacing(5);
  auto* switch_row_w = new QWidget(switch_card);
  QBoxLayout* switch_row = side_row(from_left_, switch_row_w);
  switch_row->setContentsMargins(0, 0, 0, 0);
  switch_row->setSpacing(10);
  special_switch_ = accent_switch(false, switch_row_w);
  special_switch_->setObjectName(QStringLiteral("special_switch"));
  // Off and disabled until the service's state is known, so a click never races it.
  special_switch_->setEnabled(false);
  // Connected to clicked and not to toggled: Qt emits clicked for a user's action but not for
  // setChecked, so loading the state or putting the switch back does not send a request.
  connect(special_switch_, &QCheckBox::clicked, this,
          &SpecialProductsPage::on_special_products_toggle);
  switch_row->addWidget(special_switch_);
  auto* switch_text = side_label(_(QStringLiteral("special_products_enable")), 13, false,
                                 kTitleText, from_left_, switch_row_w);
  switch_row->addWidget(switch_text);
  switch_row->addStretch(1);
  switch_col->addWidget(switch_row_w);
  QLabel* desc = side_wrapped_label(_(QStringLiteral("special_products_desc")), 11,
                                    ColorPair("gray"), from_left_, switch_card);
  switch_col->addWidget(desc);
  body->addWidget(switch_card);
  body->addSpacing(10);
  // Must follow the creation of the switch, since the method takes a guarded copy of
  // special_switch_ as it stands at the call.
  load_enabled_state();

  QFrame* whitelist_card = settings_card(container, QStringLiteral("whitelist_card"));
  auto* whitelist_col = new QVBoxLayout(whitelist_card);
  // No margins here, because the section brings its own 20 and 15.
  whitelist_col->setContentsMargins(0, 0, 0, 0);
  auto* whitelist = new WhitelistSection(tab, whitelist_card);
  whitelist_col->addWidget(whitelist);
  body->addWidget(whitelist_card);
  body->addStretch(1);
  whitelist->refresh_whitelist_emails();
}

// Reads the service's setting and then unlocks the switch. The result is optional: a value moves
// the switch, an empty one leaves its position alone.
void SpecialProductsPage::load_enabled_state() {
  CloudSyncManager* manager = tab_.cloud_manager();
  const cloud::RequestContext context = manager->request_context();
  const QPointer<QCheckBox> sw = special_switch_;
  manager->run_in_background([context, window = window_, sw] {
    const std::optional<bool> enabled = cloud::get_restricted_products_enabled(context);
    _safe_ui_call(window, [sw, enabled] {
      if (!sw) return;
      // Moving the switch here sends nothing: only a click does.
      if (enabled) sw->setChecked(*enabled);
      sw->setEnabled(true);
    });
  });
}

void SpecialProductsPage::on_special_products_toggle() {
  CloudSyncManager* manager = tab_.cloud_manager();
  if (!manager || !special_switch_) return;
  // Qt has already flipped the box when clicked arrives, so this is the position the user wants,
  // not the one being left.
  const bool enabled = special_switch_->isChecked();
  const cloud::RequestContext context = manager->request_context();
  const QPointer<QCheckBox> sw = special_switch_;
  const QPointer<QObject> window = window_;
  manager->run_in_background([context, window, sw, enabled] {
    // Success needs nothing on screen, as the switch already shows the new position; only a
    // refusal goes back to the interface.
    if (cloud::set_restricted_products_enabled(context, enabled)) return;
    _safe_ui_call(window, [window, sw, enabled] {
      // A refused switch-on has enabled true, so the switch returns to off; a refused switch-off
      // returns it to on.
      if (sw) sw->setChecked(!enabled);
      show_error(owner_of(window), _(QStringLiteral("error")),
                 _(QStringLiteral("special_products_save_failed")));
    });
  });
}

}  // namespace pos::settings_ui
