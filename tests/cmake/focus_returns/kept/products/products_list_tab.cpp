void ProductsListTab::build() {
  connect(search_row_, &SearchRow::refresh_clicked, this, &ProductsListTab::load_data);
  connect(dialog, &QObject::destroyed, this, &ProductsListTab::focus_search);
}

void ProductsListTab::show_first() {
  // A click of the user's own, answered at once.
  search_entry_->setFocus();
}

void ProductsListTab::later() {
  connect(this, &ProductsListTab::loaded, this, [this] { load_data(); });
}

void ProductsListTab::watch() {
  // A timer, a dialog's end and a queued call that leave the focus where it is, or hand it back
  // through the one way.
  connect(&poll_, &QTimer::timeout, this, [this] { load_data(); });
  connect(dialog, &QDialog::finished, this, [this](int) { ui::return_focus(search_entry_); });
  _safe_after(target, 0, [this] { list_->setFocusPolicy(Qt::StrongFocus); });
  QMetaObject::invokeMethod(this, "load_data", Qt::QueuedConnection);
}
