// Each timeout focuses the path field while done_ is true; other ticks do nothing.
void BackupPage::watch_progress() {
  connect(&poll_, &QTimer::timeout, this, [this] {
    if (done_) path_entry_->setFocus();
  });
}
