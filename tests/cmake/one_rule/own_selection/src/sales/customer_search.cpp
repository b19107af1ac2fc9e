// A customer entry that selects its name itself, a moment after it takes the focus.
bool CustomerSearch::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::FocusIn: {
      QPointer<QLineEdit> entry = entry_;
      _safe_after(this, 10, [entry] {
        if (entry) entry->selectAll();
      });
      break;
    }
    default:
      break;
  }
  return false;
}
