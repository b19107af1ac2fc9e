// Defers the focus change to the event loop; the context object cancels it if destroyed first.
void PendingReturn::start() {
  QTimer::singleShot(0, this, [this] { target_->setFocus(); });
}
