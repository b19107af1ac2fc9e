// The sync bar along the bottom of the main window: countdown at the left, the last two
// sync-log lines at the right, the full log in a dialog.
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>
#include <QVBoxLayout>
#include <exception>
#include <iostream>

#include "app/pos_app.h"
#include "app/sync_bar_state.h"
#include "ui/fonts.h"
#include "ui/logic/bidi_text.h"
#include "ui/message_box.h"
#include "ui/modal_window.h"

namespace pos::app {

namespace {

constexpr int kCollapsed = 40;
constexpr int kExpanded = 75;

}  // namespace

void SyncBarState::notify(const QString& message) {
  if (!bar_exists) return;
  lines.append(stamped_sync_line(message));
  QPointer<QObject> target = window;
  pos::_safe_after(target, 0, [target] {
    if (auto* app = qobject_cast<POSApp*>(target.data())) app->_update_sync_bar_ui();
  });
}

void SyncBarState::countdown(const QString& text) {
  QPointer<QObject> target = window;
  pos::_safe_after(target, 0, [target, text] {
    if (auto* app = qobject_cast<POSApp*>(target.data())) app->_update_sync_countdown_ui(text);
  });
}

void POSApp::create_sync_bar() {
  auto* bar = new QFrame(central_);
  bar->setObjectName(QStringLiteral("sync_bar"));
  bar->setStyleSheet(QStringLiteral("QFrame#sync_bar { background: #1a252f; border: 0; }"));
  bar->setFixedHeight(kCollapsed);
  sync_bar_ = bar;

  auto* content = new QWidget(bar);
  content->setStyleSheet(QStringLiteral("background: transparent;"));
  sync_content_ = content;
  auto* bar_layout = new QHBoxLayout(bar);
  bar_layout->setContentsMargins(0, 0, 0, 0);
  bar_layout->addWidget(content);
  auto* row = new QHBoxLayout(content);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);

  auto* toggle = new QPushButton(ic("🔽"), content);
  toggle->setFixedSize(25, 30);
  toggle->setFont(cairo_font_px(12));
  toggle->setCursor(Qt::PointingHandCursor);
  toggle->setStyleSheet(
      QStringLiteral("QPushButton { background: transparent; border: 0; color: #ecf0f1; }"
                     "QPushButton:hover { background: #34495e; }"));
  connect(toggle, &QPushButton::clicked, this, &POSApp::toggle_sync_bar);
  close_sync_btn_ = toggle;

  auto* countdown = new QLabel(content);
  countdown->setFont(cairo_font_px(12, true));
  countdown->setStyleSheet(QStringLiteral("color: #2ecc71; background: transparent;"));
  // Absolute sides: a label would mirror them for a right-to-left text.
  countdown->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
  sync_countdown_label_ = countdown;

  auto* log = new QLabel(sync_ready_text(), content);
  log->setFont(cairo_font_px(12));
  log->setStyleSheet(QStringLiteral("color: #ecf0f1; background: transparent;"));
  log->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
  log->setCursor(Qt::PointingHandCursor);
  log->installEventFilter(this);
  sync_log_label_ = log;

  // The sides are fixed in every language: button and countdown left, the log right.
  row->addSpacing(10);
  row->addWidget(toggle, 0, Qt::AlignVCenter);
  row->addSpacing(10 + 5);
  row->addWidget(countdown);
  row->addSpacing(5 + 15);
  row->addWidget(log, 1);
  row->addSpacing(15);

  root_layout_->addWidget(bar);
  sync_state_->bar_exists = true;
  load_initial_sync_logs();
}

bool POSApp::eventFilter(QObject* watched, QEvent* event) {
  if (sync_log_label_ && watched == sync_log_label_.data() &&
      event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    show_full_sync_log();
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

void POSApp::update_sync_notification(const QString& message) { sync_state_->notify(message); }

void POSApp::update_sync_countdown(const QString& text) { sync_state_->countdown(text); }

void POSApp::_update_sync_bar_ui() {
  if (!sync_log_label_) return;
  const QStringList lines = sync_state_->lines.lines();
  if (lines.isEmpty()) return;
  sync_log_label_->setText(lines.join(QLatin1Char('\n')));
}

void POSApp::_update_sync_countdown_ui(const QString& text) {
  if (sync_countdown_label_) sync_countdown_label_->setText(text);
}

void POSApp::toggle_sync_bar() {
  if (!sync_bar_) return;
  // Both heights are device-independent pixels, as the bar's laid-out height is.
  if (sync_bar_->height() > 45) {
    sync_bar_->setFixedHeight(kCollapsed);
    if (close_sync_btn_) close_sync_btn_->setText(ic("🔼"));
    if (sync_log_label_) sync_log_label_->setFont(cairo_font_px(12));
  } else {
    sync_bar_->setFixedHeight(kExpanded);
    if (close_sync_btn_) close_sync_btn_->setText(ic("🔽"));
    if (sync_log_label_) sync_log_label_->setFont(cairo_font_px(11));
  }
  // The new height is the one the next toggle compares.
  sync_bar_->resize(sync_bar_->width(), sync_bar_->maximumHeight());
}

void POSApp::load_initial_sync_logs() {
  try {
    QStringList lines = read_latest_sync_log(SyncLogLines::kKept);
    if (lines.isEmpty()) lines = QStringList{sync_ready_text()};
    sync_state_->lines.reset(lines);
    _safe_after(0, [this] { _update_sync_bar_ui(); });
  } catch (const std::exception& e) {
    std::cerr << "Error loading initial logs: " << e.what() << std::endl;
    sync_state_->lines.reset({sync_ready_text()});
  }
}

void POSApp::show_full_sync_log() {
  auto* dialog = new ModalWindow(this, QString::fromUtf8("سجل المزامنة السحابية"), 700, 600);
  auto* frame = new QWidget(dialog);
  frame->setStyleSheet(QStringLiteral("background: transparent;"));
  dialog->content_layout()->addWidget(frame, 1);
  auto* layout = new QVBoxLayout(frame);
  layout->setContentsMargins(20, 20, 20, 20);
  layout->setSpacing(0);

  auto* header = new QLabel(ic("📋 السجل الكامل لعمليات المزامنة"), frame);
  header->setFont(cairo_font_px(20, true));
  header->setAlignment(Qt::AlignCenter);
  layout->addWidget(header);
  layout->addSpacing(20);

  auto* text = new QTextEdit(frame);
  text->setFont(cairo_font_px(13));
  text->setStyleSheet(QStringLiteral("QTextEdit { border-radius: 10px; }"));
  apply_text_direction(text);
  QString body;
  try {
    const QStringList lines = read_latest_sync_log(200);
    if (lines.isEmpty()) {
      body = QString::fromUtf8("لا توجد سجلات حالياً");
    } else {
      for (const QString& line : lines) body += line + QLatin1Char('\n');
    }
  } catch (const std::exception& e) {
    body = QString::fromUtf8("خطأ في تحميل السجل: ") + QString::fromUtf8(e.what());
  }
  text->setPlainText(body);
  text->moveCursor(QTextCursor::End);
  if (QScrollBar* bar = text->verticalScrollBar()) bar->setValue(bar->maximum());
  text->setReadOnly(true);
  layout->addWidget(text, 1);
  layout->addSpacing(20);

  auto* close = new QPushButton(QString::fromUtf8("إغلاق النافذة"), frame);
  close->setFixedHeight(40);
  close->setFont(cairo_font_px(14, true));
  close->setCursor(Qt::PointingHandCursor);
  close->setStyleSheet(QStringLiteral(
      "QPushButton { background: #e74c3c; color: white; border: 0; border-radius: 6px; }"
      "QPushButton:hover { background: #c0392b; }"));
  QPointer<ModalWindow> guard(dialog);
  connect(close, &QPushButton::clicked, dialog, [guard] {
    if (guard) guard->close_modal();
  });
  layout->addWidget(close);
}

}  // namespace pos::app
