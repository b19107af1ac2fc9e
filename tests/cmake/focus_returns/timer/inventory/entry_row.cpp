// Defers focusing the search field; the QPointer turns null if the field is deleted, so the check
// skips it.
void EntryRow::reset_after_add() {
  QPointer<QLineEdit> search = p_search_;
  QTimer::singleShot(0, this, [search] {
    if (search) search->setFocus();
  });
}
