// A main window that maximises itself and lays itself over the screen when that is slow.
void POSApp::finish_loading() {
  show();
  setWindowState(windowState() | Qt::WindowMaximized);
  QTimer::singleShot(150, this, [this] { setGeometry(screen()->availableGeometry()); });
}
