// Focuses the search field on rejection only; accepting the dialog does not trigger it.
void SuppliersTab::open_edit(QDialog* dialog) {
  connect(dialog, &QDialog::rejected, search_, qOverload<>(&QWidget::setFocus));
}
