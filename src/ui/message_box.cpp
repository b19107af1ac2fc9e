/*
 * Shows a message and waits for the answer. The four short helpers go through show_message, which
 * hands the call to an installed handler if there is one and otherwise opens a real box. A plain
 * message too tall for the owner's screen gets a scrolling dialog, and the rest get a QMessageBox
 * with translated Yes and No buttons or an Ok button. The handler lives in one slot shared by the
 * whole program.
 */
#include "ui/message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

#include "core/translator.h"
#include "ui/caption.h"
#include "ui/window_fit.h"

namespace pos {
namespace {

MessageBoxHandler& handler_slot() {
  static MessageBoxHandler handler;
  return handler;
}

// A text taller than the screen leaves room for (a list of shortcuts) is shown in a box that
// scrolls, sized to the screen of its owner, instead of a message box running off the screen.
bool too_tall_for_a_box(QWidget* owner, const QString& text) {
  // The owner may be a small widget deep in a page, so its top-level window decides the screen;
  // without an owner the primary screen counts.
  const QScreen* screen = owner ? owner->window()->screen() : QGuiApplication::primaryScreen();
  if (!screen) return false;
  const int lines = static_cast<int>(text.count(QLatin1Char('\n'))) + 1;
  // On a screen with 768 free pixels the limit is 548: at a line spacing of 20, 27 lines (540)
  // stay in a message box and 28 (560) scroll.
  return lines * QFontMetrics(QApplication::font()).lineSpacing() >
         screen->availableGeometry().height() - 220;
}

void show_scrolling_box(QWidget* owner, const QString& title, const QString& text) {
  QDialog box(owner);
  box.setWindowTitle(title);
  apply_text_direction(&box);
  auto* column = new QVBoxLayout(&box);
  auto* view = new QPlainTextEdit(&box);
  view->setReadOnly(true);
  view->setPlainText(text);
  view->setFrameShape(QFrame::NoFrame);
  apply_text_direction(view);
  column->addWidget(view, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
  column->addWidget(buttons);
  const QFontMetrics fm(view->font());
  int widest = 0;
  // The longest line sets the width asked for, so the text need not wrap where the screen has
  // room.
  for (const QString& line : text.split(QLatin1Char('\n')))
    widest = std::max(widest, fm.horizontalAdvance(line));
  const int lines = static_cast<int>(text.count(QLatin1Char('\n'))) + 1;
  box.setGeometry(fit_window_over(owner, widest + 80, lines * fm.lineSpacing() + 120));
  box.exec();
}

MessageAnswer show_real_box(MessageKind kind, QWidget* owner, const QString& title,
                            const QString& text) {
  // A question is kept out of the scrolling box whatever its length, because that box has only an
  // Ok button and could not report Yes or No.
  if (kind != MessageKind::YesNo && too_tall_for_a_box(owner, text)) {
    show_scrolling_box(owner, title, text);
    return MessageAnswer::Ok;
  }
  QMessageBox box(owner);
  box.setWindowTitle(title);
  box.setText(text);
  apply_text_direction(&box);
  switch (kind) {
    case MessageKind::Info:
      box.setIcon(QMessageBox::Information);
      break;
    case MessageKind::Warning:
      box.setIcon(QMessageBox::Warning);
      break;
    case MessageKind::Error:
      box.setIcon(QMessageBox::Critical);
      break;
    case MessageKind::YesNo:
      box.setIcon(QMessageBox::Question);
      break;
  }
  if (kind == MessageKind::YesNo) {
    QAbstractButton* yes =
        box.addButton(ui::caption(_(QStringLiteral("yes"))), QMessageBox::YesRole);
    QAbstractButton* no = box.addButton(ui::caption(_(QStringLiteral("no"))), QMessageBox::NoRole);
    // No is both the default and the escape button, so a stray Enter or Escape never confirms
    // anything.
    box.setDefaultButton(static_cast<QPushButton*>(no));
    box.setEscapeButton(no);
    box.exec();
    // Compared with Yes alone, so however else the box ends, the answer is No.
    return box.clickedButton() == yes ? MessageAnswer::Yes : MessageAnswer::No;
  }
  box.setStandardButtons(QMessageBox::Ok);
  box.exec();
  return MessageAnswer::Ok;
}

}  // namespace

MessageAnswer show_message(MessageKind kind, QWidget* owner, const QString& title,
                           const QString& text) {
  if (const MessageBoxHandler& handler = handler_slot()) return handler(kind, owner, title, text);
  return show_real_box(kind, owner, title, text);
}

void show_info(QWidget* owner, const QString& title, const QString& text) {
  show_message(MessageKind::Info, owner, title, text);
}

void show_warning(QWidget* owner, const QString& title, const QString& text) {
  show_message(MessageKind::Warning, owner, title, text);
}

void show_error(QWidget* owner, const QString& title, const QString& text) {
  show_message(MessageKind::Error, owner, title, text);
}

bool ask_yes_no(QWidget* owner, const QString& title, const QString& text) {
  return show_message(MessageKind::YesNo, owner, title, text) == MessageAnswer::Yes;
}

MessageBoxHandler set_message_box_handler(MessageBoxHandler handler) {
  // A moved-from function has no certain content, so the slot must be filled again on the next
  // line, even when the new handler is empty.
  MessageBoxHandler previous = std::move(handler_slot());
  handler_slot() = std::move(handler);
  return previous;
}

}  // namespace pos
