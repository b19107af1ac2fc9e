// The one place that selects a field's text as it takes the focus.
bool SelectAllOnFocus::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) entry_->selectAll();
  return false;
}
