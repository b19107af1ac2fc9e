// Queues setFocus by name, so it runs once control returns to the event loop.
void ReportsTab::after_load() {
  QMetaObject::invokeMethod(period_box_, "setFocus", Qt::QueuedConnection);
}
