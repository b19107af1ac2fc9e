// Construction of the sales page: its state, direction, icons and grid columns, then the
// layout; and the picture cache shared with the loading workers.
#include "sales/sales_tab.h"

#include <QDir>
#include <QImageReader>
#include <QPalette>
#include <QShortcut>

#include "core/db.h"
#include "core/translator.h"
#include "sales/cart_table.h"
#include "sales/customer_search.h"
#include "sales/product_grid.h"
#include "ui/colors.h"

namespace pos::sales {

const std::array<std::pair<const char*, const char*>, 3> SalesTab::FLEXY_OPERATOR_LABELS = {{
    {"mobilis", "Mobilis"},
    {"djezzy", "Djezzy"},
    {"ooredoo", "Ooredoo"},
}};

SalesTab::SalesTab(QWidget* parent, std::function<void()> refresh, std::optional<UserData> user)
    : QFrame(parent), refresh_callback(std::move(refresh)) {
  setObjectName(QStringLiteral("SalesTab"));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, resolve_qcolor({"#f8f9fa", "#1a1a1a"}));
  setPalette(pal);

  if (user && !(user->id == 0 && user->username.isEmpty() && user->full_name.isEmpty() &&
                user->role.isEmpty() && user->permissions.isEmpty())) {
    user_data = *user;
  } else {
    user_data.full_name = QStringLiteral("موظف");
  }

  is_ltr = pos::is_ltr();
  SIDE_START = is_ltr ? QStringLiteral("left") : QStringLiteral("right");
  SIDE_END = is_ltr ? QStringLiteral("right") : QStringLiteral("left");
  ANCHOR_START = is_ltr ? QStringLiteral("w") : QStringLiteral("e");
  _load_icons();
  _init_live_scaling(1366);
  create_widgets();
}

SalesTab::~SalesTab() = default;

QString SalesTab::employee_name() const {
  return user_data.full_name.isEmpty() ? QStringLiteral("موظف") : user_data.full_name;
}

QString SalesTab::get_store_setting(const QString& key) const { return get_setting(key); }

void SalesTab::select_customer(const QString& name, const QString& price_type) {
  customer_search_->select(name, price_type);
}

void SalesTab::_load_icons() {
  const QDir folder(QDir(get_app_base_dir()).filePath(QStringLiteral("assets/nav_icons")));
  for (const char* name : {"cart", "undo", "trash", "hold"}) {
    QImageReader reader(folder.filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
    const QImage image = reader.read();
    // A missing or unreadable file leaves its widget with text only.
    icons.insert(QString::fromLatin1(name),
                 image.isNull() ? QPixmap()
                                : QPixmap::fromImage(image.scaled(20, 20, Qt::KeepAspectRatio,
                                                                  Qt::SmoothTransformation)));
  }
}

}  // namespace pos::sales
