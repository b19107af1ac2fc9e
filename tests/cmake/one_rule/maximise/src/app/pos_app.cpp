// A main window that maximises itself and lays itself over the screen when that is slow.
void POSApp::finish_loading() {
  show();
  setWindowState(windowState() | Qt::WindowMaximized);
  _safe_after(this, 150, [this] { setGeometry(screen()->availableGeometry()); });
}
