// Focuses the amount field from the event loop; the call is dropped if the field is destroyed
// first.
void ExpensesTab::after_save() {
  QTimer::singleShot(0, amount_entry_, qOverload<>(&QWidget::setFocus));
}
