/*
 * Builds the row of report tabs and keeps their look in step with the chosen tab and the
 * appearance mode. The constructor makes one button for each entry of kReportTabs, and its
 * position there is the index used in buttons_, in active_ and in the tab_clicked signal. Changes
 * of look go through apply_look, which records the state, sets the colours and picks the picture
 * from a cache shared by the whole process. A press only emits the signal; the owner must call
 * set_active to move the highlight.
 */
#include "reports/report_tab_bar.h"

#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QPushButton>

#include "core/db.h"
#include "core/translator.h"
#include "platform/logic/print_image.h"
#include "ui/caption.h"
#include "ui/colors.h"
#include "ui/fonts.h"
#include "ui/logic/nav_icons.h"
#include "ui/themed_style.h"
#include "ui/widget_style.h"

namespace pos::reports {

namespace {

constexpr int kIconSize = 18;
const ColorPair kInactiveFill("#e0e0e0", "#2b2b2b");
const ColorPair kInactiveText("#2c3e50", "#ecf0f1");
const ColorPair kHoverFill("#d0d0d0", "#3b3b3b");

// The optional tells "not read yet" from "read, with some pictures missing". It starts empty, so
// no QPixmap is made before the first tab bar asks for one.
std::optional<ReportIcons>& icons_cache() {
  static std::optional<ReportIcons> cache;
  return cache;
}

std::optional<QPixmap> read_icon(const QString& name) {
  const QImage image = read_nav_icon(name);
  if (image.isNull()) return std::nullopt;
  // A failed resize counts as a missing picture, so the tab falls back to its label alone.
  try {
    return QPixmap::fromImage(platform::resize_lanczos(image, kIconSize, kIconSize));
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace

const ReportIcons& _load_report_icons() {
  auto& cache = icons_cache();
  if (cache) return *cache;
  ReportIcons icons;
  for (const ReportTab& tab : kReportTabs) {
    const QString stem = QString::fromLatin1(tab.file_stem);
    std::optional<TabIcon> icon;
    if (auto white = read_icon(stem)) {
      const QString dark_name = stem + QStringLiteral("_dark");
      // With no dark file the white picture serves both looks. A dark file that exists but cannot
      // be read leaves the tab without any picture.
      if (!QFileInfo::exists(nav_icon_path(dark_name))) {
        icon = TabIcon{*white, *white};
      } else if (auto dark = read_icon(dark_name)) {
        icon = TabIcon{*white, *dark};
      }
    }
    // Stored under the icon key, not the file stem: the returns tab reads "undo" but is found as
    // "rpt_returns". An empty result is stored too, so a failed read is not tried again for each
    // new bar.
    icons[QString::fromLatin1(tab.icon_key)] = icon;
  }
  cache = std::move(icons);
  return *cache;
}

void reset_report_icons_for_tests() { icons_cache().reset(); }

ReportTabBar::ReportTabBar(QWidget* parent, bool is_ltr, const RegisterScale& register_scale)
    : QWidget(parent) {
  setObjectName(QStringLiteral("report_tab_bar"));
  auto* row = new QHBoxLayout(this);
  row->setDirection(is_ltr ? QBoxLayout::LeftToRight : QBoxLayout::RightToLeft);
  row->setContentsMargins(20, 0, 20, 10);
  row->setSpacing(0);
  for (size_t i = 0; i < kReportTabs.size(); ++i) {
    auto* button =
        new QPushButton(ui::caption(_(QString::fromLatin1(kReportTabs[i].label_key))), this);
    button->setObjectName(QString::fromLatin1(kReportTabs[i].icon_key));
    button->setFont(cairo_font(13, true));
    button->setCursor(Qt::PointingHandCursor);
    button->setIconSize(QSize(kIconSize, kIconSize));
    ui_style::hold_height(button, 38);
    // The picture stands on the start side of the label.
    button->setLayoutDirection(is_ltr ? Qt::LeftToRight : Qt::RightToLeft);
    const int index = static_cast<int>(i);
    connect(button, &QPushButton::clicked, this, [this, index] { emit tab_clicked(index); });
    row->addSpacing(3);
    row->addWidget(button);
    row->addSpacing(3);
    // Both lists must grow before apply_look below, which indexes them.
    buttons_.push_back(button);
    active_.push_back(false);
    if (register_scale) register_scale(button, 38, std::nullopt, 13, true);
    apply_look(index, false);
  }
  row->addStretch(1);
}

void ReportTabBar::set_active(const QString& text) {
  // An empty text is contained in any label, so it would make each tab look active.
  for (int i = 0; i < count(); ++i) apply_look(i, buttons_[i]->text().contains(text));
}

void ReportTabBar::set_none_active() {
  for (int i = 0; i < count(); ++i) apply_look(i, false);
}

QPixmap ReportTabBar::icon_shown(int index) const {
  return buttons_.at(index)->icon().pixmap(kIconSize, kIconSize);
}

bool ReportTabBar::event(QEvent* event) {
  // A live switch of the appearance mode: inactive tabs take the other picture.
  if (event->type() == mode_change_event_type()) {
    // Passes the recorded state back in, so the highlight stays where it was and only colours and
    // pictures are chosen anew.
    for (int i = 0; i < count(); ++i) apply_look(i, active_[i]);
    return true;
  }
  return QWidget::event(event);
}

void ReportTabBar::apply_look(int index, bool active) {
  QPushButton* button = buttons_.at(index);
  active_[index] = active;
  // The pairs fill %1 to %3 in order: background, text, hover. The hover fill is the same for
  // active and inactive tabs.
  set_themed_style(button,
                   QStringLiteral("QPushButton { background: %1; color: %2; border: none; "
                                  "border-radius: 10px; padding: 0 14px; }"
                                  "QPushButton:hover { background: %3; }"),
                   {active ? ColorPair(kAccentColor) : kInactiveFill,
                    active ? ColorPair("white") : kInactiveText, kHoverFill});
  const auto& icons = _load_report_icons();
  const auto it = icons.find(QString::fromLatin1(kReportTabs[index].icon_key));
  if (it == icons.end() || !it->second) {
    // Clears the icon explicitly, so that a picture set earlier does not remain.
    button->setIcon(QIcon());
    return;
  }
  // The dark picture only for an inactive tab on the light background.
  const bool white = active || is_dark_mode();
  button->setIcon(QIcon(white ? it->second->white : it->second->dark));
}

}  // namespace pos::reports
