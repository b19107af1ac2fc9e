#pragma once
// The online store's orders as cards: fetched from the cloud service when the page opens and on
// every refresh (the newest fetch wins), kept only in memory, held orders as chips above the
// list. Status, hold and delete go to the cloud service on the manager's threads; Save turns an
// order into a local cash sale once.

#include <QFrame>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/user.h"
#include "ui/latest_load.h"
#include "web_orders/logic/web_order.h"
#include "web_orders/logic/web_order_requests.h"

class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QHBoxLayout;

namespace pos {
class CloudSyncManager;
}

namespace pos::web_orders {

class OrderCard;

// What opens "tel:" links; the default hands them to the desktop.
using TelOpener = std::function<void(const QString& link)>;
// Test seam; an empty opener restores the desktop's. Returns the previous one.
TelOpener set_tel_opener(TelOpener opener);

class WebOrdersTab : public QFrame {
  Q_OBJECT

 public:
  WebOrdersTab(QWidget* parent, const std::optional<UserData>& user_data = std::nullopt,
               CloudSyncManager* cloud_manager = nullptr);

  void refresh_data();

  // For tests: what the page shows.
  QStringList card_numbers() const;
  OrderCard* card(const QString& order_number) const;
  QStringList chip_texts() const;
  QStringList list_messages() const;  // the texts of the list's message labels
  bool refresh_enabled() const;

 private:
  void create_widgets();
  void _show_status(const QString& text);
  void _render_orders(OrderList&& list);
  void _render_held_strip();
  void _build_card_safe(const std::shared_ptr<WebOrder>& order);
  void _rerender();
  void _clear_list();
  void _apply_card_visuals(const std::shared_ptr<WebOrder>& order);
  void _cycle_status(const std::shared_ptr<WebOrder>& order);
  void _toggle_hold(const std::shared_ptr<WebOrder>& order);
  void _delete_order(const std::shared_ptr<WebOrder>& order);
  void _call_customer(const QString& phone);
  void _open_map(const QString& address);
  void _print_order(const std::shared_ptr<WebOrder>& order);
  void _save_as_invoice(const std::shared_ptr<WebOrder>& order);
  void _push_completed(const QString& order_number);
  // Runs `work` on the manager's threads and `done` here while the page lives.
  void _in_background(std::function<void(const cloud::RequestContext&)> work);
  cloud::RequestContext _context() const;
  void _add_message(const QString& text, int size, const char* color, int top, int bottom);

  QString employee_name_;
  QPointer<CloudSyncManager> cloud_manager_;
  bool is_ltr_ = true;
  QSet<QString> busy_orders_;
  std::vector<std::shared_ptr<WebOrder>> orders_;
  QHash<QString, QPointer<OrderCard>> card_refs_;
  LatestLoad loads_;

  QPushButton* refresh_btn_ = nullptr;
  QFrame* held_strip_outer_ = nullptr;
  QVBoxLayout* held_layout_ = nullptr;
  QScrollArea* list_frame_ = nullptr;
  QWidget* list_body_ = nullptr;
  QVBoxLayout* list_layout_ = nullptr;
};

}  // namespace pos::web_orders
