// Relabels the close button with a fixed Arabic text, without a key lookup.
void SyncBar::show_full_sync_log() { close->setText(QString::fromUtf8("إغلاق النافذة")); }
