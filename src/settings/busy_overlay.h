#pragma once
// Blocks the whole window while a backup, a restore or a reset runs on its worker: an
// in-window dialog with one line of text that neither Escape nor a click closes.

#include "ui/modal_window.h"

namespace pos::settings_ui {

class BusyOverlay : public ModalWindow {
  Q_OBJECT

 public:
  BusyOverlay(QWidget* parent, const QString& title);
  // Only the work's end closes it.
  void close_modal() override {}
  void finish();
};

}  // namespace pos::settings_ui

#include <functional>

namespace pos::settings_ui {

// Covers the window of `anchor` with a BusyOverlay titled `title` and runs `work` on the shared
// thread pool. `work` returns what the user-interface thread does next; it runs there after the
// overlay closed, and is dropped when the window is gone. A `work` that throws prints one line
// starting with `error_prefix` and hands `on_error` the message.
void run_behind_overlay(QWidget* anchor, const QString& title, const char* error_prefix,
                        std::function<std::function<void()>()> work,
                        std::function<void(const QString&)> on_error);

}  // namespace pos::settings_ui
