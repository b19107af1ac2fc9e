// A first look a while after the window opens, its delay a name on a line of its own.
void start_auto_backups(QWidget* main_window) {
  QTimer::singleShot(
      kFirstLookMs, main_window, [main_window] { look_once(main_window); });
}
