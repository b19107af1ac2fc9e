#include "security/employee_stats_dialog.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>
#include <exception>

#include "core/format.h"
#include "core/translator.h"
#include "security/logic/employee_stats.h"
#include "ui/fonts.h"
#include "ui/widget_style.h"
#include "ui/window_fit.h"

namespace pos {

UserStatsDialog::UserStatsDialog(QWidget* parent, const QString& username)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), username_(username) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(_(QStringLiteral("stats_for"), {username_}));
  // Over the window it was opened from, not at the screen's corner.
  // Wide enough that "not logged in yet" stands inside its card with room to spare.
  setGeometry(fit_window_over(parent, 600, 450));
  // Nothing else in the program takes input while the figures are shown.
  setWindowModality(Qt::ApplicationModal);
  is_ltr_ = pos::is_ltr();
  create_widgets();
}

void UserStatsDialog::create_widgets() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(20, 20, 20, 20);
  auto* main = new QFrame(this);
  main->setObjectName(QStringLiteral("stats_main"));
  ui_style::style_panel(main, ColorPair("white", "#242424"), 15);
  outer->addWidget(main);
  auto* col = new QVBoxLayout(main);
  col->setContentsMargins(0, 0, 0, 0);

  auto* header = new QHBoxLayout();
  header->setDirection(is_ltr_ ? QBoxLayout::LeftToRight : QBoxLayout::RightToLeft);
  header->setContentsMargins(20, 20, 20, 10);
  auto* title = new QLabel(_(QStringLiteral("stats_for"), {username_}), main);
  title->setFont(cairo_font(20, true));
  auto* close_btn = new QPushButton(QStringLiteral("✕"), main);
  close_btn->setFixedWidth(30);
  close_btn->setObjectName(QStringLiteral("stats_close"));
  close_btn->setStyleSheet(
      QStringLiteral("QPushButton { background: transparent; color: gray; border: none; }"));
  ui_style::hold_height(close_btn, 30);
  connect(close_btn, &QPushButton::clicked, this, &QWidget::close);
  header->addWidget(title);
  header->addStretch(1);
  header->addWidget(close_btn);
  col->addLayout(header);

  auto* cards = new QWidget(main);
  auto* grid = new QGridLayout(cards);
  // 10 px around the container and 10 px around each card.
  grid->setContentsMargins(20, 20, 20, 20);
  grid->setSpacing(20);
  col->addWidget(cards, 1);

  std::optional<EmployeeStats> stats;
  try {
    stats = load_employee_stats(username_);
  } catch (const std::exception& e) {
    // The window stays with its header and close button.
    std::fprintf(stderr, "Employee statistics failed: %s\n", e.what());
    return;
  }
  if (!stats) return;

  const int first = is_ltr_ ? 0 : 1;
  const int second = 1 - first;
  const QString last_seen =
      stats->last_seen ? *stats->last_seen : _(QStringLiteral("not_logged_yet"));
  create_stat_card(grid, _(QStringLiteral("total_sales")), format_amount(stats->total),
                   QStringLiteral("#2ecc71"), 0, first);
  create_stat_card(grid, _(QStringLiteral("invoices_count")), QString::number(stats->count),
                   QStringLiteral("#720eec"), 0, second);
  create_stat_card(grid, _(QStringLiteral("average_invoice")), format_amount(stats->average),
                   QStringLiteral("#e67e22"), 1, first);
  create_stat_card(grid, _(QStringLiteral("last_seen")), last_seen, QStringLiteral("gray"), 1,
                   second);
}

void UserStatsDialog::create_stat_card(QGridLayout* parent, const QString& label,
                                       const QString& value, const QString& color, int row,
                                       int col) {
  auto* card = new QFrame(parent->parentWidget());
  card->setObjectName(QStringLiteral("stat_card"));
  ui_style::style_panel(card, ColorPair("white", "#242424"), 10, "#eee", 1);
  parent->addWidget(card, row, col);
  parent->setColumnStretch(col, 1);
  parent->setRowStretch(row, 1);

  auto* v = new QVBoxLayout(card);
  v->setContentsMargins(12, 15, 12, 15);
  v->addStretch(1);
  auto* caption = new QLabel(label, card);
  caption->setFont(cairo_font(12));
  caption->setAlignment(Qt::AlignCenter);
  ui_style::set_text_color(caption, "gray");
  v->addWidget(caption);
  v->addSpacing(5);
  auto* figure = new QLabel(value, card);
  figure->setFont(cairo_font(18, true));
  figure->setAlignment(Qt::AlignCenter);
  ui_style::set_text_color(figure, color);
  v->addWidget(figure);
  v->addStretch(1);
  value_labels_ << figure;
}

}  // namespace pos
