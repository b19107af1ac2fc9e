#pragma once
// Message boxes in the interface language and direction.

#include <QString>
#include <functional>

#include "ui/text_direction.h"

class QWidget;

namespace pos {

enum class MessageKind { Info, Warning, Error, YesNo };

// What a box reports: Ok for the plain boxes, Yes or No for the questions.
enum class MessageAnswer { Ok, Yes, No };

// Shows a blocking message box owned by `owner` (a dialog's `dialog_win`, or any window).
MessageAnswer show_message(MessageKind kind, QWidget* owner, const QString& title,
                           const QString& text);
void show_info(QWidget* owner, const QString& title, const QString& text);
void show_warning(QWidget* owner, const QString& title, const QString& text);
void show_error(QWidget* owner, const QString& title, const QString& text);
// True for Yes.
bool ask_yes_no(QWidget* owner, const QString& title, const QString& text);

// Test seam: replaces the real boxes; an empty handler restores them. Returns the previous one.
using MessageBoxHandler =
    std::function<MessageAnswer(MessageKind, QWidget* owner, const QString&, const QString&)>;
MessageBoxHandler set_message_box_handler(MessageBoxHandler handler);

}  // namespace pos
