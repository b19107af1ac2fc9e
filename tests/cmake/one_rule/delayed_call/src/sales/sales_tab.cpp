// A page that binds its keys half a second after it is built.
SalesTab::SalesTab(QWidget* parent) : QFrame(parent) {
  QTimer::singleShot(0, this, [this] { focus_search_field(); });
  QTimer::singleShot(500, this, [this] { bind_global_shortcuts(); });
}
