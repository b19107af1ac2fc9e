#include "ui/message_box.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

#include "core/translator.h"

namespace pos {
namespace {

MessageBoxHandler& handler_slot() {
  static MessageBoxHandler handler;
  return handler;
}

MessageAnswer show_real_box(MessageKind kind, QWidget* owner, const QString& title,
                            const QString& text) {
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
    QAbstractButton* yes = box.addButton(_(QStringLiteral("yes")), QMessageBox::YesRole);
    QAbstractButton* no = box.addButton(_(QStringLiteral("no")), QMessageBox::NoRole);
    box.setDefaultButton(static_cast<QPushButton*>(no));
    box.setEscapeButton(no);
    box.exec();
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
  MessageBoxHandler previous = std::move(handler_slot());
  handler_slot() = std::move(handler);
  return previous;
}

}  // namespace pos
