// Returns focus to the search field when the dialog finishes, accepted or rejected alike.
void CrmTab::open_payment(QDialog* dialog) {
  connect(dialog, &QDialog::finished, this, [this](int) { search_->setFocus(); });
}
