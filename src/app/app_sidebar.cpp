#include "app/app_sidebar.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/db.h"
#include "core/display_translation.h"
#include "core/translator.h"
#include "ui/caption.h"
#include "ui/fonts.h"
#include "ui/logic/nav_icons.h"
#include "ui/widget_style.h"

namespace pos::app {

namespace {

QString nav_button_style(int font_px, bool active, bool ltr) {
  return QStringLiteral(
             "QPushButton { background: %1; color: #ecf0f1; border: 0; border-radius: 0;"
             " font-family: Cairo; font-size: %2px; font-weight: bold; text-align: %3;"
             " padding: 0 10px; }"
             "QPushButton:hover { background: %4; }")
      .arg(active ? QStringLiteral("#720eec") : QStringLiteral("transparent"))
      .arg(font_px)
      .arg(ltr ? QStringLiteral("left") : QStringLiteral("right"))
      .arg(active ? QStringLiteral("#720eec") : QStringLiteral("#34495e"));
}

QLabel* sidebar_label(QWidget* parent, const QString& text, int px, bool bold,
                      const QString& color) {
  auto* label = new QLabel(text, parent);
  label->setFont(cairo_font_px(px, bold));
  label->setAlignment(Qt::AlignCenter);
  label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color));
  return label;
}

// What button_sizing sets aside for everything in the sidebar but the page buttons.
constexpr int kSidebarReserve = 280;

// The largest pixel size up to `px` at which `text` fits `width`; 14 at least.
int fitting_px(const QString& text, int px, bool bold, int width) {
  for (; px > 14; --px) {
    if (QFontMetrics(cairo_font_px(px, bold)).horizontalAdvance(text) <= width) break;
  }
  return px;
}

// The sidebar's parts other than the page buttons, at their roomiest: gaps and the name, the
// logout button with its gaps, and the user block with two lines for a long name.
int sidebar_fixed_height() {
  const int name = QFontMetrics(cairo_font_px(28, true)).height();
  const int user = QFontMetrics(cairo_font_px(14, false)).height() * 2;
  const int resources = QFontMetrics(cairo_font_px(11, false)).height();
  return 30 + name + 30 + (20 + 45 + 20) + (10 + user + 4 + resources + 10);
}

}  // namespace

QHash<QString, QIcon> load_nav_icons() {
  QHash<QString, QIcon> icons;
  for (const QString& name : nav_icon_names()) {
    const QImage image = read_nav_icon(name);
    icons.insert(name, image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
  }
  return icons;
}

AppSidebar::AppSidebar(QWidget* parent, const UserData& user, const QHash<QString, QIcon>& icons,
                       const Layout& layout)
    : QFrame(parent), ltr_(layout.ltr) {
  setObjectName(QStringLiteral("sidebar"));
  setStyleSheet(QStringLiteral("QFrame#sidebar { background: #2c3e50; border: 0; }"));
  build(user, icons, layout);
}

int AppSidebar::compute_width(int window_width) const {
  return compute_sidebar_width(content_width_, window_width);
}

void AppSidebar::apply_window_width(int window_width) {
  setFixedWidth(compute_width(window_width));
}

void AppSidebar::build(const UserData& user, const QHash<QString, QIcon>& icons,
                       const Layout& layout) {
  const auto& menu_items = layout.entries;
  const int available_height =
      layout.available_height - std::max(0, sidebar_fixed_height() - kSidebarReserve);
  const ButtonSizing sizing = button_sizing(available_height, static_cast<int>(menu_items.size()));
  const bool roomy = sizing.btn_height >= 40;

  int max_text_px = 120;
  try {
    // Measured in points, drawn in pixels: the measure is a little wider than the text.
    QFont measure(QStringLiteral("Cairo"), sizing.btn_font_size, QFont::Bold);
    const QFontMetrics metrics(measure);
    max_text_px = 100;
    if (!menu_items.empty()) {
      max_text_px = 0;
      for (const auto& entry : menu_items) {
        max_text_px = std::max(
            max_text_px, metrics.horizontalAdvance(QStringLiteral("  ") + _(entry.label_key)));
      }
    }
    max_text_px =
        std::max(max_text_px, metrics.horizontalAdvance(QStringLiteral("  ") + _("logout")));
  } catch (...) {
    max_text_px = 120;
  }
  content_width_ = max_text_px + 20 + 10;
  setFixedWidth(compute_width(layout.window_width));

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  column->addSpacing(30);
  auto* logo = sidebar_label(
      this, QStringLiteral("dorvane_Core"),
      fitting_px(QStringLiteral("dorvane_Core"), 28, true, maximumWidth() - 10), true, "#ffffff");
  column->addWidget(logo);
  column->addSpacing(30);

  const Qt::LayoutDirection icon_side = ltr_ ? Qt::LeftToRight : Qt::RightToLeft;
  for (const auto& entry : menu_items) {
    auto* button = new QPushButton(ui::caption(QStringLiteral("  ") + _(entry.label_key)), this);
    button->setCursor(Qt::PointingHandCursor);
    button->setLayoutDirection(icon_side);
    button->setProperty("font_px", sizing.btn_font_size);
    button->setStyleSheet(nav_button_style(sizing.btn_font_size, false, ltr_));
    ui_style::hold_height(button, sizing.btn_height);
    const QIcon icon = icons.value(entry.icon);
    if (!icon.isNull()) {
      button->setIcon(icon);
      button->setIconSize(QSize(20, 20));
    }
    const QString key = entry.label_key;
    connect(button, &QPushButton::clicked, this, [this, key] { emit page_requested(key); });
    column->addSpacing(sizing.btn_pady);
    column->addWidget(button);
    column->addSpacing(sizing.btn_pady);
    nav_buttons_.append(button);
  }
  column->addStretch(1);

  auto* logout = new QPushButton(ui::caption(QStringLiteral("  ") + _("logout")), this);
  logout->setCursor(Qt::PointingHandCursor);
  logout->setLayoutDirection(icon_side);
  logout->setStyleSheet(
      QStringLiteral("QPushButton { background: #e74c3c; color: white; border: 0; border-radius: 0;"
                     " font-family: Cairo; font-size: %1px; }"
                     "QPushButton:hover { background: #c0392b; }")
          .arg(sizing.btn_font_size));
  ui_style::hold_height(logout, roomy ? 45 : 32);
  const QIcon logout_icon = icons.value(QStringLiteral("logout"));
  if (!logout_icon.isNull()) {
    logout->setIcon(logout_icon);
    logout->setIconSize(QSize(20, 20));
  }
  connect(logout, &QPushButton::clicked, this, &AppSidebar::logout_requested);
  logout_btn_ = logout;
  column->addSpacing(roomy ? 20 : 8);
  column->addWidget(logout);
  column->addSpacing(roomy ? 20 : 8);

  auto* user_block = new QWidget(this);
  user_block->setStyleSheet(QStringLiteral("background: transparent;"));
  auto* user_column = new QVBoxLayout(user_block);
  user_column->setContentsMargins(0, 0, 0, 0);
  user_column->setSpacing(4);
  const QString user_line =
      _("user_label").trimmed() + QLatin1Char(' ') + translate_employee_name(user.full_name);
  auto* user_label = sidebar_label(user_block, user_line, 14, false, "#bdc3c7");
  user_label->setWordWrap(true);
  user_column->addWidget(user_label);
  auto* resources = sidebar_label(user_block, QString(), 11, false, "#7f8c8d");
  resource_usage_label_ = resources;
  user_column->addWidget(resources);
  column->addSpacing(roomy ? 10 : 4);
  column->addWidget(user_block);
  column->addSpacing(roomy ? 10 : 4);
}

void AppSidebar::set_active_btn(const QString& clicked_btn_text) {
  for (const auto& button : nav_buttons_) {
    if (!button) continue;
    // The button holds its text as ui::caption made it.
    const bool active = button->text().contains(ui::caption(clicked_btn_text));
    button->setStyleSheet(nav_button_style(button->property("font_px").toInt(), active, ltr_));
    button->setProperty("active", active);
  }
}

void AppSidebar::set_resource_usage(const QString& text) {
  if (resource_usage_label_) resource_usage_label_->setText(text);
}

QList<QPushButton*> AppSidebar::nav_buttons() const {
  QList<QPushButton*> result;
  for (const auto& button : nav_buttons_) {
    if (button) result.append(button);
  }
  return result;
}

}  // namespace pos::app
