#include "cloud_ui/auto_sync_panel.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "cloud/cloud_sync_manager.h"
#include "core/translator.h"
#include "ui/caption.h"
#include "ui/fonts.h"
#include "ui/option_menu.h"
#include "ui/themed_style.h"

namespace pos::cloud_ui {

namespace {

constexpr const char* kIntervalKeys[7] = {"sync_direct", "sync_5min",   "sync_15min", "sync_30min",
                                          "sync_1hour",  "sync_12hour", "sync_1day"};

// A transparent row filling the width, its controls against the edge the language starts
// reading from.
QBoxLayout* start_row(QWidget* parent, QVBoxLayout* rows) {
  auto* row = new QWidget(parent);
  auto* line = new QHBoxLayout(row);
  line->setDirection(is_ltr() ? QBoxLayout::LeftToRight : QBoxLayout::RightToLeft);
  line->setContentsMargins(10, 0, 10, 0);
  line->setSpacing(10);
  rows->addWidget(row);
  return line;
}

}  // namespace

const int AutoSyncPanel::kIntervals[7] = {0, 300, 900, 1800, 3600, 43200, 86400};

AutoSyncPanel::AutoSyncPanel(CloudSyncManager* manager, QWidget* parent,
                             std::function<void(const SyncLogLine&)> log_callback)
    : QFrame(parent), manager_(manager) {
  setObjectName(QStringLiteral("auto_sync_panel"));
  if (manager_ && log_callback) {
    manager_->set_log_callback(this, std::move(log_callback));
    logging_ = true;
  }
  const QFont font = cairo_font(13);
  auto* rows = new QVBoxLayout(this);
  rows->setContentsMargins(20, 10, 20, 10);
  rows->setSpacing(20);

  QBoxLayout* first = start_row(this, rows);
  switch_ = new QCheckBox(ui::caption(_(QStringLiteral("enable_auto_sync"))), this);
  switch_->setObjectName(QStringLiteral("auto_sync_switch"));
  switch_->setFont(font);
  // A pill that fills with the accent colour when on.
  set_themed_style(switch_,
                   QStringLiteral("QCheckBox::indicator { width: 40px; height: 20px; "
                                  "border-radius: 10px; background: %1; } "
                                  "QCheckBox::indicator:checked { background: #720eec; }"),
                   {ColorPair("#bdc3c7", "#555555")});
  switch_->setChecked(manager_ && manager_->auto_sync_enabled.load());
  first->addWidget(switch_);
  first->addStretch(1);
  connect(switch_, &QCheckBox::toggled, this, [this](bool on) {
    if (manager_) manager_->toggle_auto_sync(on);
  });

  QBoxLayout* second = start_row(this, rows);
  QStringList labels;
  for (const char* key : kIntervalKeys) labels << _(QString::fromLatin1(key));
  menu_ = new RTLOptionMenu(this, labels);
  menu_->setObjectName(QStringLiteral("sync_interval_menu"));
  menu_->setFont(font);
  // Wide enough for the longest choice in every language, beside the arrow's square.
  int widest = 0;
  for (const QString& text : labels)
    widest = std::max(widest, QFontMetrics(font).horizontalAdvance(text));
  menu_->setFixedWidth(
      std::max(menu_->sizeHint().width(), widest + menu_->sizeHint().height() + 28));
  // A stored interval that is none of the choices shows as five minutes, and stays as stored.
  const int current = manager_ ? manager_->sync_interval.load() : 300;
  int shown = 1;
  for (int i = 0; i < 7; ++i) {
    if (kIntervals[i] == current) {
      shown = i;
      break;
    }
  }
  menu_->setCurrentIndex(shown);
  auto* label = new QLabel(_(QStringLiteral("sync_frequency")), this);
  label->setFont(font);
  // The label first, its menu after it.
  second->addWidget(label);
  second->addWidget(menu_);
  second->addStretch(1);
  // Built with the menu, so a choice always maps to the seconds of its own row.
  connect(menu_, qOverload<int>(&QComboBox::activated), this, [this](int index) {
    if (manager_ && index >= 0 && index < 7) manager_->update_interval(kIntervals[index]);
  });
}

AutoSyncPanel::~AutoSyncPanel() {
  if (logging_ && manager_) manager_->remove_log_callback(this);
}

bool AutoSyncPanel::switch_on() const { return switch_->isChecked(); }

QString AutoSyncPanel::shown_interval() const { return menu_->currentText(); }

QStringList AutoSyncPanel::interval_labels() const {
  QStringList labels;
  for (int i = 0; i < menu_->count(); ++i) labels << menu_->itemText(i);
  return labels;
}

void AutoSyncPanel::set_switch(bool on) { switch_->setChecked(on); }

void AutoSyncPanel::choose_interval(int index) {
  menu_->setCurrentIndex(index);
  emit menu_->activated(index);
}

}  // namespace pos::cloud_ui
