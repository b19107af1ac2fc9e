void CartFlow::restore_focus() { ui::return_focus(entry_); }

void CartFlow::later() {
  // Not QTimer::singleShot(0, this, [] { entry_->setFocus(); }) but:
  QTimer::singleShot(0, this, [this] { restore_focus(); });
}
