#include "settings/addons_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>
#include <exception>
#include <utility>

#include "car_parts/car_parts_catalog_tab.h"
#include "core/plugins.h"
#include "core/translator.h"
#include "restaurant/restaurant_tables_tab.h"
#include "settings/cloud_sync_page.h"
#include "settings/flexy_settings_page.h"
#include "settings/logic/settings_subtabs.h"
#include "settings/settings_style.h"
#include "settings/settings_tab.h"
#include "settings/special_products_page.h"
#include "ui/caption.h"
#include "ui/fonts.h"
#include "ui/widget_style.h"

namespace pos::settings_ui {
namespace {

QHash<QString, PageBuilder>& builder_overrides() {
  static QHash<QString, PageBuilder> overrides;
  return overrides;
}

PageBuilder addon_builder(const QString& key) {
  if (PageBuilder build = builder_overrides().value(key)) return build;
  static const std::pair<const char*, PageBuilder> kBuilders[] = {
      {"cloud", &show_cloud_sync_tab},
      {"special", &show_special_products_tab},
      {"flexy", &show_flexy_tab},
      {"restaurant_tables", &show_restaurant_tables_tab},
      {"car_parts_catalog", &show_car_parts_catalog_tab},
  };
  for (const auto& [k, build] : kBuilders) {
    if (key == QLatin1String(k)) return build;
  }
  return nullptr;
}

// Pages of their own classes fill the inner area without margins.
QWidget* embed(QWidget* page) {
  page->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  return page;
}

}  // namespace

void set_addon_builder_for_tests(const QString& key, PageBuilder builder) {
  if (builder) {
    builder_overrides().insert(key, builder);
  } else {
    builder_overrides().remove(key);
  }
}

AddonsPage::AddonsPage(SettingsTab& tab, QWidget* parent) : QWidget(parent), tab_(tab) {
  setObjectName(QStringLiteral("addons_page"));
  keys_ = settings::offered_addon_pages(
      [](const QString& feature) { return is_plugin_enabled(feature); });
  tab_.set_active_addon_subtab(settings::addon_page_to_show(tab_.active_addon_subtab(), keys_));

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  nav_row_ = new QWidget(this);
  nav_row_->setObjectName(QStringLiteral("addons_nav_row"));
  QBoxLayout* row = side_row(tab_.starts_left(), nav_row_);
  row->setContentsMargins(15, 15, 15, 0);
  row->setSpacing(10);
  outer->addWidget(nav_row_);
  inner_content_ = new QWidget(this);
  inner_content_->setObjectName(QStringLiteral("addons_inner_content"));
  inner_layout_ = new QVBoxLayout(inner_content_);
  inner_layout_->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(inner_content_, 1);

  for (const QString& key : keys_) {
    auto* button = new QPushButton(ui::caption(_(settings::addon_label_key(key))), nav_row_);
    button->setObjectName(QStringLiteral("addon_") + key);
    button->setFont(cairo_font(13));
    button->setAutoDefault(false);
    // 140 wide unless the label needs more.
    button->setMinimumSize(140, 36);
    ui_style::hold_height(button, 36);
    connect(button, &QPushButton::clicked, this, [this, key] {
      try {
        _switch_addon(key);
        // The old page took the focus with it: give it to the button just pressed.
        if (QPushButton* pressed = addon_buttons_.value(key))
          pressed->setFocus(Qt::OtherFocusReason);
      } catch (const std::exception& e) {
        // The press ends here; the row keeps working.
        std::fprintf(stderr, "Add-on page error: %s\n", e.what());
      }
    });
    row->addWidget(button);
    addon_buttons_.insert(key, button);
    tab_.register_scale(button, 36, std::nullopt, 13);
  }
  row->addStretch(1);
  paint_buttons(QString());

  if (const std::optional<QString> shown = tab_.active_addon_subtab()) {
    _switch_addon(*shown);
  } else {
    auto* notice = new TextLabel(_(QStringLiteral("addons_none_enabled")), inner_content_);
    notice->setObjectName(QStringLiteral("addons_none_enabled"));
    notice->setFont(cairo_font(14));
    notice->setAlignment(Qt::AlignHCenter);
    inner_layout_->addSpacing(40);
    inner_layout_->addWidget(notice, 0, Qt::AlignHCenter | Qt::AlignTop);
    inner_layout_->addStretch(1);
  }
}

QStringList AddonsPage::keys() const { return keys_; }

void AddonsPage::paint_buttons(const QString& active) {
  for (auto it = addon_buttons_.begin(); it != addon_buttons_.end(); ++it) {
    paint_subtab(it.value(), it.key() == active, ColorPair("#f0f0f0", "#2b2b2b"));
  }
}

void AddonsPage::_switch_addon(const QString& key) {
  tab_.set_active_addon_subtab(key);
  paint_buttons(key);
  // The page on view goes with all its widgets; the press may come from inside it.
  while (QLayoutItem* item = inner_layout_->takeAt(0)) delete item;
  for (QWidget* w : inner_content_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    w->hide();
    w->deleteLater();
  }
  shown_ = nullptr;
  PageBuilder build = addon_builder(key);
  if (!build) return;
  ContentFrameLoan loan(tab_, inner_content_);
  QWidget* page = build(tab_, tab_.content_frame());
  if (!page) return;
  shown_ = page;
  inner_layout_->addWidget(page, 1);
  page->show();
}

QWidget* show_cloud_sync_tab(SettingsTab& tab, QWidget* content) {
  return new CloudSyncPage(tab, content);
}

QWidget* show_special_products_tab(SettingsTab& tab, QWidget* content) {
  return new SpecialProductsPage(tab, content);
}

QWidget* show_flexy_tab(SettingsTab& tab, QWidget* content) {
  return new FlexySettingsPage(tab, content);
}

QWidget* show_restaurant_tables_tab(SettingsTab& tab, QWidget* content) {
  return embed(new restaurant::RestaurantTablesTab(content, tab.user(), tab.cloud_manager()));
}

QWidget* show_car_parts_catalog_tab(SettingsTab& tab, QWidget* content) {
  return embed(new CarPartsCatalogTab(content, tab.user(), tab.cloud_manager()));
}

}  // namespace pos::settings_ui
