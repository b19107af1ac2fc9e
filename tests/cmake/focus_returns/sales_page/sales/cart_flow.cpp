// Focuses the entry at once, not through the event loop, and skips a null one.
void CartFlow::restore_focus() {
  if (entry_) entry_->setFocus(Qt::OtherFocusReason);
}
