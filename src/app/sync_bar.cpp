/*
 * Shows the sync countdown and the newest log lines in a strip that toggles between two heights,
 * and opens a longer log in a dialog. Log lines and countdowns may come from any thread: the
 * shared state looks up the current bar under its lock and queues the drawing for it, so widgets
 * are touched only in the queued call. Lines are kept in the state before they are drawn, which
 * lets a rebuilt bar show them again. Each bar registers itself with the state once its labels
 * exist, and then loads the stored lines.
 */
#include "app/sync_bar.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>
#include <QVBoxLayout>
#include <exception>
#include <iostream>

#include "app/sync_bar_state.h"
#include "core/safe_after.h"
#include "core/translator.h"
#include "ui/caption.h"
#include "ui/fonts.h"
#include "ui/logic/bidi_text.h"
#include "ui/message_box.h"
#include "ui/modal_window.h"
#include "ui/widget_style.h"

namespace pos::app {

namespace {

// The two heights; the limit in toggle_sync_bar has to stay between them.
constexpr int kCollapsed = 40;
constexpr int kExpanded = 75;

// The log's two lines in the collapsed bar: 12 px, or smaller where two lines of that font
// (Cairo's are tall) would not fit its height.
QFont collapsed_log_font() {
  // If lines were 22 px high at size 12, two would need 44 of the 40 px, so 11 is tried next. Size
  // 9 is the floor and is returned unmeasured.
  for (int px = 12; px > 9; --px) {
    const QFont font = cairo_font_px(px);
    if (2 * QFontMetrics(font).height() <= kCollapsed) return font;
  }
  return cairo_font_px(9);
}

}  // namespace

// Does nothing once this run has produced a line, so that a rebuilt bar does not replace live
// lines with stored ones.
void SyncBarState::read_stored_lines() {
  if (lines.has_new_lines()) return;
  try {
    lines.reset_stored(read_latest_sync_log(SyncLogLines::kKept));
  } catch (const std::exception& e) {
    // A failed read is only logged; the empty list stands for "nothing stored", and the bar is
    // still built.
    std::cerr << "Error loading initial logs: " << e.what() << std::endl;
    lines.reset_stored({});
  }
}

// The line is kept before the bar is looked up, so it is not lost when there is none. The queued
// call carries no text: it draws whatever is kept when it runs, so a burst of lines ends with the
// latest state on screen.
void SyncBarState::notify(const SyncLogLine& line) {
  lines.append(line);
  QPointer<QObject> target = bar();
  pos::_safe_after(target, 0, [target] {
    // The cast gives null for a bar deleted in the meantime, and the call then does nothing.
    if (auto* shown = qobject_cast<SyncBar*>(target.data())) shown->show_lines();
  });
}

// Unlike a log line the text is not kept: without a bar it is dropped, and a new bar's countdown
// stays empty until the next call.
void SyncBarState::countdown(const QString& text) {
  QPointer<QObject> target = bar();
  pos::_safe_after(target, 0, [target, text] {
    if (auto* shown = qobject_cast<SyncBar*>(target.data())) shown->show_countdown(text);
  });
}

SyncBar::SyncBar(QWidget* parent, std::shared_ptr<SyncBarState> state)
    : QFrame(parent), state_(std::move(state)) {
  // The name is what the style rule selects, so the dark background does not spread to child
  // widgets or dialogs.
  setObjectName(QStringLiteral("sync_bar"));
  setStyleSheet(QStringLiteral("QFrame#sync_bar { background: #1a252f; border: 0; }"));
  setFixedHeight(kCollapsed);

  auto* content = new QWidget(this);
  content->setStyleSheet(QStringLiteral("background: transparent;"));
  auto* bar_layout = new QHBoxLayout(this);
  bar_layout->setContentsMargins(0, 0, 0, 0);
  bar_layout->addWidget(content);
  auto* row = new QHBoxLayout(content);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);

  auto* toggle = new QPushButton(ic("🔽"), content);
  toggle->setFixedWidth(25);
  toggle->setFont(cairo_font_px(12));
  toggle->setCursor(Qt::PointingHandCursor);
  toggle->setStyleSheet(
      QStringLiteral("QPushButton { background: transparent; border: 0; color: #ecf0f1; }"
                     "QPushButton:hover { background: #34495e; }"));
  ui_style::hold_height(toggle, 30);
  connect(toggle, &QPushButton::clicked, this, &SyncBar::toggle_sync_bar);
  toggle_btn_ = toggle;

  auto* countdown = new QLabel(content);
  countdown->setFont(cairo_font_px(12, true));
  countdown->setStyleSheet(QStringLiteral("color: #2ecc71; background: transparent;"));
  // Absolute sides: a label would mirror them for a right-to-left text.
  countdown->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
  countdown_label_ = countdown;

  auto* log = new QLabel(in_interface_direction(sync_ready_text().render()), content);
  log->setFont(collapsed_log_font());
  log->setStyleSheet(QStringLiteral("color: #ecf0f1; background: transparent;"));
  log->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
  log->setCursor(Qt::PointingHandCursor);
  // A QLabel has no click signal, so the bar watches the label's events and opens the full log
  // from eventFilter.
  log->installEventFilter(this);
  log_label_ = log;

  // The sides are fixed in every language: button and countdown left, the log right.
  row->addSpacing(10);
  row->addWidget(toggle, 0, Qt::AlignVCenter);
  row->addSpacing(10 + 5);
  row->addWidget(countdown);
  row->addSpacing(5 + 15);
  row->addWidget(log, 1);
  row->addSpacing(15);

  // Registered only now that the labels exist. A line that came earlier is kept in the state and
  // drawn by the load that follows; a later one finds this bar.
  state_->set_bar(this);
  load_initial_sync_logs();
}

SyncBar::~SyncBar() = default;

// Takes only a left press on the log label and consumes it; other events go on to the base class.
bool SyncBar::eventFilter(QObject* watched, QEvent* event) {
  if (log_label_ && watched == log_label_.data() && event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    show_full_sync_log();
    return true;
  }
  return QFrame::eventFilter(watched, event);
}

void SyncBar::show_lines() {
  if (!log_label_) return;
  QStringList lines = state_->lines.lines();
  // With nothing kept, the ready text set by the constructor stays.
  if (lines.isEmpty()) return;
  // Each line in the interface's direction: its time at its start, the right in Arabic, however
  // the label lays the two out and whatever the line or a name in it starts with.
  for (QString& line : lines) line = in_interface_direction(line);
  log_label_->setText(lines.join(QLatin1Char('\n')));
}

void SyncBar::show_countdown(const QString& text) {
  if (countdown_label_) countdown_label_->setText(text);
}

// The current height is the only record of the state: 45 lies between 40 and 75, so above it the
// bar is expanded and collapses, otherwise it expands. The log font changes too, since the
// collapsed bar may need a smaller one for its two lines.
void SyncBar::toggle_sync_bar() {
  // Both heights are device-independent pixels, as the bar's laid-out height is.
  if (height() > 45) {
    setFixedHeight(kCollapsed);
    if (toggle_btn_) toggle_btn_->setText(ic("🔼"));
    if (log_label_) log_label_->setFont(collapsed_log_font());
  } else {
    setFixedHeight(kExpanded);
    if (toggle_btn_) toggle_btn_->setText(ic("🔽"));
    if (log_label_) log_label_->setFont(cairo_font_px(11));
  }
  // The new height is the one the next toggle compares.
  resize(width(), maximumHeight());
}

void SyncBar::load_initial_sync_logs() {
  // A rebuilt bar shows this run's lines again, in the language of the moment.
  state_->read_stored_lines();
  pos::_safe_after(QPointer<QObject>(this), 0, [this] { show_lines(); });
}

// Reads up to 200 lines from storage instead of the few kept ones. The dialog is a snapshot: lines
// that arrive while it is open are not added.
void SyncBar::show_full_sync_log() {
  QWidget* owner = window();
  auto* dialog = new ModalWindow(owner, _("sync_log_title"), 700, 600);
  auto* frame = new QWidget(dialog);
  frame->setStyleSheet(QStringLiteral("background: transparent;"));
  dialog->content_layout()->addWidget(frame, 1);
  auto* layout = new QVBoxLayout(frame);
  layout->setContentsMargins(20, 20, 20, 20);
  layout->setSpacing(0);

  auto* header = new QLabel(ic(_("sync_log_header")), frame);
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
      body = _("sync_log_empty");
    } else {
      for (const QString& line : lines) body += line + QLatin1Char('\n');
    }
  } catch (const std::exception& e) {
    // A failed read is reported in the text area itself, so the dialog still opens and can be
    // closed as usual.
    body = _("sync_log_load_error", {QString::fromUtf8(e.what())});
  }
  // Set as plain text, so markup characters in a log line appear as they are.
  text->setPlainText(body);
  text->moveCursor(QTextCursor::End);
  if (QScrollBar* bar = text->verticalScrollBar()) bar->setValue(bar->maximum());
  text->setReadOnly(true);
  layout->addWidget(text, 1);
  layout->addSpacing(20);

  auto* close = new QPushButton(ui::caption(_("sync_log_close_btn")), frame);
  close->setFont(cairo_font_px(14, true));
  close->setCursor(Qt::PointingHandCursor);
  close->setStyleSheet(QStringLiteral(
      "QPushButton { background: #e74c3c; color: white; border: 0; border-radius: 6px; }"
      "QPushButton:hover { background: #c0392b; }"));
  ui_style::hold_height(close, 40);
  QPointer<ModalWindow> guard(dialog);
  connect(close, &QPushButton::clicked, dialog, [guard] {
    if (guard) guard->close_modal();
  });
  layout->addWidget(close);
}

}  // namespace pos::app
