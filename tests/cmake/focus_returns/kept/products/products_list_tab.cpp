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
