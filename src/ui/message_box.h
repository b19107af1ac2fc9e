#pragma once
// Message boxes and the text direction of text-entry widgets follow the interface language.

#include <QString>
#include <functional>

class QWidget;

namespace pos {

// The interface's text direction: right to left unless the language reads left to right.
Qt::LayoutDirection text_direction();
// Gives a text-entry widget, text box or message box the interface's text direction; the
// application's own layout direction stays left to right.
void apply_text_direction(QWidget* widget);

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
