/*
 * Shows the store's web orders as cards under a strip of held ones, and turns what the cards
 * signal into service requests, a print preview or a local sale. refresh_data fetches the list in
 * the background, _render_orders keeps it in orders_ as shared records, and _rerender rebuilds
 * strip and cards from those. Status and hold changes appear at once, go out through
 * _in_background, and are undone when the service does not accept them; busy_orders_ keeps a
 * second such change to the same order out meanwhile. Background work touches no widget: its
 * result returns through _safe_after, where the page is checked for still being there.
 */
#include "web_orders/web_orders_tab.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QThreadPool>
#include <QUrl>
#include <QVBoxLayout>
#include <iostream>

#include "cloud/cloud_sync_manager.h"
#include "core/colon_label.h"
#include "core/db.h"
#include "core/safe_after.h"
#include "core/translator.h"
#include "platform/logic/shell_open.h"
#include "previews/previews.h"
#include "ui/arabic_label.h"
#include "ui/caption.h"
#include "ui/direct_sync_host.h"
#include "ui/fonts.h"
#include "ui/logic/bidi_text.h"
#include "ui/message_box.h"
#include "ui/widget_style.h"
#include "web_orders/logic/web_order_sale.h"
#include "web_orders/order_card.h"

namespace pos::web_orders {

namespace {

constexpr const char* kDefaultEmployee = "موظف";

// One opener for the whole process, created empty on first use. While it is empty, _call_customer
// leaves telephone links to the system.
TelOpener& tel_slot() {
  static TelOpener opener;
  return opener;
}

void print_line(const QString& text) {
  std::cerr << "[web_orders_module] " << text.toStdString() << std::endl;
}

// Out of sight and out of the page at once, destroyed once the event that led here is over
// (a card's own button or a chip may be what asked for the redraw).
void dispose(QLayoutItem* item) {
  // An item without a widget, such as a stretch, has nothing to hide and is only deleted.
  if (QWidget* w = item->widget()) {
    w->hide();
    // Without a parent the widget is no longer found by findChildren, so card_numbers, chip_texts
    // and list_messages stop counting it before it is really destroyed.
    w->setParent(nullptr);
    w->deleteLater();
  }
  // takeAt hands the item to the caller, who must delete it; deleting the item does not delete its
  // widget.
  delete item;
}

QString refresh_caption(bool busy) {
  return (busy ? QStringLiteral("⏳ ") : QStringLiteral("🔄 ")) + _("web_orders_refresh_btn");
}

}  // namespace

// Returns the opener that was in force, so a caller can put it back later. Passing an empty one
// restores the system's handling.
TelOpener set_tel_opener(TelOpener opener) { return std::exchange(tel_slot(), std::move(opener)); }

// create_widgets must run before refresh_data, which uses the button and the list layout straight
// away. An absent user and an empty full name both give the default employee name, which later
// goes into the sale's activity row.
WebOrdersTab::WebOrdersTab(QWidget* parent, const std::optional<UserData>& user_data,
                           CloudSyncManager* cloud_manager)
    : QFrame(parent), cloud_manager_(cloud_manager) {
  setObjectName(QStringLiteral("web_orders_tab"));
  ui_style::style_panel(this, {"#f8f9fa", "#1a1a1a"}, 0);
  employee_name_ = user_data && !user_data->full_name.isEmpty()
                       ? user_data->full_name
                       : QString::fromUtf8(kDefaultEmployee);
  const QString lang = translator().current_language();
  // Only English and French run left to right; any other language gets the mirrored layout. This
  // is decided once, so a page that is already open keeps its direction.
  is_ltr_ = lang == QLatin1String("en") || lang == QLatin1String("fr");
  create_widgets();
  refresh_data();
}

void WebOrdersTab::create_widgets() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  auto* header = new QWidget(this);
  auto* header_layout = new QHBoxLayout(header);
  header_layout->setContentsMargins(20, 20, 20, 20);
  header_layout->setDirection(is_ltr_ ? QBoxLayout::LeftToRight : QBoxLayout::RightToLeft);
  auto* title = new QLabel(_("web_orders_title"), header);
  title->setFont(cairo_font(24, true));
  header_layout->addWidget(title);
  header_layout->addStretch(1);
  refresh_btn_ = new QPushButton(ui::caption(refresh_caption(false)), header);
  refresh_btn_->setObjectName(QStringLiteral("refresh_btn"));
  refresh_btn_->setFont(cairo_font(13, true));
  refresh_btn_->setFixedWidth(130);
  ui_style::style_button(refresh_btn_, "#720eec", {"#5a0bc0", "#5a0bc0"});
  ui_style::hold_height(refresh_btn_, 38);
  connect(refresh_btn_, &QPushButton::clicked, this, &WebOrdersTab::refresh_data);
  header_layout->addWidget(refresh_btn_);
  layout->addWidget(header);

  // Stays in the page permanently; _render_held_strip fills and empties it.
  held_strip_outer_ = new QFrame(this);
  held_strip_outer_->setObjectName(QStringLiteral("held_strip_outer"));
  held_layout_ = new QVBoxLayout(held_strip_outer_);
  held_layout_->setContentsMargins(20, 0, 20, 0);
  held_layout_->setSpacing(0);
  layout->addWidget(held_strip_outer_);

  list_frame_ = new QScrollArea(this);
  list_frame_->setObjectName(QStringLiteral("list_frame"));
  list_frame_->setWidgetResizable(true);
  list_frame_->setFrameShape(QFrame::NoFrame);
  // Created without a parent because setWidget below hands it to the scroll area, which then owns
  // it.
  list_body_ = new QWidget();
  list_body_->setObjectName(QStringLiteral("list_body"));
  list_body_->setStyleSheet(QStringLiteral("#list_body { background: %1; border-radius: 15px; }")
                                .arg(resolve_color({"#ffffff", "#242424"})));
  list_layout_ = new QVBoxLayout(list_body_);
  list_layout_->setContentsMargins(0, 0, 0, 0);
  list_layout_->setSpacing(0);
  // This stretch keeps the cards at the top and must remain the last item. New entries go in at
  // count() - 1: with two cards and the stretch the count is 3, so the next one takes index 2,
  // just before it. _clear_list stops when only the stretch is left.
  list_layout_->addStretch(1);
  list_frame_->setWidget(list_body_);
  auto* list_holder = new QHBoxLayout();
  list_holder->setContentsMargins(20, 0, 20, 20);
  list_holder->addWidget(list_frame_);
  layout->addLayout(list_holder, 1);
}

// Called on the page's side before work is handed over, so a background job uses its own copy and
// has no need to ask the manager.
cloud::RequestContext WebOrdersTab::_context() const {
  return cloud_manager_ ? cloud_manager_->request_context() : cloud::RequestContext{};
}

// The button stays disabled until _render_orders runs. Only the list is cleared here: orders_ and
// the held strip keep the previous orders until a good reply replaces them.
void WebOrdersTab::refresh_data() {
  refresh_btn_->setEnabled(false);
  refresh_btn_->setText(ui::caption(refresh_caption(true)));
  _show_status(_("web_orders_empty"));
  const cloud::RequestContext context = _context();
  // The reply may arrive after the page has been closed; the pointer is null by then and the list
  // is dropped.
  QPointer<WebOrdersTab> self(this);
  // Only the newest fetch is shown; an older one finishing later is dropped.
  loads_.start<OrderList>(
      this, "[web_orders_module] فشل تحميل الطلبيات: ", [context] { return fetch_orders(context); },
      [self](OrderList&& list) {
        if (self) self->_render_orders(std::move(list));
      });
}

// The card references go first, because disposed cards live on until the event loop deletes them,
// and a lookup must not find one of those.
void WebOrdersTab::_clear_list() {
  card_refs_.clear();
  while (list_layout_->count() > 1) dispose(list_layout_->takeAt(0));
}

// A null colour leaves the label's own text colour. The object name is what list_messages searches
// for, and the margins are parameters so that a heading and its detail can sit close together.
void WebOrdersTab::_add_message(const QString& text, int size, const char* color, int top,
                                int bottom) {
  auto* label = new ArabicLabel(list_body_, text);
  label->setObjectName(QStringLiteral("status_label"));
  label->setFont(cairo_font(size));
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignCenter);
  if (color) ui_style::set_text_color(label, color);
  label->setContentsMargins(10, top, 10, bottom);
  list_layout_->insertWidget(list_layout_->count() - 1, label);
}

void WebOrdersTab::_show_status(const QString& text) {
  _clear_list();
  _add_message(text, 15, nullptr, 60, 60);
}

void WebOrdersTab::_render_orders(OrderList&& list) {
  refresh_btn_->setEnabled(true);
  refresh_btn_->setText(ui::caption(refresh_caption(false)));
  _clear_list();
  // A failed load returns before orders_ is touched, so the earlier orders are kept, and a later
  // _rerender, for example after a hold reply, draws them again in place of the message.
  if (list.error) {
    // The heading tells what failed; only a missing answer blames the connection.
    const char* heading = "web_orders_load_error";
    switch (load_failure(list)) {
      case LoadFailure::not_registered:
        heading = "web_orders_not_registered";
        break;
      case LoadFailure::store_unknown:
        heading = "web_orders_store_unknown";
        break;
      case LoadFailure::service:
        heading = "web_orders_service_failed";
        break;
      case LoadFailure::connection:
      case LoadFailure::none:
        break;
    }
    // A missing identity is fully told by its translated heading, so its detail is dropped. When
    // there is a detail, the heading's bottom margin shrinks from 60 to 5 and the detail carries
    // the 60 instead.
    const QString detail = list.not_registered ? QString() : list.error_detail;
    _add_message(_(heading), 15, "#e74c3c", 60, detail.isEmpty() ? 60 : 5);
    if (!detail.isEmpty()) _add_message(detail, 12, "#95a5a6", 0, 60);
    return;
  }
  // Each load makes new records. Requests still running hold the old ones through their shared
  // pointers, so a late reply may change a record that is no longer in this list.
  orders_.clear();
  for (WebOrder& order : list.orders)
    orders_.push_back(std::make_shared<WebOrder>(std::move(order)));
  _rerender();
}

// Unlike the list, the strip has no stretch to keep, so it is emptied completely. With nothing
// held it returns early and stays empty, without even its title.
void WebOrdersTab::_render_held_strip() {
  while (QLayoutItem* item = held_layout_->takeAt(0)) dispose(item);
  // Collected from all orders, without asking is_visible, so a held order has its chip whether or
  // not the list shows a card for it.
  std::vector<std::shared_ptr<WebOrder>> held;
  for (const auto& order : orders_)
    if (order->is_held()) held.push_back(order);
  if (held.empty()) return;
  auto* title =
      new ArabicLabel(held_strip_outer_, QStringLiteral("⏸ ") + _("web_orders_held_strip_title"));
  title->setFont(cairo_font(12, true));
  ui_style::set_text_color(title, "#95a5a6");
  title->setContentsMargins(0, 6, 0, 2);
  held_layout_->addWidget(title, 0, is_ltr_ ? Qt::AlignLeft : Qt::AlignRight);
  auto* chips = new QWidget(held_strip_outer_);
  auto* chips_layout = new QHBoxLayout(chips);
  chips_layout->setContentsMargins(0, 0, 0, 6);
  chips_layout->setSpacing(6);
  chips_layout->setDirection(is_ltr_ ? QBoxLayout::LeftToRight : QBoxLayout::RightToLeft);
  for (const auto& order : held) {
    // The name is isolated so that its own writing direction doesn't shuffle the bracketed order
    // number beside it.
    auto* chip = new QPushButton(ui::caption(in_interface_direction(
                                     isolated(order->customer_name()) + QStringLiteral(" (#") +
                                     order->order_number() + QLatin1Char(')'))),
                                 chips);
    chip->setObjectName(QStringLiteral("held_chip"));
    chip->setFont(cairo_font(12, true));
    chip->setStyleSheet(
        QStringLiteral("QPushButton { background: #fff3cd; color: #856404; border: "
                       "1px solid #f39c12; border-radius: 16px; padding: 0 12px; }"
                       "QPushButton:hover { background: #ffe8a1; }"));
    ui_style::hold_height(chip, 32);
    // Chips exist only for held orders, so a press releases the hold. The captured pointer keeps
    // the record alive even if a reload replaces orders_ in the meantime.
    connect(chip, &QPushButton::clicked, this, [this, order] { _toggle_hold(order); });
    chips_layout->addWidget(chip);
  }
  chips_layout->addStretch(1);
  held_layout_->addWidget(chips);
}

// An order that can't be read costs only its own card: its error card takes the same place in the
// list and the remaining orders are still built. Only WebOrderError is handled here; other
// exceptions reach the caller.
void WebOrdersTab::_build_card_safe(const std::shared_ptr<WebOrder>& order) {
  try {
    auto* card = new OrderCard(list_body_, order, is_ltr_);
    card->setContentsMargins(0, 0, 0, 0);
    // The holder supplies the spacing around the card and becomes its parent. It is the holder
    // that sits in the list layout, so disposing of it destroys the card as well.
    auto* holder = new QWidget(list_body_);
    auto* holder_layout = new QVBoxLayout(holder);
    holder_layout->setContentsMargins(10, 8, 10, 8);
    holder_layout->addWidget(card);
    list_layout_->insertWidget(list_layout_->count() - 1, holder);
    connect(card, &OrderCard::cycle_requested, this, [this, order] { _cycle_status(order); });
    connect(card, &OrderCard::call_requested, this, &WebOrdersTab::_call_customer);
    connect(card, &OrderCard::map_requested, this, &WebOrdersTab::_open_map);
    connect(card, &OrderCard::delete_requested, this, [this, order] { _delete_order(order); });
    connect(card, &OrderCard::hold_requested, this, [this, order] { _toggle_hold(order); });
    connect(card, &OrderCard::print_requested, this, [this, order] { _print_order(order); });
    connect(card, &OrderCard::save_requested, this, [this, order] { _save_as_invoice(order); });
    // Registered last, once the card is complete. If a number occurs twice, the later card
    // replaces the earlier one here, which is why _apply_card_visuals also compares the record.
    card_refs_.insert(order->order_number(), card);
  } catch (const WebOrderError& e) {
    // An order without the field is named "?", so its error card begins with "#?".
    const QString number =
        order->value("order_number").isUndefined() ? QStringLiteral("?") : order->order_number();
    print_line(QStringLiteral("فشل بناء بطاقة الطلبية ") + number + QStringLiteral(": ") +
               e.text());
    auto* holder = new QWidget(list_body_);
    auto* holder_layout = new QVBoxLayout(holder);
    holder_layout->setContentsMargins(10, 8, 10, 8);
    auto* error_card = new QFrame(holder);
    error_card->setObjectName(QStringLiteral("error_card"));
    ui_style::style_panel(error_card, {"#fdecea", "#3a1f1f"}, 12);
    auto* error_layout = new QVBoxLayout(error_card);
    error_layout->setContentsMargins(15, 10, 15, 10);
    auto* text = new ArabicLabel(error_card,
                                 QStringLiteral("#") + number + QStringLiteral(" — ") + e.text());
    text->setFont(cairo_font(13));
    text->setWordWrap(true);
    ui_style::set_text_color(text, "#e74c3c");
    error_layout->addWidget(text);
    holder_layout->addWidget(error_card);
    list_layout_->insertWidget(list_layout_->count() - 1, holder);
  }
}

// Rebuilds strip and list from orders_. It is for changes that may add, remove or move entries; a
// plain status change goes through _apply_card_visuals, which keeps the existing card where it
// can.
void WebOrdersTab::_rerender() {
  _clear_list();
  _render_held_strip();
  bool any = false;
  for (const auto& order : orders_) {
    if (!is_visible(*order)) continue;
    // Set before the card is built, so an error card counts as well, and the empty message appears
    // only when no order is visible.
    any = true;
    _build_card_safe(order);
  }
  if (!any) _add_message(_("web_orders_empty"), 15, nullptr, 60, 60);
}

// Finding the number is not enough: after a reload the same number can belong to a new record, and
// the card then shows that one. In that case, or when there is no card, the whole page is redrawn
// from orders_.
void WebOrdersTab::_apply_card_visuals(const std::shared_ptr<WebOrder>& order) {
  const QPointer<OrderCard> card = card_refs_.value(order->order_number());
  if (!card || card->order() != order) {
    _rerender();
    return;
  }
  card->apply_visuals();
}

// Takes the context now, before the work leaves this thread, and stores it by value in the job.
// Exceptions are caught inside the job because one that escaped a pool thread's function would end
// the program.
void WebOrdersTab::_in_background(std::function<void(const cloud::RequestContext&)> work) {
  const cloud::RequestContext context = _context();
  auto body = [context, work = std::move(work)] {
    try {
      work(context);
    } catch (const std::exception& e) {
      print_line(QStringLiteral("فشل طلب: ") + QString::fromUtf8(e.what()));
    }
  };
  if (cloud_manager_)
    cloud_manager_->run_in_background(body);
  else
    QThreadPool::globalInstance()->start(body);
}

// Shows the next status at once and sends it afterwards. Orders without a number, orders with a
// change still under way and statuses without a successor are left alone.
void WebOrdersTab::_cycle_status(const std::shared_ptr<WebOrder>& order) {
  const QString number = order->order_number();
  if (number.isEmpty() || busy_orders_.contains(number)) return;
  const QString before = order->status();
  const auto next = next_status(before);
  if (!next) return;
  busy_orders_.insert(number);
  // Must be read before set_status overwrites it. The raw value tells a missing status from a
  // given one, so that a refused change can be undone accordingly.
  const QJsonValue raw_before = order->value("wc_status");
  order->set_status(*next);
  _apply_card_visuals(order);
  const QPointer<QObject> target(this);
  const QString status = *next;
  // The job holds the record itself but only a guarded pointer to the page, so closing the page
  // neither invalidates the record nor is held up by the request.
  _in_background([target, order, number, status, raw_before](const cloud::RequestContext& c) {
    const StatusPush push = send_status(c, number, status);
    _safe_after(target, 0, [target, order, number, push, raw_before] {
      auto* page = qobject_cast<WebOrdersTab*>(target.data());
      if (!page) return;
      // Released whatever the reply was, and before the warning below, so the order can be changed
      // again while the message is still open.
      page->busy_orders_.remove(number);
      if (!push.ok) {
        // A status that was missing is put back as an empty text; any other goes back in its text
        // form.
        if (raw_before.isUndefined())
          order->set_status(QString());
        else
          order->set_status(text_form(raw_before));
      }
      page->_apply_card_visuals(order);
      // The service accepted the status but reports that it was not forwarded. The new status
      // stays, and the user only gets the detail.
      if (push.ok && !push.wp_pushed)
        show_warning(page->window(), _("web_orders_diagnostic_title"),
                     _("web_orders_status_push_failed", {push.wp_detail}));
    });
  });
}

// Works like _cycle_status and shares its busy set, so a hold and a status change of one order
// can't overlap. It redraws everything because strip and list both depend on the hold. For an
// order not held, true is set and sent; if that fails, false is put back.
void WebOrdersTab::_toggle_hold(const std::shared_ptr<WebOrder>& order) {
  const QString number = order->order_number();
  if (number.isEmpty() || busy_orders_.contains(number)) return;
  const bool was_held = order->is_held();
  busy_orders_.insert(number);
  order->set_held(!was_held);
  _rerender();
  const QPointer<QObject> target(this);
  _in_background([target, order, number, was_held](const cloud::RequestContext& c) {
    const bool ok = send_hold(c, number, !was_held);
    _safe_after(target, 0, [target, order, number, was_held, ok] {
      auto* page = qobject_cast<WebOrdersTab*>(target.data());
      if (!page) return;
      page->busy_orders_.remove(number);
      if (!ok) order->set_held(was_held);
      page->_rerender();
    });
  });
}

// Nothing is removed in advance: the order stays listed until the service confirms the delete.
void WebOrdersTab::_delete_order(const std::shared_ptr<WebOrder>& order) {
  const QString number = order->order_number();
  if (number.isEmpty()) return;
  if (!ask_yes_no(window(), _("web_orders_delete_btn"), _("web_orders_delete_confirm"))) return;
  const QPointer<QObject> target(this);
  _in_background([target, number](const cloud::RequestContext& c) {
    const bool ok = send_delete(c, number);
    _safe_after(target, 0, [target, number, ok] {
      auto* page = qobject_cast<WebOrdersTab*>(target.data());
      if (!page || !ok) return;
      // Matched by number and not by record, because a reload during the request may have replaced
      // the records.
      std::erase_if(page->orders_, [&](const auto& o) { return o->order_number() == number; });
      page->_rerender();
    });
  });
}

void WebOrdersTab::_call_customer(const QString& phone) {
  try {
    const QString link = tel_link(phone);
    // An opener given through set_tel_opener takes the link in place of the system.
    if (const TelOpener& opener = tel_slot())
      opener(link);
    else
      QDesktopServices::openUrl(QUrl(link));
  } catch (...) {
    // A system without a handler for telephone links: nothing to say.
  }
}

void WebOrdersTab::_open_map(const QString& address) {
  try {
    platform::open_url(map_link(address));
  } catch (...) {
    // No browser: nothing to say.
  }
}

// Builds the receipt directly from the order and writes no sale, so an order can be printed before
// it is saved or without ever being saved.
void WebOrdersTab::_print_order(const std::shared_ptr<WebOrder>& order) {
  try {
    previews::show_receipt_preview(this, printing::build_invoice_document(preview_sale(*order)));
  } catch (const WebOrderError& e) {
    show_error(window(), _("error"), colon_line(_("web_orders_save_error"), e.text()));
  } catch (const std::exception& e) {
    show_error(window(), _("error"),
               colon_line(_("web_orders_save_error"), QString::fromUtf8(e.what())));
  }
}

// Asks, saves locally, then tells the service, in that order: every return before the commit
// leaves the order's status as it was. The save itself runs here and not in the background, so its
// outcome is known before anything is sent.
void WebOrdersTab::_save_as_invoice(const std::shared_ptr<WebOrder>& order) {
  QWidget* owner = window();
  if (!ask_yes_no(owner, _("web_orders_save_btn"), _("web_orders_save_confirm"))) return;
  const QString status = order->status();
  // A second question for orders whose status counts as closed without payment, naming that
  // status, since saving records a cash sale and marks the order completed.
  if (is_closed_unpaid(status) &&
      !ask_yes_no(owner, _("web_orders_save_btn"),
                  _("web_orders_save_closed_confirm",
                    {status_label_and_color(status, order->has_table()).label})))
    return;
  WebSale sale;
  try {
    sale = save_as_invoice([] { return connect_db(); }, *order, employee_name_);
  } catch (const WebOrderError& e) {
    show_error(owner, _("error"), colon_line(_("web_orders_save_error"), e.text()));
    return;
  } catch (const std::exception& e) {
    show_error(owner, _("error"),
               colon_line(_("web_orders_save_error"), QString::fromUtf8(e.what())));
    return;
  }
  // No line carried a SKU, so there is no sale and the order must not be marked completed.
  if (sale.outcome == WebSale::Outcome::NoLines) {
    show_error(owner, _("error"), _("web_orders_save_error"));
    return;
  }
  // Committed (now or by an earlier save): the order is done here whatever follows.
  const bool saved = sale.outcome == WebSale::Outcome::Saved;
  if (saved) nudge_direct_sync(this);
  // Done for an earlier sale too, so pressing Save again on an order already recorded sends the
  // completed status once more, for instance when the first push failed.
  order->set_status(QStringLiteral("completed"));
  _push_completed(order->order_number());
  // A redraw that throws is only printed; otherwise the user would not be told that the sale has
  // been committed.
  try {
    _rerender();
  } catch (const std::exception& e) {
    print_line(QStringLiteral("فشل إعادة عرض الطلبيات: ") + QString::fromUtf8(e.what()));
  }
  if (saved)
    show_info(owner, _("success"), _("web_orders_save_success"));
  else
    show_warning(owner, _("web_orders_save_btn"),
                 _("web_orders_already_recorded", {QString::number(sale.invoice_id)}));
}

// Calls request directly instead of send_status because the raw reply is needed for the failure
// text. Unlike _cycle_status it undoes nothing on failure: the sale exists, so the order stays
// completed here and the user is warned.
void WebOrdersTab::_push_completed(const QString& order_number) {
  const QPointer<QObject> target(this);
  _in_background([target, order_number](const cloud::RequestContext& c) {
    const auto reply =
        request(c, QStringLiteral("POST"), order_path(order_number, QStringLiteral("/status")),
                json::Value::object({{QStringLiteral("status"), "completed"}}));
    const StatusPush push = read_status_reply(reply);
    // Two kinds of trouble share one message: accepted but not forwarded gives wp_detail, while a
    // refusal gives a text such as "HTTP 500 - " followed by the body.
    const QString detail = push.ok ? push.wp_detail : push_failure_detail(reply);
    _safe_after(target, 0, [target, push, detail] {
      auto* page = qobject_cast<WebOrdersTab*>(target.data());
      if (!page || (push.ok && push.wp_pushed)) return;
      show_warning(page->window(), _("web_orders_diagnostic_title"),
                   _("web_orders_completed_push_failed", {detail}));
    });
  });
}

// Read from the widgets and not from orders_, so it tells what is really on the page; error cards
// are not OrderCards and are left out.
QStringList WebOrdersTab::card_numbers() const {
  QStringList out;
  for (const OrderCard* card : list_body_->findChildren<OrderCard*>())
    out << card->order()->order_number();
  return out;
}

// Null when the number has no card at present: unknown, not visible, shown as an error card, or
// cleared during a refresh.
OrderCard* WebOrdersTab::card(const QString& order_number) const {
  return card_refs_.value(order_number).data();
}

QStringList WebOrdersTab::chip_texts() const {
  QStringList out;
  for (const QPushButton* chip : held_strip_outer_->findChildren<QPushButton*>())
    out << chip->text();
  return out;
}

QStringList WebOrdersTab::list_messages() const {
  QStringList out;
  // This search also finds the labels inside normal cards; the name and parent tests leave only
  // page messages and error card texts. The parent can't be null, as each label was found below
  // list_body_.
  for (const QLabel* label : list_body_->findChildren<QLabel*>()) {
    if (label->objectName() == QLatin1String("status_label") ||
        label->parentWidget()->objectName() == QLatin1String("error_card"))
      out << label->text();
  }
  return out;
}

bool WebOrdersTab::refresh_enabled() const { return refresh_btn_->isEnabled(); }

}  // namespace pos::web_orders
