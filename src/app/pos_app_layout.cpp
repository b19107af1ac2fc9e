// The fixed frame of the main window: sync bar, sidebar with the employee's entries, logout and
// user block, and the content area; plus the sidebar width that follows the window.
#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "app/pos_app.h"
#include "core/db.h"
#include "core/display_translation.h"
#include "core/plugins.h"
#include "core/translator.h"
#include "ui/colors.h"
#include "ui/fonts.h"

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

void POSApp::_load_nav_icons() {
  // Beside the executable, whatever the working directory.
  const QDir dir(QDir(get_app_base_dir()).filePath(QStringLiteral("assets/nav_icons")));
  for (const QString& name : nav_icon_names()) {
    QPixmap pixmap;
    if (pixmap.load(dir.filePath(name + QStringLiteral(".png")))) {
      nav_icons_.insert(name, QIcon(pixmap));
    } else {
      nav_icons_.insert(name, QIcon());
    }
  }
}

int POSApp::_compute_sidebar_width(int window_width) const {
  return compute_sidebar_width(sidebar_content_width_, window_width);
}

QList<QPushButton*> POSApp::nav_buttons() const {
  QList<QPushButton*> result;
  for (const auto& button : nav_buttons_) {
    if (button) result.append(button);
  }
  return result;
}

void POSApp::create_layout() {
  ++layout_generation_;
  // Destroyed pieces of an earlier layout leave their slots in the root layout.
  auto* body = new QWidget(central_);
  body_ = body;
  root_layout_->insertWidget(0, body, 1);
  if (is_plugin_enabled("cloud_sync")) create_sync_bar();

  const bool ltr = is_ltr();
  nav_buttons_.clear();
  std::vector<NavEntry> menu_items = visible_entries(user_data_, is_plugin_enabled("web_orders"));
  build_sidebar(menu_items, ltr);

  auto* main_view = new QFrame(body);
  main_view->setObjectName(QStringLiteral("main_view"));
  main_view->setStyleSheet(
      QStringLiteral("QFrame#main_view { background: %1; border-radius: 15px; }")
          .arg(resolve_color({"#f8f9fa", "#1a1a1a"})));
  main_view_ = main_view;
  main_view_layout_ = new QVBoxLayout(main_view);
  main_view_layout_->setContentsMargins(0, 0, 0, 0);
  main_view_layout_->setSpacing(0);

  auto* row = new QHBoxLayout(body);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  auto* content_column = new QVBoxLayout();
  content_column->setContentsMargins(0, 20, 0, 0);
  content_column->addWidget(main_view, 1);
  // Physical sides: the sidebar on the start side, the content area on the end side, 20 pixels
  // from the sidebar and from the window edge.
  if (ltr) {
    row->addWidget(sidebar_);
    row->addSpacing(20);
    row->addLayout(content_column, 1);
    row->addSpacing(20);
  } else {
    row->addSpacing(20);
    row->addLayout(content_column, 1);
    row->addSpacing(20);
    row->addWidget(sidebar_);
  }
  tab_cache_.clear();
}

void POSApp::build_sidebar(const std::vector<NavEntry>& menu_items, bool ltr) {
  int available_height = height();
  // A window asked to maximise may not have its new size yet: it will fill the screen.
  if (available_height < 200 || (windowState() & Qt::WindowMaximized)) {
    if (QScreen* s = screen()) available_height = s->availableGeometry().height();
  }
  // The buttons share what the name, the logout button and the user block leave; the sync bar
  // below takes its own height out of the window.
  if (sync_bar_) available_height -= sync_bar_->maximumHeight();
  available_height -= std::max(0, sidebar_fixed_height() - kSidebarReserve);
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
  sidebar_content_width_ = max_text_px + 20 + 10;

  int window_width = width();
  if (window_width < 300) {
    if (QScreen* s = screen()) window_width = s->size().width();
  }
  auto* sidebar = new QFrame(body_);
  sidebar->setObjectName(QStringLiteral("sidebar"));
  sidebar->setStyleSheet(QStringLiteral("QFrame#sidebar { background: #2c3e50; border: 0; }"));
  sidebar->setFixedWidth(_compute_sidebar_width(window_width));
  sidebar_ = sidebar;
  auto* column = new QVBoxLayout(sidebar);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  column->addSpacing(30);
  auto* logo = sidebar_label(
      sidebar, QStringLiteral("dorvane_Core"),
      fitting_px(QStringLiteral("dorvane_Core"), 28, true, sidebar->maximumWidth() - 10), true,
      "#ffffff");
  logo_label_ = logo;
  column->addWidget(logo);
  column->addSpacing(30);

  const Qt::LayoutDirection icon_side = ltr ? Qt::LeftToRight : Qt::RightToLeft;
  for (const auto& entry : menu_items) {
    auto* button = new QPushButton(QStringLiteral("  ") + _(entry.label_key), sidebar);
    button->setFixedHeight(sizing.btn_height);
    button->setCursor(Qt::PointingHandCursor);
    button->setLayoutDirection(icon_side);
    button->setProperty("font_px", sizing.btn_font_size);
    button->setStyleSheet(nav_button_style(sizing.btn_font_size, false, ltr));
    const QIcon icon = nav_icons_.value(entry.icon);
    if (!icon.isNull()) {
      button->setIcon(icon);
      button->setIconSize(QSize(20, 20));
    }
    const QString key = entry.label_key;
    connect(button, &QPushButton::clicked, this, [this, key] { show_page(key); });
    column->addSpacing(sizing.btn_pady);
    column->addWidget(button);
    column->addSpacing(sizing.btn_pady);
    nav_buttons_.append(button);
  }
  column->addStretch(1);

  auto* logout = new QPushButton(QStringLiteral("  ") + _("logout"), sidebar);
  logout->setFixedHeight(roomy ? 45 : 32);
  logout->setCursor(Qt::PointingHandCursor);
  logout->setLayoutDirection(icon_side);
  logout->setStyleSheet(
      QStringLiteral("QPushButton { background: #e74c3c; color: white; border: 0; border-radius: 0;"
                     " font-family: Cairo; font-size: %1px; }"
                     "QPushButton:hover { background: #c0392b; }")
          .arg(sizing.btn_font_size));
  const QIcon logout_icon = nav_icons_.value(QStringLiteral("logout"));
  if (!logout_icon.isNull()) {
    logout->setIcon(logout_icon);
    logout->setIconSize(QSize(20, 20));
  }
  connect(logout, &QPushButton::clicked, this, &POSApp::logout);
  logout_btn_ = logout;
  column->addSpacing(roomy ? 20 : 8);
  column->addWidget(logout);
  column->addSpacing(roomy ? 20 : 8);

  auto* user_block = new QWidget(sidebar);
  user_block->setStyleSheet(QStringLiteral("background: transparent;"));
  auto* user_column = new QVBoxLayout(user_block);
  user_column->setContentsMargins(0, 0, 0, 0);
  user_column->setSpacing(4);
  const QString user_line =
      _("user_label").trimmed() + QLatin1Char(' ') + translate_employee_name(user_data_.full_name);
  auto* user_label = sidebar_label(user_block, user_line, 14, false, "#bdc3c7");
  user_label->setWordWrap(true);
  user_column->addWidget(user_label);
  auto* resources = sidebar_label(user_block, QString(), 11, false, "#7f8c8d");
  resource_usage_label_ = resources;
  user_column->addWidget(resources);
  column->addSpacing(roomy ? 10 : 4);
  column->addWidget(user_block);
  column->addSpacing(roomy ? 10 : 4);
  _update_resource_usage();
}

void POSApp::set_active_btn(const QString& clicked_btn_text) {
  const bool ltr = is_ltr();
  for (const auto& button : nav_buttons_) {
    if (!button) continue;
    const bool active = button->text().contains(clicked_btn_text);
    button->setStyleSheet(nav_button_style(button->property("font_px").toInt(), active, ltr));
    button->setProperty("active", active);
  }
}

void POSApp::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  _on_root_configure();
}

void POSApp::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  _on_root_configure();
}

void POSApp::_on_root_configure() {
  // Each event restarts the wait: one recalculation per burst, 120 ms after the last.
  if (resize_timer_) resize_timer_->start();
}

void POSApp::_apply_responsive_widths() {
  if (!sidebar_) return;
  const int window_width = width();
  if (window_width < 300) return;
  try {
    sidebar_->setFixedWidth(_compute_sidebar_width(window_width));
  } catch (...) {
  }
  if (!tab_) return;
  const PageSpec* spec = find_page(tab_key_);
  if (!spec || !spec->adjust_width) return;
  try {
    spec->adjust_width(tab_, window_width);
  } catch (...) {
  }
}

}  // namespace pos::app
